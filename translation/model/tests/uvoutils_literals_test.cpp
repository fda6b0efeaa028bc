/*
 * Tables of literals drive the decoders and encoders for Object Pascal, C++ and RC string
 * literals. CheckDecoding runs each row through the three functions of one language (validate,
 * decode, decode in place), so they must agree on the text, the error position and the message.
 * The encoder table compares exact output and decodes the Pascal form back. The last test covers
 * C++ and RC round trips, which are not exact where a line feed stands alone.
 */
#include "translation/model/uvoutils_literals.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/sysutils.h"

namespace uvobase {
namespace {

// In a C++ literal both \n alone and \r\n decode to this one pair, so an escaped CR LF does not
// gain a second CR.
const String kCRLF = u"\r\n";

// A literal and what it decodes to, or where and why it fails.
struct TDecodeCase {
  String Literal;
  String Raw;
  // Positions count from 1, which leaves 0 free to mean a valid literal. An unterminated literal
  // fails one past its end: 'abc without its closing quote has four characters and reports 5.
  Integer ErrorPos = 0;
  String Message = String();
};

void CheckDecoding(const std::vector<TDecodeCase>& Cases, String (*ToRaw)(const String&), bool (*TryToRaw)(String&),
                   bool (*IsValid)(const String&, Integer&, String&)) {
  for (const TDecodeCase& c : Cases) {
    SCOPED_TRACE(StringToUtf8(c.Literal));
    // Both outputs start with values no row expects, so a valid literal passes only if the check
    // overwrites them too.
    Integer pos = -1;
    String message = u"stale";
    EXPECT_EQ(IsValid(c.Literal, pos, message), c.ErrorPos == 0);
    EXPECT_EQ(pos, c.ErrorPos);
    EXPECT_EQ(message, c.Message);
    EXPECT_EQ(ToRaw(c.Literal), c.Raw);
    // The in-place form gets a copy and must leave Raw in it even when it answers false, not the
    // literal it was given.
    String value = c.Literal;
    EXPECT_EQ(TryToRaw(value), c.ErrorPos == 0);
    EXPECT_EQ(value, c.Raw);
  }
}

TEST(LiteralsTest, PascalLiteralsDecodeOrTellWhereTheyFail) {
  // Character codes keep their low 16 bits: 65601 is 65536 + 65 and 4294967361 is 2^32 + 65, so
  // both give A. In 'a' + 'b' the blank after the first closing quote is already the error, at
  // position 4.
  CheckDecoding(
      {
          {u"", u""},
          {u"''", u""},
          {u"'a''b'", u"a'b"},
          {u"#65#$42'c'", u"ABc"},
          {u"'It'#39's'#13#10", u"It's\r\n"},
          {u"#$4e2D#$ff", String(u"\u4E2D\u00FF")},
          {u"#65601", u"A"},
          {u"#4294967361", u"A"},
          {u"'\u00E9\u4E2D'", u"\u00E9\u4E2D"},
          {u"'abc", u"", 5, sLiteralInvalidChar},
          {u"'a' + 'b'", u"", 4, sLiteralInvalidChar},
          {u"'a\r\nb'", u"", 3, sLiteralInvalidChar},
          {String(u"'a\0b'", 5), u"", 3, sLiteralInvalidChar},
          {u"abc", u"", 1, sLiteralInvalidChar},
          {u"#", u"", 2, sLiteralNumberExpected},
          {u"#$G", u"", 3, sLiteralNumberExpected},
          {u"#65#x", u"", 5, sLiteralNumberExpected},
          {u"#$", u"", 3, sLiteralNumberExpected},
      },
      PasStringToRaw, TryPasStringToRaw, IsValidPasString);
}

TEST(LiteralsTest, CPPLiteralsDecodeOrTellWhereTheyFail) {
  // Octal escapes may run past three digits: \1234 is 512 + 128 + 24 + 4 = 668. The limit is one
  // 16-bit unit, so \177777 (65535) passes and \200000 (65536) fails, reported at 9, just after
  // its last digit.
  CheckDecoding(
      {
          {u"", u""},
          {u"\"\"", u""},
          {u"\"\\101\\x42\"", u"AB"},
          {u"\"\\1234\"", String(1, Char(668))},
          {u"\"\\177777\"", String(1, Char(0xFFFF))},
          {u"\"\\uFFFF\\U41\"", String(u"\uFFFFA")},
          {u"\"\\a\\b\\f\\t\\v\\\\\\'\\\"\"", String(u"\a\b\f\t\v\\'\"")},
          {u"\"\\n\"", kCRLF},
          {u"\"\\r\\n\"", kCRLF},
          {u"\"\\r\"", u"\r"},
          {u"\"\\r\\t\"", u"\r\t"},
          {u"\"a\" \"b\"", u"ab"},
          {u"\t\"a\"\r\n\"b\"", u"ab"},
          {u"\"raw\ttab\r\n\"", u"raw\ttab\r\n"},
          {u"\"\u4E2D\"", u"\u4E2D"},
          {u"\"\\x10000\"", u"", 9, sLiteralNumberTooLarge},
          {u"\"\\200000\"", u"", 9, sLiteralNumberTooLarge},
          {u"\"\\q\"", u"", 3, sLiteralInvalidEscape},
          {u"\"\\?\"", u"", 3, sLiteralInvalidEscape},
          {u"\"\\xg\"", u"", 4, sLiteralInvalidEscape},
          {u"\"abc", u"", 5, sLiteralUnterminated},
          {u"\"abc\\", u"", 6, sLiteralUnterminated},
          {u"\"a\" + \"b\"", u"", 5, sLiteralInvalidChar},
          {u"'a'", u"", 1, sLiteralInvalidChar},
      },
      CPPStringToRaw, TryCPPStringToRaw, IsValidCPPString);
  EXPECT_EQ(RCStringToRaw(u"\"a\\n\""), u"a\r\n");
}

TEST(LiteralsTest, TheShortChecksAgreeWithTheLongOnes) {
  EXPECT_TRUE(IsValidPasString(u"'a'#10"));
  EXPECT_FALSE(IsValidPasString(u"'a"));
  EXPECT_TRUE(IsValidCPPString(u"\"a\""));
  EXPECT_FALSE(IsValidCPPString(u"\"a"));
}

TEST(LiteralsTest, EncodersWriteTheShortestLiteral) {
  struct Case {
    String Raw;
    String Pas;
    String CPP;
    String RC;
  };
  // A hex escape takes in every hex digit that follows, so ESC before A needs the literal closed
  // and reopened, while ESC before z does not. CR LF shrinks to \n in C++ but stays \r\n in RC.
  // Pascal output writes a quote as #39, although the decoder also takes a doubled one.
  const std::vector<Case> cases = {
      {u"", u"''", u"\"\"", u"\"\""},
      {u"\t", u"#9", u"\"\\t\"", u"\"\\t\""},
      {u"It's\r\n", u"'It'#39's'#13#10", u"\"It's\\n\"", u"\"It's\\r\\n\""},
      {u"\x1B"
       u"A",
       u"#27'A'", u"\"\\x1B\"\"A\"", u"\"\\x1B\"\"A\""},
      {u"\x1Bz", u"#27'z'", u"\"\\x1Bz\"", u"\"\\x1Bz\""},
      {u"\x1F", u"#31", u"\"\\x1F\"", u"\"\\x1F\""},
      {u"a\nb\rc", u"'a'#10'b'#13'c'", u"\"a\\nb\\rc\"", u"\"a\\nb\\rc\""},
      {u"\"\\\a\b\f\v", u"'\"\\'#7#8#12#11", u"\"\\\"\\\\\\a\\b\\f\\v\"", u"\"\\\"\\\\\\a\\b\\f\\v\""},
      {String(u"\u007F\u00E9\u4E2D"), String(u"'\u007F\u00E9\u4E2D'"), String(u"\"\u007F\u00E9\u4E2D\""),
       String(u"\"\u007F\u00E9\u4E2D\"")},
      {String(u"\0", 1), u"#0", u"\"\\x0\"", u"\"\\x0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Pas));
    EXPECT_EQ(RawToPasString(c.Raw), c.Pas);
    EXPECT_EQ(RawToCPPString(c.Raw), c.CPP);
    EXPECT_EQ(RawToRCString(c.Raw), c.RC);
    // Only the Pascal form is decoded back here: the row with a lone line feed would return from
    // C++ or RC with CR LF.
    EXPECT_EQ(PasStringToRaw(c.Pas), c.Raw) << "Object Pascal literals come back exactly";
  }
  EXPECT_EQ(PasStringToCPPString(u"'a'#13#10"), u"\"a\\n\"");
  EXPECT_EQ(CPPStringToPasString(u"\"a\\n\""), u"'a'#13#10");
}

TEST(LiteralsTest, CPPRoundTripsTurnLoneLineFeedsIntoCRLF) {
  // The digit 5 after \x01 would be read as part of the escape, as 0x15, if the encoders did not
  // split the literal there.
  const String raw =
      u"one\ntwo\r\nthree\rfour\x01"
      u"5\"\\";
  const String expected =
      u"one\r\ntwo\r\nthree\rfour\x01"
      u"5\"\\";
  EXPECT_EQ(CPPStringToRaw(RawToCPPString(raw)), expected);
  EXPECT_EQ(RCStringToRaw(RawToRCString(raw)), expected);
}

}  // namespace
}  // namespace uvobase
