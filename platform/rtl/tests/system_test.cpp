#include "platform/rtl/system.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace rtl {
namespace {

TEST(SystemTest, Utf8RoundTrip) {
  const std::string utf8 = "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80";
  const String text = u"h\u00E9llo \u20AC \U0001F600";
  EXPECT_EQ(Utf8ToString(utf8), text);
  EXPECT_EQ(StringToUtf8(text), utf8);
  EXPECT_EQ(Utf8ToString(""), u"");
  EXPECT_EQ(StringToUtf8(String(1, u'\0')), std::string(1, '\0'));
}

TEST(SystemTest, IllFormedTextBecomesReplacementCharacters) {
  const std::vector<std::pair<std::string, String>> toString = {
      {"\xFF", u"\uFFFD"},
      {"a\xC3", u"a\uFFFD"},  // truncated at the end
      {"\xE2\x82"
       "A",
       u"\uFFFD"
       "A"},                            // truncated, resumes at the next character
      {"\xC0\x80", u"\uFFFD"},          // overlong
      {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
      {"\x80x", u"\uFFFDx"},            // stray continuation byte
  };
  for (const auto& [utf8, expected] : toString) {
    SCOPED_TRACE(testing::PrintToString(utf8));
    EXPECT_EQ(Utf8ToString(utf8), expected);
  }
  EXPECT_EQ(StringToUtf8(u"\xD800"), "\xEF\xBF\xBD");
  EXPECT_EQ(StringToUtf8(u"a\xDC00"
                         "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(StringToUtf8(u"\xD800\xD800\xDC00"), "\xEF\xBF\xBD\xF0\x90\x80\x80");
}

// Runs of ASCII are converted in blocks: every character and every
// ill-formed sequence converts the same wherever it falls in them.
TEST(SystemTest, ConversionsAgreeAcrossAsciiRuns) {
  const std::vector<std::pair<std::string, String>> pieces = {
      {"\xC3\xA9", u"\u00E9"}, {"\xE4\xB8\xAD", u"\u4E2D"}, {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xFF", u"\uFFFD"},     {"\xE2\x82", u"\uFFFD"},     {"\xED\xA0\x80", u"\uFFFD"},
  };
  for (std::size_t run = 0; run <= 33; ++run) {
    const std::string ascii(run, 'a');
    const String wide(run, u'a');
    for (const auto& [utf8, text] : pieces) {
      SCOPED_TRACE(testing::PrintToString(run) + " " + testing::PrintToString(utf8));
      EXPECT_EQ(Utf8ToString(ascii + utf8 + ascii + utf8), wide + text + wide + text);
      if (text != u"\uFFFD") {
        EXPECT_EQ(StringToUtf8(wide + text + wide + text), ascii + utf8 + ascii + utf8);
      }
    }
    EXPECT_EQ(StringToUtf8(wide + u"\xD800" + wide), ascii + "\xEF\xBF\xBD" + ascii);
    EXPECT_EQ(Utf8ToString(ascii + "\x80" + ascii), wide + u"\uFFFD" + wide);
  }
}

// Text of runs of three-byte characters mixed with every other kind of
// sequence, ill-formed ones and line breaks too, up to Length pieces.
std::string MixedText(std::mt19937& random, int length) {
  static const std::vector<std::string> kinds = {
      "\xE4\xB8\xAD",
      "\xEF\xBC\x8C",
      "\xE1\x80\x80",
      "\xEF\xBF\xBF",
      "a",
      " ",
      "\xC3\xA9",
      "\xF0\x9F\x98\x80",
      // Overlong, a surrogate, cut short, a lone continuation, no UTF-8.
      "\xE0\x80\x80",
      "\xE0\x9F\xBF",
      "\xED\xA0\x80",
      "\xE4\xB8",
      "\x80",
      "\xFF",
      "\n",
      "\r",
  };
  std::string text;
  for (int k = 0; k < length; ++k) {
    // Mostly the valid three-byte characters, in runs.
    const std::size_t kind = random() % 3 != 0 ? random() % 4 : random() % kinds.size();
    text += kinds[kind];
  }
  return text;
}

// Runs of three-byte characters are decoded several at a time: such text
// converts as its pieces do one by one, each too short for a block. Pieces
// end before a byte that no sequence continues with, where the decoding of
// the whole text starts a new character as well.
TEST(SystemTest, ConversionsAgreeAcrossThreeByteRuns) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    const std::string text = MixedText(random, static_cast<int>(random() % 40));
    String pieces;
    for (std::size_t from = 0; from < text.size();) {
      std::size_t to = from + 1;
      for (std::size_t k = from + 1; k <= text.size() && k - from < 16; ++k) {
        const auto byte = k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
        if (k == text.size() || byte < 0x80 || byte >= 0xC0) to = k;
      }
      pieces += Utf8ToString(std::string_view(text).substr(from, to - from));
      from = to;
    }
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(Utf8ToString(text), pieces);
  }
}

// Text that may be read past its end converts as any other, whatever the
// bytes after it, and tells whether it holds a line break.
TEST(SystemTest, ConversionReadingPastTheTextAgrees) {
  std::mt19937 random(11);
  for (int round = 0; round < 600; ++round) {
    const std::string text = MixedText(random, static_cast<int>(random() % 40));
    // Bytes after the text that would change it if they were taken: whole
    // characters, and line breaks.
    const std::string buffer = text + "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\n\r\n\r";
    static_assert(kUtf8ReadPast == 16);
    String read = u"x";
    const bool lineBreaks = AppendUtf8ReadPast(read, std::string_view(buffer).substr(0, text.size()));
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(read, u"x" + Utf8ToString(text));
    EXPECT_EQ(lineBreaks, text.find_first_of("\r\n") != std::string::npos);
  }
}

enum class TColor { Red, Green, Blue, Alpha };
enum class TWide { W0, W8 = 8, W33 = 33, W63 = 63 };

TEST(SystemTest, SetsBehaveAsPascalSets) {
  using TColors = Set<TColor>;
  TColors s{TColor::Red, TColor::Blue};
  EXPECT_EQ(s.Bits(), 0b101);
  EXPECT_TRUE(s.Contains(TColor::Blue));
  EXPECT_FALSE(s.Contains(TColor::Green));
  s.Include(TColor::Green).Exclude(TColor::Red);
  EXPECT_EQ(s, (TColors{TColor::Green, TColor::Blue}));
  EXPECT_EQ(TColors::Range(TColor::Green, TColor::Alpha).Bits(), 0b1110);
  const TColors a{TColor::Red, TColor::Green};
  const TColors b{TColor::Green, TColor::Blue};
  EXPECT_EQ((a + b).Bits(), 0b111);
  EXPECT_EQ((a - b).Bits(), 0b001);
  EXPECT_EQ((a * b).Bits(), 0b010);
  EXPECT_TRUE(TColors{TColor::Green}.SubsetOf(a));
  EXPECT_FALSE(a.SubsetOf(b));
  EXPECT_TRUE(TColors{}.Empty());
  EXPECT_EQ(TColors::FromBits(0b1000), TColors{TColor::Alpha});
}

TEST(SystemTest, SetStorageGrowsWithTheNumberOfValues) {
  static_assert(sizeof(Set<TColor>) == 1);
  static_assert(sizeof(Set<TWide, 9>) == 2);
  static_assert(sizeof(Set<TWide, 17>) == 4);
  static_assert(sizeof(Set<TWide, 33>) == 8);
  const Set<TWide, 64> wide{TWide::W0, TWide::W33, TWide::W63};
  EXPECT_EQ(wide.Bits(), (UInt64{1} << 63) | (UInt64{1} << 33) | 1);
  EXPECT_EQ((Set<TWide, 9>{TWide::W8}.Bits()), 0x100);
}

constexpr TGUID kSample = GUID("{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A}");

TEST(SystemTest, GUIDToStringWritesTheRegistryForm) {
  EXPECT_EQ(StringToUtf8(GUIDToString(kSample)), "{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A}");
  EXPECT_EQ(StringToUtf8(GUIDToString(TGUID{})), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(StringToGUID(u"{8b82eae6-e57a-4983-b93a-0a2dd8baf51a}"), kSample);
}

TEST(SystemTest, StringToGUIDRejectsOtherForms) {
  for (const String text : {u"", u"8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A", u"{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A",
                            u"{8B82EAE6E-57A-4983-B93A-0A2DD8BAF51A}", u"{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51G}",
                            u"{8B82EAE6-E57A-4983-B93A-0A2DD8BAF51A} "}) {
    SCOPED_TRACE(StringToUtf8(text));
    EXPECT_THROW(StringToGUID(text), EConvertError);
  }
}

TEST(SystemTest, CreateGUIDMakesDistinctVersion4GUIDs) {
  TGUID a;
  TGUID b;
  ASSERT_EQ(CreateGUID(a), S_OK);
  ASSERT_EQ(CreateGUID(b), S_OK);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.D3 >> 12, 4);
  EXPECT_EQ(a.D4[0] & 0xC0, 0x80);
  EXPECT_EQ(StringToGUID(GUIDToString(a)), a);
}

}  // namespace
}  // namespace rtl
