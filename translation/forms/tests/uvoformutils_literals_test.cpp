/*
 * Tests UVOFormEncode and UVOFormDecode, which copy form text from one stream to another and
 * rewrite only its string literals. Encoding turns control characters and those beyond ASCII into
 * # codes, while decoding draws printable codes into the quoted runs and writes blanks as #32. One
 * table covers both directions, and further tests cover codes out of range and the starting
 * position.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pantil/classes_filer.h"
#include "testing/pinnedsettings.h"
#include "translation/forms/uvoformutils.h"

namespace mfm160 {
namespace {

using TRecoder = void (*)(TStream&, TStream&, Cardinal);

std::string Recoded(TRecoder Recode, const std::string& Text) {
  TStringStream in(Text), out;
  Recode(in, out, 0);
  return out.DataString();
}

TEST(FormLiteralsTest, EncodeAndDecodeRecodeOnlyTheLiterals) {
  // Encoding reads bytes above 127 through the ANSI code page, so it has to stay fixed while the
  // cases run. Byte 0x80 gives 8364 because it is the euro sign in 1252.
  const testing::PinnedSettings pinned;  // ANSI code page 1252
  struct Case {
    const char* what;
    TRecoder recode;
    std::string in;
    std::string out;
  };
  // The first input is split before its "e", a hex digit that would otherwise join the escape \xDF
  // and make it too large for a char.
  const Case cases[] = {
      {"encode: code-page text", &UVOFormEncode,
       "A = 'Gr\xF6\xDF"
       "e'\r\nB = 1\r\n",
       "A = 'Gr'#246#223'e'\r\nB = 1\r\n"},
      {"encode: blank and quote", &UVOFormEncode, "A = 'It''s a'", "A = 'It''s a'"},
      {"encode: empty", &UVOFormEncode, "A = ''\r\n", "A = ''\r\n"},
      {"encode: codes outside strings are copied", &UVOFormEncode, "A = 'a'#13'b'", "A = 'a'#13'b'"},
      {"encode: control character", &UVOFormEncode, "A = 'a\tb'", "A = 'a'#9'b'"},
      {"encode: unterminated", &UVOFormEncode, "A = 'abc", "A = 'abc'"},
      {"encode: euro sign of 1252", &UVOFormEncode, "A = '\x80'", "A = #8364"},
      {"decode: blank as code", &UVOFormDecode, "A = 'a b'#13#10'c'\r\n", "A = 'a'#32'b'#13#10'c'\r\n"},
      {"decode: codes join quoted runs", &UVOFormDecode, "A = #72'i'#33", "A = 'Hi!'"},
      {"decode: wide code", &UVOFormDecode, "A = #20013'x'", "A = #20013'x'"},
      {"decode: quote", &UVOFormDecode, "A = 'It''s'", "A = 'It''s'"},
      {"decode: empty", &UVOFormDecode, "A = ''", "A = ''"},
      {"decode: byte above 127", &UVOFormDecode, "A = '\xE9'", "A = #233"},
      {"decode: # without digits", &UVOFormDecode, "A = 1 # x #", "A = 1 # x #"},
      {"both: no literal", &UVOFormDecode, "object A: TA\r\nend\r\n", "object A: TA\r\nend\r\n"},
      {"both: empty input", &UVOFormEncode, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Recoded(c.recode, c.in), c.out);
  }
}

TEST(FormLiteralsTest, DecodeRefusesCodesNoCharacterHas) {
  // One past 65535, the highest code a 16-bit character can have. The next value has twenty
  // digits, so its digits cannot simply be summed up in a 64-bit integer.
  EXPECT_THROW(Recoded(&UVOFormDecode, "A = #65536"), pantil::EParserError);
  EXPECT_THROW(Recoded(&UVOFormDecode, "A = #99999999999999999999"), pantil::EParserError);
  // The limit applies to the value and not to the number of digits, and the leading zeros are
  // dropped.
  EXPECT_EQ(Recoded(&UVOFormDecode, "A = #0065535"), "A = #65535");
}

TEST(FormLiteralsTest, RecodingStartsAtTheInputsPosition) {
  TStringStream in("skip'a b'"), out;
  // Moves past the four bytes of "skip", which are neither recoded nor copied.
  in.SetPosition(4);
  UVOFormDecode(in, out, 0);
  EXPECT_EQ(out.DataString(), "'a'#32'b'");
}

}  // namespace
}  // namespace mfm160
