// Helpers of the class library's web unit: the URL form encoding that
// markup tools use to carry raw text inside attribute values, and the
// detection of the encoding a page's bytes are in.
#pragma once

#include "platform/rtl/streams.h"
#include "platform/rtl/system.h"

namespace rtl {

// The UTF-8 bytes of S with letters, digits and * @ . _ - $ ! ' ( ) kept, a
// blank as "+" and every other byte as "%" and two upper-case hexadecimal
// digits.
String HTTPEncode(StringView S);
// The reverse: "+" becomes a blank and "%" with two hexadecimal digits the
// byte they give; the bytes are read as UTF-8. A "%" without two
// hexadecimal digits after it raises EConvertError.
String HTTPDecode(StringView S);

enum class TStreamEncoding { Ansi, UTF8, UTF16LE, UTF16BE };

// The encoding of the text in Stream: a byte-order mark names it; without
// one, text that is well-formed UTF-8 (plain ASCII included) is UTF-8 and
// anything else is in the ANSI code page. The stream's position is kept.
TStreamEncoding GetEncodingOfStream(TStream& Stream);
// The length of the byte-order mark of Encoding at the start of Bytes, 0
// when there is none.
std::size_t EncodingPreambleLength(TStreamEncoding Encoding, std::string_view Bytes);

}  // namespace rtl
