/*
 * Checks percent-escaping in both directions and the detection of a stream's text encoding. One
 * table drives encoder and decoder, so its pairs must be exact inverses; forms that only the
 * decoder accepts stand apart.
 */
#include "platform/rtl/webutils.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

TEST(WebUtilsTest, HTTPEncodeKeepsTheSafeCharactersAndEscapesTheRestByByte) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"", u""},
      {u"aZ09*@._-$!'()", u"aZ09*@._-$!'()"},
      {u" \t\r\n", u"+%09%0D%0A"},
      {u"%+&=/\"", u"%25%2B%26%3D%2F%22"},
      {u"\u4e2d\u00e9", u"%E4%B8%AD%C3%A9"},
      {u"\U0001F600", u"%F0%9F%98%80"},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(StringToUtf8(plain));
    EXPECT_EQ(HTTPEncode(plain), encoded);
    EXPECT_EQ(HTTPDecode(encoded), plain);
  }
  // Lower-case hex digits and an unescaped unit beyond ASCII decode too, though the encoder
  // produces neither.
  EXPECT_EQ(HTTPDecode(u"a+b%e4%b8%ad\u00e9"), u"a b\u4e2d\u00e9");
}

TEST(WebUtilsTest, HTTPDecodeRefusesABrokenEscape) {
  // Two escapes end before their second digit; two hold a character that is not hexadecimal.
  for (const char16_t* broken : {u"%", u"a%4", u"%zz", u"%4g"}) {
    SCOPED_TRACE(StringToUtf8(broken));
    EXPECT_THROW(HTTPDecode(broken), EConvertError);
  }
}

TEST(WebUtilsTest, GetEncodingOfStreamReadsTheMarkOrTheBytes) {
  // The explicit length 4 keeps the NUL bytes, which a plain literal would end at.
  const std::pair<std::string, TStreamEncoding> cases[] = {
      {"\xEF\xBB\xBF<p>", TStreamEncoding::UTF8},
      {std::string("\xFF\xFE<\0", 4), TStreamEncoding::UTF16LE},
      {std::string("\xFE\xFF\0<", 4), TStreamEncoding::UTF16BE},
      {"<p>plain</p>", TStreamEncoding::UTF8},
      {"<p>\xE4\xB8\xAD</p>", TStreamEncoding::UTF8},
      {"<p>caf\xE9</p>", TStreamEncoding::Ansi},
      {"", TStreamEncoding::UTF8},
  };
  for (const auto& [bytes, encoding] : cases) {
    SCOPED_TRACE(bytes);
    TStringStream stream{std::string_view(bytes)};
    // Detection must look from the start and restore the position: the six-byte first case begins
    // at 3, already past its mark.
    stream.SetPosition(static_cast<Int64>(bytes.size() / 2));
    EXPECT_EQ(GetEncodingOfStream(stream), encoding);
    EXPECT_EQ(stream.Position(), static_cast<Int64>(bytes.size() / 2));
  }
  EXPECT_EQ(EncodingPreambleLength(TStreamEncoding::UTF8, "\xEF\xBB\xBFx"), 3u);
  // A mark counts only for its own encoding.
  EXPECT_EQ(EncodingPreambleLength(TStreamEncoding::UTF16LE, "\xEF\xBB\xBFx"), 0u);
  EXPECT_EQ(EncodingPreambleLength(TStreamEncoding::Ansi, "\xFF\xFE"), 0u);
}

}  // namespace
}  // namespace rtl
