// What the component stream's reader, writer and converters share: the value
// tags, the object prefix flags and the errors a damaged stream or text gets.
#pragma once

#include <cstdint>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace pantil {

using namespace rtl;

// One byte before every value; the reader masks it with 0x7F.
enum TValueType : Byte {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String
};
inline constexpr Byte kLastValueType = vaUTF8String;

// Flags of an object prefix byte (high four bits set, flags in the low ones).
inline constexpr Byte ffInherited = 1;
inline constexpr Byte ffChildPos = 2;
inline constexpr Byte ffInline = 4;
using TFilerFlags = Byte;

// The signature every bare component stream starts with.
inline constexpr char kFilerSignature[4] = {'T', 'P', 'F', '0'};

// How deep objects, lists and collections may nest in a stream or a text. A
// real form stays far below; the bound keeps a damaged or hostile file from
// exhausting the stack.
inline constexpr int kMaxNesting = 1000;

// Characters of names in form text: ASCII letters, digits and "_", and every
// byte of a UTF-8 sequence.
constexpr bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
constexpr bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

// A form text the parser cannot read; the message names the line.
RTL_DECLARE_EXCEPTION(EParserError, Exception);

// clang-format off
inline const String SInvalidImage = u"Invalid stream format";
inline const String SReadError = u"Stream read error";
inline const String SInvalidValueType = u"Invalid value type %d at offset %d";
inline const String SValueOutOfStream = u"A length or count at offset %d reaches past the end of the stream";
inline const String SNestedTooDeep = u"Objects, lists or collections are nested more than 1000 levels deep";
inline const String SInvalidFloat = u"Invalid floating-point value at offset %d";
inline const String SInvalidName = u"The name at offset %d cannot be written as form text";
inline const String SExpectedValue = u"%s expected at offset %d";
inline const String SUnknownProperty = u"Property %s does not exist";
inline const String SInvalidPropertyValue = u"Invalid value for property %s";
inline const String SUnresolvedReference = u"Property %s refers to %s, which was not found";
inline const String SClassNotFound = u"Class %s not found";
inline const String SMethodNotFound = u"Method %s not found";
inline const String SNotCreatable = u"Class %s cannot be created";
inline const String SNoVariant = u"The value of type %d at offset %d cannot be read as a variant";
// clang-format on

}  // namespace pantil
