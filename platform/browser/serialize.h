// Writing the document, or a part of it, back as HTML text.
#pragma once

#include <string>

#include "platform/browser/dom.h"

namespace browser {

// Value in double quotes, with "&", "\"" and "<" written as character
// references, so that any value (blanks and quotes included) reads back the same.
String QuoteAttributeValue(StringView Value);

// The node with its tags.
String OuterHTML(const Node& N);
// The element's start tag as OuterHTML writes it, with the line feed some
// elements get behind it.
String StartTagHTML(const Element& E);
// The node's content without its own tags.
String InnerHTML(const Node& N);
// OuterHTML and InnerHTML as UTF-8, converted as they are written: a page's
// markup is not held in both forms at once.
std::string OuterHTMLUtf8(const Node& N);
std::string InnerHTMLUtf8(const Node& N);
// The document type as it is written.
String DoctypeHTML(const DocumentType& D);
// The whole document, doctype included.
String DocumentHTML(const Document& Doc);

}  // namespace browser
