/*
 * Checks conversion between 8-bit text and UTF-16, through the string helpers and through the
 * calls with explicit buffers, together with the lead-byte queries and the stepping functions.
 * Tables of worked examples fix particular bytes, while loops over a list of code pages cover
 * whole character and byte ranges. Two small wrappers turn the buffer calls into functions
 * returning strings, so a failed conversion shows up as an empty result. Tests that change the
 * process-wide ANSI code page run in a fixture with pinned settings; the others name a code page
 * in every call.
 */
#include "platform/win/codepages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/win/syssettings.h"
#include "testing/pinnedsettings.h"

namespace win {
namespace {

// Code pages with one or two bytes a character. UTF-8 and UTF-7 do not belong here: the loops
// below enumerate single bytes and lead/trail pairs, and Encode passes a used-default pointer,
// which the call refuses for UTF-8.
constexpr UINT kByteCodePages[] = {437,   720,   737,   775,   850,   852,   857,   862,   866,   874,   932,  936,
                                   949,   950,   1250,  1251,  1252,  1253,  1254,  1255,  1256,  1257,  1258, 20127,
                                   28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605};

// One wide character per input byte is enough, since even a four-byte UTF-8 sequence yields only
// two. The extra one keeps the buffer size above 0, which would ask for the length instead of
// converting. On failure n is 0 and the result is empty.
std::u16string Decode(UINT codePage, std::string_view bytes, DWORD flags = 0) {
  std::u16string out(bytes.size() + 1, u'\0');
  const int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                    static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// What Encode returns: the bytes, and whether the default character had to stand in for some
// character of the text.
struct Encoded {
  std::string bytes;
  bool usedDefault = false;
};

// Two bytes per UTF-16 unit suffice for the one- and two-byte code pages used here. As in Decode,
// a failed call gives 0 and so empty bytes; a null defaultChar selects the code page's own.
Encoded Encode(UINT codePage, std::u16string_view text, const char* defaultChar = nullptr) {
  std::string out(2 * text.size() + 2, '\0');
  BOOL used = FALSE;
  const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                    static_cast<int>(out.size()), defaultChar, &used);
  out.resize(static_cast<std::size_t>(n));
  return {out, used == TRUE};
}

TEST(CodePagesTest, TextRoundTripsThroughEachCodePage) {
  // Each row is checked in both directions. A literal is split after a hex escape when the next
  // letter is a hex digit, since "\xDFe" would be one escape. In the 932 row the kanji take two
  // bytes and the half-width katakana one; the second byte of 96 7B is the ASCII "{". In the UTF-7
  // row, U+4E2D in six-bit groups is 19, 34, 52, which base64 writes as "Ti0".
  const struct {
    UINT codePage;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {1252, u"Grüße, € & Œuvre",
       "Gr\xFC\xDF"
       "e, \x80 & \x8Cuvre"},
      {1250, u"Łódź, Žluťoučký kůň",
       "\xA3\xF3"
       "d\x9F, \x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"},
      {1251, u"Привет, мир €", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 \x88"},
      {932, u"日本語のﾃｷｽﾄ\\~", "\x93\xFA\x96{\x8C\xEA\x82\xCC\xC3\xB7\xBD\xC4\\~"},
      {936, u"简体中文€", "\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\x80"},
      {949, u"한국어 텍스트", "\xC7\xD1\xB1\xB9\xBE\xEE \xC5\xD8\xBD\xBA\xC6\xAE"},
      {950, u"繁體中文",
       "\xC1"
       "c\xC5\xE9\xA4\xA4\xA4\xE5"},
      {874, u"ภาษาไทย", "\xC0\xD2\xC9\xD2\xE4\xB7\xC2"},
      {437, u"Ça côûte ½ ░▒▓",
       "\x80"
       "a c\x93\x96te \xAB \xB0\xB1\xB2"},
      {866, u"Привет", "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {28595, u"Привет", "\xBF\xE0\xD8\xD2\xD5\xE2"},
      {CP_UTF8, u"Grüße 中文 \U0001F600",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
      {CP_UTF7, u"Hi 中", "Hi +Ti0-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(StringToAnsi(c.text, c.codePage), c.bytes);
    EXPECT_EQ(AnsiToString(c.bytes, c.codePage), c.text);
  }
}

// The system's tables where ICU's differ from them or where the system is
// known to differ from other vendors.
TEST(CodePagesTest, BytesMapAsTheSystemMapsThem) {
  // Bytes without a printable character still map to something distinct, so they survive the round
  // trip: in 1252 byte 81 becomes the control U+0081, in 932 byte A0 becomes the private-use
  // U+F8F0. The control bytes 1A, 1C and 7F must stay themselves, not trade places.
  const struct {
    UINT codePage;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {1252, "\x80\x81\x8D\x9F", u"€\u0081\u008DŸ"},
      {932, "\x5C\x7E", u"\\~"},
      {932, "\x80\xA0\xFD\xFF", u"\u0080\uF8F0\uF8F1\uF8F3"},
      {936, "\x80\xFF", u"€\uF8F5"},
      {437, "\x1A\x1C\x7F", u"\u001A\u001C\u007F"},
      {932, "\x1A\x1C\x7F", u"\u001A\u001C\u007F"},
      {852, "\xAA", u"¬"},
      {28591, "\x80\xFF", u"\u0080ÿ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(AnsiToString(c.bytes, c.codePage), c.text);
    EXPECT_EQ(StringToAnsi(c.text, c.codePage), c.bytes);
  }
}

// Every character of the Basic Multilingual Plane converts to bytes that
// read back as that very character, or to the default character: a best-fit
// mapping ("ā" as "a") would read back as another character.
TEST(CodePagesTest, EveryCharacterMapsExactlyOrToTheDefaultCharacter) {
  std::u16string all;
  // U+0001 to U+FFFF without the 2,048 surrogates, which are no characters on their own: 63,487
  // units.
  for (char32_t c = 1; c < 0x10000; ++c)
    if (c < 0xD800 || c > 0xDFFF) all.push_back(static_cast<char16_t>(c));
  for (const UINT codePage : kByteCodePages) {
    SCOPED_TRACE(codePage);
    const std::u16string back = AnsiToString(StringToAnsi(all, codePage), codePage);
    // The comparison below goes by position, so a character lost or doubled on the way would shift
    // all that follow it.
    ASSERT_EQ(back.size(), all.size());
    int mapped = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
      // A real "?" is counted here as mapped; a "?" at another position is the default character.
      if (back[i] == all[i]) {
        ++mapped;
      } else if (back[i] != u'?') {
        ADD_FAILURE() << std::hex << "U+" << int(all[i]) << " reads back as U+" << int(back[i]);
        break;
      }
    }
    // The floor is U+0001 to U+007F, 127 characters. A code page that turned everything into "?"
    // would pass the loop above with one character mapped and fail here.
    EXPECT_GE(mapped, 127);
  }
}

// Text of ASCII alone converts without the code page's encoding table, to the
// very bytes the table gives, NUL included; a single character beyond ASCII
// sends the whole text through the table.
TEST(CodePagesTest, AsciiTextConvertsAsTheEncodingTableDoes) {
  std::u16string ascii;
  for (char16_t c = 0; c < 0x80; ++c) ascii.push_back(c);
  for (const UINT codePage : kByteCodePages) {
    SCOPED_TRACE(codePage);
    // The character beyond ASCII stands once last and once first, so a check that looks at only
    // one end of the text would be caught. Code pages lacking it give "?" on both routes.
    for (const std::u16string& text : {ascii, ascii + u"\u00FF", u"\u20AC" + ascii}) {
      std::string bytes(2 * text.size(), '\0');
      // The explicit count matters: with -1 the NUL that opens the ASCII text would end it at
      // once.
      bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                                                bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                                                nullptr)));
      EXPECT_EQ(StringToAnsi(text, codePage), bytes);
    }
  }
}

// Every byte and pair that has a character converts back to bytes of that
// character (several pairs of 932 share one character, so not always the
// same bytes).
TEST(CodePagesTest, EveryAssignedByteSequenceReadsBackAsItsCharacter) {
  for (const UINT codePage : kByteCodePages) {
    SCOPED_TRACE(codePage);
    // The candidates are one string per ordinary byte and 256 pairs per lead byte. For 932, whose
    // 60 lead bytes are 81 to 9F and E0 to FC, that makes 196 single bytes and 15,360 pairs.
    std::vector<std::string> sequences;
    for (int b = 0; b < 256; ++b) {
      if (!IsDBCSLeadByteEx(codePage, static_cast<BYTE>(b))) {
        sequences.push_back(std::string(1, static_cast<char>(b)));
        continue;
      }
      for (int trail = 0; trail < 256; ++trail) sequences.push_back({static_cast<char>(b), static_cast<char>(trail)});
    }
    int failures = 0;
    for (const std::string& sequence : sequences) {
      const std::u16string text = Decode(codePage, sequence, MB_ERR_INVALID_CHARS);
      // With MB_ERR_INVALID_CHARS an unassigned sequence fails and decodes to nothing, so it is
      // skipped.
      if (text.empty()) continue;
      const Encoded again = Encode(codePage, text);
      // A sequence must give exactly one UTF-16 unit, encode without the default character and
      // read back as the same text. Failures are counted, not reported singly, to give one message
      // per code page.
      if (text.size() != 1 || again.usedDefault || Decode(codePage, again.bytes) != text) ++failures;
    }
    EXPECT_EQ(failures, 0);
  }
}

TEST(CodePagesTest, UnmappableCharactersBecomeTheDefaultCharacter) {
  // A surrogate pair counts as one character and gives one default character ("x?y"), while two
  // lone surrogates give one each ("?a?"). A default character may itself be a double-byte one, as
  // A1 F8 in 936. No look-alike is accepted: "ā" is not "a" in 1252, and the yen sign is not the
  // backslash in 932.
  const struct {
    UINT codePage;
    std::u16string text;
    const char* defaultChar;
    std::string bytes;
    bool usedDefault;
  } cases[] = {
      {1252, u"a中b", nullptr, "a?b", true},
      {1252, u"ā", nullptr, "?", true},
      {932, u"¥", nullptr, "?", true},
      {1251, u"€", nullptr, "\x88", false},
      {1252, u"x\U0001F600y", nullptr, "x?y", true},
      {936, u"\U0001F600", nullptr, "?", true},
      {1252,
       u"\xD800"
       "a\xDC00",
       nullptr, "?a?", true},
      {1252, u"中", "*", "*", true},
      {936, u"€\U0001F600", "\xA1\xF8", "\x80\xA1\xF8", true},
      {1252, u"abc", "*", "abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Encoded encoded = Encode(c.codePage, c.text, c.defaultChar);
    EXPECT_EQ(encoded.bytes, c.bytes);
    EXPECT_EQ(encoded.usedDefault, c.usedDefault);
  }
}

TEST(CodePagesTest, InvalidInputBecomesReplacementCharacterOrFailsWhenAsked) {
  // The rows fix how much input one U+FFFD replaces. In 932 a lead byte before a space is replaced
  // alone and the space survives, but the unassigned pair 85 40 goes as a whole. In UTF-8 each of
  // the three bytes of an encoded surrogate gets its own U+FFFD.
  const struct {
    UINT codePage;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {932, "a\x81", u"a\uFFFD"},                        // lead byte at the end
      {932, "\x81 b", u"\uFFFD b"},                      // byte that cannot follow a lead byte
      {932, "\x85\x40z", u"\uFFFDz"},                    // unassigned pair
      {1253, "\xD2", u"\uFFFD"},                         // unassigned byte
      {CP_UTF8, "a\xC3", u"a\uFFFD"},                    // truncated sequence
      {CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Decode(c.codePage, c.bytes), c.text);
    // With the flag even a length query fails, so a caller learns of bad input before allocating a
    // buffer.
    EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(), int(c.bytes.size()), nullptr, 0),
              0);
  }
  // In the other direction UTF-8 has no use for "?": a lone surrogate becomes EF BF BD, the
  // encoding of U+FFFD.
  const std::u16string lone = u"\xDC00";
  EXPECT_EQ(StringToAnsi(lone, CP_UTF8), "\xEF\xBF\xBD");
}

TEST(CodePagesTest, BufferSizesAndTerminators) {
  WCHAR wide[8];
  // A count of -1 converts and counts the terminator too: "a", "b", "€" and NUL make 4. A buffer
  // of 3 is then too small and gives 0, while an explicit count of 3 leaves the NUL out and fits.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", -1, wide, 4), 4);
  EXPECT_EQ(std::u16string(wide), u"ab€");
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", -1, wide, 3), 0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", 3, wide, 3), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xC3\xBC", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xC3\xBC", -1, wide, 2), 0);

  char bytes[8];
  // "a" takes one byte, D6 D0 two and the NUL one, 4 in all. In UTF-8 the same character takes
  // three bytes, hence the 5 below.
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"a中", -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"a中", -1, bytes, 4, nullptr, nullptr), 4);
  EXPECT_EQ(std::string(bytes), "a\xD6\xD0");
  // No room for the second byte of a pair: nothing of it is written.
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"a中", 2, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a中", -1, nullptr, 0, nullptr, nullptr), 5);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a中", -1, bytes, 4, nullptr, nullptr), 0);

  // Bad arguments.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, nullptr, -1, nullptr, 0), 0);
  // A count of 0 is an error, not an empty text, and -2 is not taken for -1 as it is by
  // CompareStringW.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 0, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", -2, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, nullptr, 4), 0);
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a", 0, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a", 1, bytes, -1, nullptr, nullptr), 0);
  BOOL used = FALSE;
  // UTF-8 has no default character: asking for the flag or supplying a character fails the call,
  // although the buffer is large enough.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 8, nullptr, &used), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 8, "?", nullptr), 0);
}

