// UTF-8 decoded, encoded and scanned: the fast ways against a character at a
// time, and both against ICU, whose handling of ill-formed input is the rule.
#include "platform/rtl/utf8.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/utf16scan.h"
#include "platform/rtl/utf8readpast.h"

namespace rtl {
namespace {

std::u16string IcuDecoded(std::string_view bytes) {
  // No character takes more UTF-16 units than UTF-8 bytes.
  std::u16string out(bytes.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, bytes.data(),
                       static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

bool IcuWellFormed(std::string_view bytes) {
  std::u16string out(bytes.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, bytes.data(),
                       static_cast<int32_t>(bytes.size()), U_SENTINEL, nullptr, &status);
  return U_SUCCESS(status);
}

std::string IcuEncoded(std::u16string_view text) {
  std::string out(3 * text.size() + 1, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// Bytes as \xNN where they are not printable ASCII, for failure messages.
std::string Shown(std::string_view bytes) {
  std::string shown;
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += "0123456789ABCDEF"[c >> 4];
      shown += "0123456789ABCDEF"[c & 15];
    }
  }
  return shown;
}

// AppendUtf8ReadPast of Bytes inside a buffer whose bytes after it are
// characters and line breaks that would change the result if they were
// taken.
std::u16string ReadPast(std::string_view bytes, bool* lineBreaks = nullptr) {
  const std::string buffer = std::string(bytes) + "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\n\r\n\r";
  static_assert(kUtf8ReadPast == 16);
  std::u16string out;
  const bool breaks = AppendUtf8ReadPast(out, std::string_view(buffer).substr(0, bytes.size()));
  if (lineBreaks) *lineBreaks = breaks;
  return out;
}

// Every way of decoding Bytes gives what ICU gives, and tells as ICU does
// whether they are well-formed; the comparison with UTF-16 text agrees.
void ExpectDecodedAsIcu(std::string_view bytes) {
  SCOPED_TRACE(Shown(bytes));
  const std::u16string expected = IcuDecoded(bytes);
  EXPECT_EQ(Utf8ToString(bytes), expected);
  EXPECT_EQ(Utf8ToStringByCharacter(bytes), expected);
  EXPECT_EQ(ReadPast(bytes), expected);
  EXPECT_EQ(IsUtf8(bytes), IcuWellFormed(bytes));
  // Compared without converting, up to the first NUL.
  const std::string terminated(bytes.substr(0, bytes.find('\0')));
  const std::u16string converted = IcuDecoded(terminated);
  EXPECT_TRUE(Utf8EqualsString(terminated.c_str(), converted));
  EXPECT_FALSE(Utf8EqualsString(terminated.c_str(), converted + u"\uFFFD"));
  if (!converted.empty()) {
    EXPECT_FALSE(Utf8EqualsString(terminated.c_str(), converted.substr(0, converted.size() - 1)));
    EXPECT_FALSE(Utf8EqualsString(terminated.c_str(), converted.substr(1)));
  }
}

TEST(Utf8Test, RoundTrip) {
  const std::string utf8 = "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80";
  const std::u16string text = u"h\u00E9llo \u20AC \U0001F600";
  EXPECT_EQ(Utf8ToString(utf8), text);
  EXPECT_EQ(StringToUtf8(text), utf8);
  EXPECT_EQ(Utf8ToString(""), u"");
  EXPECT_EQ(StringToUtf8(std::u16string(1, u'\0')), std::string(1, '\0'));
}

// A long text held as UTF-8 keeps no room beyond its bytes: it is not held
// at the three bytes a unit may take.
TEST(Utf8Test, StringToUtf8HoldsNoMoreThanItsBytes) {
  static const std::u16string_view pieces[] = {u"a", u"\u00E9", u"\U0001F600", u"a\xDC00"};
  for (const std::u16string_view piece : pieces) {
    std::u16string text;
    for (int i = 0; i < 1000; ++i) text += piece;
    const std::string utf8 = StringToUtf8(text);
    EXPECT_LT(utf8.capacity(), utf8.size() + utf8.size() / 8) << utf8.substr(0, 8);
  }
}

TEST(Utf8Test, Utf8ToStringHoldsNoMoreThanItsUnits) {
  static const std::string_view pieces[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xE4\xB8"};
  for (const std::string_view piece : pieces) {
    std::string utf8;
    for (int i = 0; i < 1000; ++i) utf8 += piece;
    const std::u16string text = Utf8ToString(utf8);
    EXPECT_LT(text.capacity(), text.size() + text.size() / 8) << utf8.substr(0, 8);
  }
}

// Each maximal ill-formed subpart is one U+FFFD, as ICU has it, wherever it
// falls: alone, and after runs of ASCII that the conversions take in blocks.
TEST(Utf8Test, IllFormedInputDecodesAsIcuDoes) {
  const std::vector<std::string> cases = {
      "\xFF", "\xFE", "\x80", "\xBF", "\x80\x80", "a\xC3", "\xC3", "\xE2\x82",
      "\xE2\x82"
      "A",
      "\xF0\x90\x80",
      "\xF0\x90\x80"
      "A",
      "\xF0\x90", "\xF4\x8F\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80",
      "\xED\xBF\xBF", "\xF0\x80\x80\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
      "\xF8\x88\x80\x80\x80", "\xE4\xB8\xE4\xB8\xAD", "\xE4\xC3\xA9", "\xF0\x9F\x98\xF0\x9F\x98\x80", "\xC2\n",
      "\xE4\xB8\r", "\xEF\xBF\xBE\xEF\xBF\xBF",
      // Well-formed at the edges of the ranges.
      "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF",
      std::string("\0\xC3\0", 3)};
  for (const std::string& bytes : cases) {
    for (const std::size_t run : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33}) {
      const std::string ascii(run, 'a');
      ExpectDecodedAsIcu(ascii + bytes);
      ExpectDecodedAsIcu(ascii + bytes + ascii + bytes + ascii);
    }
  }
}

// The rule spelt out, so that a change in ICU's would show.
TEST(Utf8Test, OneReplacementPerMaximalIllFormedSubpart) {
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong: E0 allows only A0..BF next
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate: ED allows only 80..9F next
      {"\xF0\x90\x80"
       "A",
       u"\uFFFD"
       "A"},                                              // cut short: one for the start of the character
      {"\xC0\x80", u"\uFFFD\uFFFD"},                      // C0 starts nothing
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\x80x", u"\uFFFDx"},                              // a stray continuation byte
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(Shown(bytes));
    EXPECT_EQ(IcuDecoded(bytes), expected);
    EXPECT_EQ(Utf8ToString(bytes), expected);
  }
}

TEST(Utf8Test, LoneSurrogatesEncodeAsReplacementCharacters) {
  EXPECT_EQ(StringToUtf8(u"\xD800"), "\xEF\xBF\xBD");
  EXPECT_EQ(StringToUtf8(u"a\xDC00"
                         "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(StringToUtf8(u"\xD800\xD800\xDC00"), "\xEF\xBF\xBD\xF0\x90\x80\x80");
  for (std::size_t run = 0; run <= 33; ++run) {
    const std::u16string wide(run, u'a');
    const std::u16string text = wide + u"\xD800" + wide + u"\u00E9\u4E2D\U0001F600" + wide + u"\xDFFF";
    EXPECT_EQ(StringToUtf8(text), IcuEncoded(text));
  }
}

// Bytes of every kind: ASCII, line breaks, well-formed characters of each
// length, the bytes at the edges of the ranges lead bytes allow, and any
// byte at all, now and then after a long run of ASCII.
std::string RandomBytes(std::mt19937& random) {
  static const std::string_view pieces[] = {
      "a",
      " ",
      "\n",
      "\r",
      "=",
      "\x01",
      std::string_view("\0", 1),
      "\xC3\xA9",
      "\xE4\xB8\xAD",
      "\xEF\xBC\x8C",
      "\xEF\xBF\xBF",
      "\xEF\xBF\xBE",
      "\xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF",
      "\x80",
      "\xBF",
      "\xC0",
      "\xC1",
      "\xC2",
      "\xDF",
      "\xE0",
      "\xE0\xA0",
      "\xED",
      "\xED\xA0",
      "\xEF",
      "\xF0",
      "\xF0\x90",
      "\xF4",
      "\xF4\x90",
      "\xF5",
      "\xFF",
      "\x9F",
      "\xA0",
      "\x8F",
      "\x90",
  };
  std::string bytes;
  if (random() % 4 == 0) bytes.assign(random() % 80, 'x');
  const std::size_t count = random() % 60;
  for (std::size_t k = 0; k < count; ++k) {
    if (random() % 8 == 0)
      bytes += static_cast<char>(random() % 256);
    else if (random() % 2 == 0)
      bytes += "\xE4\xB8\xAD";  // runs of CJK, which go several at a time
    else
      bytes += pieces[random() % std::size(pieces)];
  }
  return bytes;
}

TEST(Utf8Test, RandomBytesDecodeAsIcuDoes) {
  std::mt19937 random(20260301);
  for (int round = 0; round < 6000; ++round) ExpectDecodedAsIcu(RandomBytes(random));
}

TEST(Utf8Test, RandomTextEncodesAsIcuDoes) {
  std::mt19937 random(20260302);
  static const std::u16string_view units[] = {u"a",      u"\u00E9", u"\u4E2D", u"\U0001F600", u"\xD800", u"\xDBFF",
                                              u"\xDC00", u"\xDFFF", u"\uFFFF", u"\u07FF",     u"\u0800", u"\0"};
  for (int round = 0; round < 3000; ++round) {
    std::u16string text(random() % 40, u'a');
    for (std::size_t k = random() % 40; k > 0; --k) text += units[random() % std::size(units)];
    const std::string expected = IcuEncoded(text);
    EXPECT_EQ(StringToUtf8(text), expected);
    EXPECT_EQ(StringToUtf8ByCharacter(text), expected);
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
TEST(Utf8Test, ConversionsAgreeAcrossThreeByteRuns) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    const std::string text = MixedText(random, static_cast<int>(random() % 40));
    std::u16string pieces;
    for (std::size_t from = 0; from < text.size();) {
      std::size_t to = from + 1;
      for (std::size_t k = from + 1; k <= text.size() && k - from < 16; ++k) {
        const auto byte = k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
        if (k == text.size() || byte < 0x80 || byte >= 0xC0) to = k;
      }
      pieces += Utf8ToString(std::string_view(text).substr(from, to - from));
      from = to;
    }
    SCOPED_TRACE(Shown(text));
    EXPECT_EQ(Utf8ToString(text), pieces);
  }
}

// Text that may be read past its end converts as any other, whatever the
// bytes after it, and tells whether it holds a line break.
TEST(Utf8Test, ConversionReadingPastTheTextAgrees) {
  std::mt19937 random(11);
  for (int round = 0; round < 600; ++round) {
    const std::string text = MixedText(random, static_cast<int>(random() % 40));
    SCOPED_TRACE(Shown(text));
    std::u16string read = u"x";
    bool lineBreaks = false;
    read += ReadPast(text, &lineBreaks);
    EXPECT_EQ(read, u"x" + Utf8ToString(text));
    EXPECT_EQ(lineBreaks, text.find_first_of("\r\n") != std::string::npos);
  }
}

// The place a scan stops at and the marks it reports on the way.
struct TScanned {
  std::size_t End = 0;
  std::vector<std::size_t> Marks;
  bool operator==(const TScanned&) const = default;
};

TScanned Scanned(const TUtf8Scan& scan, std::string_view text, std::size_t from, bool byCharacter) {
  TScanned scanned;
  auto onMark = [&scanned](std::string_view, std::size_t at) { scanned.Marks.push_back(at); };
  scanned.End = byCharacter ? scan.EndByCharacter(text, from, onMark) : scan.End(text, from, onMark);
  return scanned;
}

TEST(Utf8Test, ScanStopsAtWhatItsRulesLookAt) {
  // Stops at controls but line feeds and at U+FFFE and U+FFFF; reports each
  // '=' with two bytes after it.
  constexpr TUtf8Scan scan(TAsciiSet::Where([](char32_t c) { return c < 0x20 && c != '\n'; }), true, '=', 3);
  const std::vector<std::pair<std::string_view, TScanned>> cases = {
      {"a=1\nb=2;", {8, {1, 5}}},
      {"a=1\x01=", {3, {1}}},
      {"\xE4\xB8\xAD=\xEF\xBF\xBDx=", {8, {3}}},  // U+FFFD passes; a mark too near the end
      {"ab\xEF\xBF\xBE=", {2, {}}},               // U+FFFE
      {"a=\xE0\x80\x80=", {2, {1}}},              // ill-formed
      {"a==\xE4\xB8", {3, {1, 2}}},               // cut short at the end
      {"\xC3\xA9\t", {2, {}}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(Shown(text));
    EXPECT_EQ(Scanned(scan, text, 0, false), expected);
    EXPECT_EQ(Scanned(scan, text, 0, true), expected);
  }
}

// The scan in blocks finds what the scan a character at a time finds, under
// rules of every kind: none but UTF-8, a mark that needs bytes after it, a
// mark that is also a stop (and so only a mark), NUL as the mark.
TEST(Utf8Test, ScanInBlocksAgreesWithTheScanByCharacter) {
  const TUtf8Scan scans[] = {
      TUtf8Scan(TAsciiSet{}, false),
      TUtf8Scan(TAsciiSet::Where([](char32_t c) { return c < 0x20 && c != '\n' && c != '\r'; }), true, '=', 6),
      TUtf8Scan(TAsciiSet::Where([](char32_t c) { return c == 'x' || c == 0x7F; }), false, 'x', 1),
      TUtf8Scan(TAsciiSet::Where([](char32_t c) { return c >= '0' && c <= '9'; }), true, '\0', 40),
  };
  std::mt19937 random(20260303);
  for (int round = 0; round < 3000; ++round) {
    // Now and then longer than one group of blocks.
    std::string text;
    const std::size_t size = random() % (round % 10 == 0 ? 5000 : 600);
    while (text.size() < size) text += random() % 30 == 0 ? RandomBytes(random) : std::string("ab \xE4\xB8\xAD=\n");
    if (random() % 2 == 0) text.resize(random() % (text.size() + 1));
    const std::size_t from = random() % 3 == 0 ? random() % (text.size() + 1) : 0;
    for (const TUtf8Scan& scan : scans) {
      const TScanned inBlocks = Scanned(scan, text, from, false);
      const TScanned byCharacter = Scanned(scan, text, from, true);
      if (inBlocks != byCharacter)
        ADD_FAILURE() << "from " << from << ": " << inBlocks.End << " against " << byCharacter.End << ", "
                      << inBlocks.Marks.size() << " marks against " << byCharacter.Marks.size() << " in "
                      << Shown(text);
    }
  }
}

// Each sequence that a check must tell apart, well-formed or not, placed at
// every offset around the edges of the blocks and of a window of blocks, in
// ASCII and in CJK text, with the text going on after it or ending there:
// the scan in blocks stops where the scan by character stops and reports
// the same marks. A look a few blocks after the sequence, past a run of
// other characters, is where a check that gathers its findings may go wrong.
TEST(Utf8Test, ScanInBlocksAgreesAtEveryOffset) {
  // Stops as an XML document's check stops, with colons reported.
  const TUtf8Scan scan(TAsciiSet::Where([](char32_t c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }),
                       true, ':', 4);
  const std::string_view sequences[] = {
      "\xC3\xA9",          "\xE4\xB8\xAD",       "\xF0\x9F\x98\x80", "\xEF\xBF\xBD",  // well-formed
      "\xEF\xBF\xBE",      "\xEF\xBF\xBF",       "\x01",             ":",              // U+FFFE, U+FFFF, a stop, a mark
      "\xC0\x80",          "\xC1\xBF",          "\xE0\x80\x80",     "\xE0\x9F\xBF",  // overlong
      "\xF0\x80\x80\x80",  "\xF0\x8F\xBF\xBF",   "\xED\xA0\x80",     "\xED\xBF\xBF",  // overlong, surrogates
      "\xF4\x90\x80\x80",  "\xF5\x80\x80\x80",   "\xFF",             "\x80",          // beyond U+10FFFF, stray
      "\xE4\xB8",          "\xF0\x9F\x98",       "\xC3",             "\xE4\xB8\xAD\x80", // cut short, one too many
  };
  const std::string_view backgrounds[] = {"a", "\xE4\xB8\xAD"};
  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at < 72; ++at) offsets.push_back(at);
  for (std::size_t at = 2048 - 40; at < 2048 + 8; ++at) offsets.push_back(at);
  for (const std::string_view background : backgrounds) {
    for (const std::string_view sequence : sequences) {
      for (const std::size_t at : offsets) {
        std::string text;
        while (text.size() < at) text += background;
        text.resize(at - at % background.size());
        text += sequence;
        for (const bool goesOn : {false, true}) {
          // A look a few blocks on, which a check must not reach past the
          // sequence.
          if (goesOn) {
            while (text.size() < at + 100) text += background;
            text += ':';
            while (text.size() < 2048 + 160) text += background;
          }
          const TScanned inBlocks = Scanned(scan, text, 0, false);
          const TScanned byCharacter = Scanned(scan, text, 0, true);
          if (inBlocks != byCharacter)
            ADD_FAILURE() << Shown(sequence) << " at " << at << (goesOn ? "" : " (the end)") << " in "
                          << Shown(background) << ": " << inBlocks.End << " against " << byCharacter.End << ", "
                          << inBlocks.Marks.size() << " marks against " << byCharacter.Marks.size();
        }
      }
    }
  }
}

// The searches in blocks find what their references a byte or a unit at a
// time find, wherever the text starts and ends against the blocks: ASCII
// sets (bytes that are not ASCII never in them), the length and comparison
// of text read past its end, and the UTF-16 scans.
TEST(Utf8Test, BlockSearchesFindWhatTheirReferencesFind) {
  const TAsciiSet sets[] = {
      TAsciiSet{},
      TAsciiSet::Where([](char32_t c) { return c == '&' || c == '<' || c == '"' || c < 0x20; }),
      TAsciiSet::Where([](char32_t c) { return c == 0x7F || c == 0; }),
  };
  std::mt19937 random(20261215);
  for (int round = 0; round < 3000; ++round) {
    std::string text = RandomBytes(random);
    if (random() % 3 == 0) text += std::string(random() % 70, 'y') + "&";
    SCOPED_TRACE(Shown(text));
    const std::size_t from = random() % (text.size() + 1);
    for (const TAsciiSet& set : sets) EXPECT_EQ(FindAscii(text, set, from), FindAsciiByByte(text, set, from));

    // Terminated, with bytes after the NUL that would change the answers if
    // taken.
    const std::string terminated = text.substr(0, text.find('\0'));
    std::string padded = terminated + '\0' + std::string(kUtf8ReadPast, 'z');
    EXPECT_EQ(Utf8LengthReadPast(padded.c_str()), terminated.size());
    const std::u16string same = Utf8ToString(terminated);
    std::u16string other = same + u"z";
    if (!same.empty() && random() % 2 == 0) other = same, other[random() % same.size()] ^= 1;
    for (const std::u16string& units : {same, other})
      EXPECT_EQ(Utf8EqualsStringReadPast(padded.c_str(), units), Utf8EqualsString(padded.c_str(), units));
    // Texts compared with their conversion, one unit changed, and the same
    // for the text made ASCII.
    std::string ascii = text;
    for (char& byte : ascii) byte = static_cast<char>(byte & 0x7F);
    for (const std::string& bytes : {text, ascii}) {
      std::u16string units = Utf8ToString(bytes);
      const std::u16string changed =
          units.empty() ? u"a" : units.substr(0, units.size() - 1) + static_cast<char16_t>(units.back() ^ 0x80);
      for (const std::u16string& candidate : {units, changed, units + u"x", units.substr(0, units.size() / 2)})
        EXPECT_EQ(Utf8Equals(bytes, candidate), Utf8ToString(bytes) == candidate);
    }

    // Short texts sought: a start of the text, the text itself when short,
    // and one byte changed.
    std::string sought = terminated.substr(0, random() % 16);
    if (!sought.empty() && random() % 3 == 0) sought[random() % sought.size()] ^= 1;
    for (const std::string& candidate : {sought, terminated.substr(0, 15)}) {
      char block[16] = {};
      candidate.copy(block, candidate.size());
      EXPECT_EQ(EqualsShortReadPast(padded.c_str(), block, candidate.size()),
                std::strcmp(padded.c_str(), candidate.c_str()) == 0);
    }

    std::u16string wide = Utf8ToString(text);
    for (char16_t& unit : wide)
      if (random() % 3 == 0) unit = u" \t"[random() % 2];
    EXPECT_EQ(FindBreakOrTwoBlanks(wide), FindBreakOrTwoBlanksByUnit(wide));
    const auto low = static_cast<char16_t>(random() % 0x80);
    EXPECT_EQ(FindUnitOutside(wide, low, 0xD7FF, from / 2), FindUnitOutsideByUnit(wide, low, 0xD7FF, from / 2));
  }
}

// A lead byte followed by one of a set, at once or after a slash, is found
// wherever it lies against the blocks and wherever the text ends: near
// misses, a lead or slash cut off by the end, and text that is not ASCII
// around it are passed over as a byte at a time passes them.
TEST(Utf8Test, FindAsciiAfterFindsTheLeadWhereverItLies) {
  constexpr std::size_t npos = std::string_view::npos;
  const TAsciiAfter markup{'<', '/', TAsciiSet::Where([](char32_t c) { return c == '!' || c == '?' || c == 'b'; })};
  const struct {
    std::string_view Inserted;
    std::size_t Found;  // Offset into Inserted; npos for none.
  } cases[] = {
      {"<b", 0},          {"</b", 0},          {"<!--", 0},          {"<?pi", 0},   {"<a></a><b", 7},
      {"</a>", npos},     {"<<b", 1},          {"<//b", npos},       {"</ b", npos}, {"/b", npos},
      {"\xC3\xA9<\xE2" "b", npos}, {"\xE4\xB8\x80</b", 3}, {"<\x80" "b<", npos}, {"<", npos},   {"</", npos},
  };
  for (const auto& c : cases) {
    for (std::size_t at = 0; at <= 70; ++at) {
      // Long enough after the insertion for a whole block to follow one
      // that the insertion straddles.
      std::string text = std::string(at, 'x') + std::string(c.Inserted) + std::string(80, 'y');
      const std::size_t expected = c.Found == npos ? text.size() : at + c.Found;
      SCOPED_TRACE(Shown(text));
      EXPECT_EQ(FindAsciiAfter(text, markup), expected);
      EXPECT_EQ(FindAsciiAfterByByte(text, markup), expected);
      // Cut anywhere around the insertion, and searched from anywhere
      // before it.
      for (std::size_t size = at; size <= at + c.Inserted.size() + 1; ++size) {
        const std::string_view cut = std::string_view(text).substr(0, size);
        for (const std::size_t from : {std::size_t{0}, at / 2, at})
          EXPECT_EQ(FindAsciiAfter(cut, markup, from), FindAsciiAfterByByte(cut, markup, from)) << size << " " << from;
      }
    }
  }
}

}  // namespace
}  // namespace rtl
