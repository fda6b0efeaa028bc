/*
 * Turns text into URL form encoding and back, and tells a text's encoding from its bytes. Both
 * directions of the coding work on UTF-8 bytes rather than characters, so one character outside
 * ASCII becomes several escapes. Detection tries the byte-order marks first and falls back on
 * whether the bytes are well-formed UTF-8.
 */
#include "platform/rtl/webutils.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8.h"

namespace rtl {

namespace {

bool KeptByHTTPEncode(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("*@._-$!'()").find(static_cast<char>(c)) != std::string_view::npos;
}

int HTTPHexDigit(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

String HTTPEncode(StringView S) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  String out;
  for (const unsigned char c : StringToUtf8(S)) {
    if (KeptByHTTPEncode(c)) {
      out += static_cast<Char>(c);
    } else if (c == ' ') {
      out += u'+';
    } else {
      // The high four bits come first: é is the bytes C3 A9 and comes out as %C3%A9.
      out += u'%';
      out += static_cast<Char>(kHex[c >> 4]);
      out += static_cast<Char>(kHex[c & 15]);
    }
  }
  return out;
}

String HTTPDecode(StringView S) {
  std::string bytes;
  bytes.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c == u'+') {
      bytes += ' ';
    } else if (c == u'%') {
      // A digit past the end counts as invalid, so "%4" at the end of S raises instead of reading
      // beyond it.
      const int high = i + 1 < S.size() ? HTTPHexDigit(S[i + 1]) : -1;
      const int low = i + 2 < S.size() ? HTTPHexDigit(S[i + 2]) : -1;
      if (high < 0 || low < 0)
        throw EConvertError(Format(u"Invalid URL encoded character (%s) at position %d",
                                   {String(S.substr(i, 3)), static_cast<Integer>(i + 1)}));
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      // Text up to the next + or % is converted in one piece, so a surrogate pair is never split.
      std::size_t run = i + 1;
      while (run < S.size() && S[run] != u'+' && S[run] != u'%') ++run;
      bytes += StringToUtf8(S.substr(i, run - i));
      i = run - 1;
    }
  }
  // Converted only now, since the bytes of one character may come from several escapes.
  return Utf8ToString(bytes);
}

std::size_t EncodingPreambleLength(TStreamEncoding Encoding, std::string_view Bytes) {
  switch (Encoding) {
    case TStreamEncoding::UTF8:
      return Bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    case TStreamEncoding::UTF16LE:
      return Bytes.starts_with("\xFF\xFE") ? 2 : 0;
    case TStreamEncoding::UTF16BE:
      return Bytes.starts_with("\xFE\xFF") ? 2 : 0;
    case TStreamEncoding::Ansi:
      break;
  }
  return 0;
}

TStreamEncoding GetEncodingOfStream(TStream& Stream) {
  const Int64 position = Stream.Position();
  // The whole stream is read, as a byte that breaks UTF-8 may stand anywhere.
  std::string bytes(static_cast<std::size_t>(Stream.Size()), '\0');
  Stream.SetPosition(0);
  bytes.resize(static_cast<std::size_t>(Stream.Read(bytes.data(), static_cast<Integer>(bytes.size()))));
  Stream.SetPosition(position);
  for (const TStreamEncoding marked : {TStreamEncoding::UTF8, TStreamEncoding::UTF16LE, TStreamEncoding::UTF16BE})
    if (EncodingPreambleLength(marked, bytes) > 0) return marked;
  return IsUtf8(bytes) ? TStreamEncoding::UTF8 : TStreamEncoding::Ansi;
}

}  // namespace rtl