TEST(CodePagesTest, UnknownCodePagesFail) {
  // The text itself is valid, so only the code page can cause the failure. It shows as 0 from the
  // conversions, FALSE from GetCPInfo and an exception from the string helpers.
  for (const UINT codePage : {2u, 1200u, 12345u, 28600u}) {
    SCOPED_TRACE(codePage);
    char bytes[4];
    CPINFO info;
    EXPECT_EQ(MultiByteToWideChar(codePage, 0, "a", 1, nullptr, 0), 0);
    EXPECT_EQ(WideCharToMultiByte(codePage, 0, u"a", 1, bytes, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetCPInfo(codePage, &info), FALSE);
    EXPECT_THROW(AnsiToString("a", codePage), rtl::EConvertError);
    EXPECT_THROW(StringToAnsi(u"a", codePage), rtl::EConvertError);
  }
}

// No code page takes an ASCII byte for a lead byte: tokenizers skip the
// question for them.
TEST(CodePagesTest, NoAsciiByteIsALeadByte) {
  for (const UINT codePage : kByteCodePages) {
    SCOPED_TRACE(codePage);
    // This holds for lead bytes only. A trail byte can be ASCII, such as the 7B in 96 7B of 932,
    // so a scan must still step over whole pairs.
    for (BYTE b = 0; b < 0x80; ++b) EXPECT_EQ(IsDBCSLeadByteEx(codePage, b), FALSE) << int(b);
  }
}

TEST(CodePagesTest, CodePageInformation) {
  // Lead bytes are listed as ranges, first and last byte in turn: 932 has 81 to 9F and E0 to FC.
  const struct {
    UINT codePage;
    UINT maxCharSize;
    std::vector<BYTE> leadBytes;
  } cases[] = {
      {932, 2, {0x81, 0x9F, 0xE0, 0xFC}},
      {936, 2, {0x81, 0xFE}},
      {949, 2, {0x81, 0xFE}},
      {950, 2, {0x81, 0xFE}},
      {1252, 1, {}},
      {874, 1, {}},
      {437, 1, {}},
      {CP_UTF8, 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    CPINFO info;
    ASSERT_EQ(GetCPInfo(c.codePage, &info), TRUE);
    EXPECT_EQ(info.MaxCharSize, c.maxCharSize);
    EXPECT_EQ(info.DefaultChar[0], '?');
    std::vector<BYTE> leadBytes = c.leadBytes;
    // The structure has a fixed array, so the expected ranges are padded with zeros. As info
    // starts uninitialized, this also checks that the call clears the unused entries.
    leadBytes.resize(MAX_LEADBYTES, 0);
    EXPECT_EQ(std::vector<BYTE>(std::begin(info.LeadByte), std::end(info.LeadByte)), leadBytes);
  }
  EXPECT_EQ(IsDBCSLeadByteEx(932, 0x81), TRUE);
  // A0 lies in the gap between the two ranges of 932.
  EXPECT_EQ(IsDBCSLeadByteEx(932, 0xA0), FALSE);
  EXPECT_EQ(IsDBCSLeadByteEx(936, 0xFE), TRUE);
  EXPECT_EQ(IsDBCSLeadByteEx(1252, 0x81), FALSE);
  EXPECT_EQ(GetCPInfo(1252, nullptr), FALSE);
}

// CP_ACP, CP_OEMCP, the ANSI lead bytes and stepping follow the settings.
class SystemCodePageTest : public ::testing::Test {
 protected:
  ::testing::PinnedSettings pinned_;
};

TEST_F(SystemCodePageTest, CodePageZeroIsTheAnsiCodePage) {
  // The same byte 80 goes through two separate settings: the ANSI code page by default, the OEM
  // one when asked for.
  EXPECT_EQ(AnsiToString("\x80"), u"€");
  EXPECT_EQ(AnsiToString("\x80", CP_OEMCP), u"Ç");
  // The change must reach the very next call; a converter kept for code page 0 would still give
  // "€".
  SetAnsiCodePage(1251);
  EXPECT_EQ(AnsiToString("\x80"), u"Ђ");
  EXPECT_EQ(StringToAnsi(u"Ђ"), "\x80");
  SetAnsiCodePage(936);
  CPINFO info;
  ASSERT_EQ(GetCPInfo(CP_ACP, &info), TRUE);
  EXPECT_EQ(info.MaxCharSize, 2u);
  EXPECT_EQ(IsDBCSLeadByte(0x81), TRUE);
  // A locale written only in Unicode keeps its 8-bit text in UTF-8.
  SetAnsiCodePage(0);
  EXPECT_EQ(AnsiToString("\xC3\xBC"), u"ü");
}

TEST_F(SystemCodePageTest, StepsOverDoubleByteCharacters) {
  SetAnsiCodePage(932);
  // a, the pair 82 A0, b, then a lead byte right before the end.
  const char text[] =
      "a\x82\xA0"
      "b\x81";
  const char* p = text;
  std::vector<std::ptrdiff_t> steps;
  // The steps end at offsets 1, 3, 4 and 5. The lead byte before the terminator counts as a single
  // byte; stepping by two there would jump over the NUL and run past the text.
  while (*p) {
    p = CharNextA(p);
    steps.push_back(p - text);
  }
  EXPECT_EQ(steps, (std::vector<std::ptrdiff_t>{1, 3, 4, 5}));
  // At the terminator CharNextA stays put, and at the start of the text so does CharPrevA below.
  EXPECT_EQ(CharNextA(p), p);
  EXPECT_EQ(CharPrevA(text, text + 5), text + 4);
  EXPECT_EQ(CharPrevA(text, text + 4), text + 3);
  // Going back one byte from offset 3 would land inside the pair 82 A0; the right answer is its
  // lead byte at offset 1.
  EXPECT_EQ(CharPrevA(text, text + 3), text + 1);
  EXPECT_EQ(CharPrevA(text, text + 1), text);
  EXPECT_EQ(CharPrevA(text, text), text);
  // In a single-byte code page, the same bytes are single characters.
  EXPECT_EQ(CharNextExA(1252, text + 1, 0), text + 2);
  EXPECT_EQ(CharNextExA(932, text + 1, 0), text + 3);
}

}  // namespace
}  // namespace win
