// String literals of Object Pascal, C++ and resource scripts: decoding a
// literal into the raw text the translation files hold, encoding raw text
// back into a literal, and checks that tell where a literal goes wrong.
//
// Decoded values are 16-bit code units: a character code is cut to its low
// 16 bits (Object Pascal) or refused above 0xFFFF (C++); surrogate pairs are
// never combined. Error positions are 1-based; 0 means the literal is valid.
#pragma once

#include "platform/rtl/system.h"

namespace uvobase {

using namespace rtl;

// Why a literal is not valid; returned as text, never raised.
inline const String sLiteralInvalidChar = u"无效的字符";
inline const String sLiteralInvalidEscape = u"无效的转义序列";
inline const String sLiteralNumberExpected = u"需要号码";
inline const String sLiteralNumberTooLarge = u"数字常量太大";
inline const String sLiteralUnterminated = u"未终止的字符串";

// Quoted runs ('it''s') and character codes (#13, #$0D) written without
// separators. Invalid literals decode to empty text.
String PasStringToRaw(const String& S);
// Replaces S by its value (empty when invalid); true when S was valid.
bool TryPasStringToRaw(String& S);
bool IsValidPasString(const String& S);
bool IsValidPasString(const String& S, Integer& ErrorPos, String& ErrorMessage);

// Double-quoted strings, adjacent ones concatenated across white space, with
// the escapes of C: \n (and \r\n) give CR LF, octal and hexadecimal escapes
// take every digit that follows. Invalid literals decode to empty text.
String CPPStringToRaw(const String& S);
// Resource-script strings decode as C++ strings.
String RCStringToRaw(const String& S);
bool TryCPPStringToRaw(String& S);
bool IsValidCPPString(const String& S);
bool IsValidCPPString(const String& S, Integer& ErrorPos, String& ErrorMessage);

// "''" for empty text; control characters and the quote as #n.
String RawToPasString(const String& S);
// CR LF is written as \n.
String RawToCPPString(const String& S);
// CR LF is written as \r\n.
String RawToRCString(const String& S);

String PasStringToCPPString(const String& S);
String CPPStringToPasString(const String& S);

}  // namespace uvobase
