// The steps the project readers share, and with them the writer: loading a
// project document, splitting "*"-separated values and reading locale
// identifiers.
#pragma once

#include "platform/rtl/stringlist.h"
#include "platform/xml/xmldom.h"
#include "translation/model/uvoprojectfile.h"

namespace uvobase {

// The document in FileName. Raises the platform's file errors, and
// sProjectNotXML naming the file and the place when it is not well-formed.
xml::TXMLDocument LoadProjectDocument(const String& FileName);

// Replaces Fields by the fields of Text. A field ends at "*", a line feed, a
// carriage return or the end of the text; line breaks before a field are
// skipped. Empty fields keep their place ("a**b" has three fields, "a*" two),
// so a value written with an empty field reads back into the same fields.
// No quoting.
void SplitStarFields(StringView Text, TStrings& Fields);

// StrToLCID of Text, and 0 for a text that is no number.
LCID ReadLCID(const String& Text);

// What a "key=value" line of ReadSectionValues holds after its first "=".
String ValueOf(const String& Line);

}  // namespace uvobase
