// Conversions between the binary component stream and its text form, bare or
// behind a resource header. Text is 8-bit: names are written as their UTF-8
// bytes, string characters outside printable ASCII (and the quote) as #nn,
// integers in decimal, floats with a suffix for single (s), currency (c,
// the amount; stored times 10000) and date (d), binary data as lines of
// hexadecimal, lists in ( ), collections in < item ... end >, sets in [ ].
// Text this converter writes reads back into the same binary stream. A
// damaged stream raises EReadError (or EInvalidImage for a bad header), a
// text that cannot be read EParserError naming the line.
#pragma once

#include "platform/pantil/classes_filer.h"
#include "platform/rtl/streams.h"

namespace pantil {

// How a stored form is laid out. sofResource is a binary stream behind a
// resource header, kept so a form can be written back as it was stored.
enum TStreamOriginalFormat { sofUnknown, sofBinary, sofText, sofUTF8Text, sofResource };

// Each converts from the input's current position to the output's.
void ObjectBinaryToText(TStream& Input, TStream& Output);
void ObjectTextToBinary(TStream& Input, TStream& Output);
// The resource forms: a header named after the root class, its size filled.
void ObjectResourceToText(TStream& Input, TStream& Output);
void ObjectTextToResource(TStream& Input, TStream& Output);

// The layout of the stored form at the input's position (which is kept):
// "TPF0" binary, FF 0A a resource, a UTF-8 byte-order mark UTF-8 text,
// anything else text.
TStreamOriginalFormat TestStreamFormat(TStream& Stream);
// A stored form of any layout to text (text is copied); OriginalFormat, when
// sofUnknown, receives the layout found.
void ObjectToText(TStream& Input, TStream& Output, TStreamOriginalFormat& OriginalFormat);
// Text back to the layout given (text and UTF-8 text are copied).
void TextToObject(TStream& Input, TStream& Output, TStreamOriginalFormat OriginalFormat);

}  // namespace pantil
