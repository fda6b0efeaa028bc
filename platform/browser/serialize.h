// Writing the document, or a part of it, back as HTML text.
#pragma once

#include <optional>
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
// A place in the document: before the child Offset of the element
// Container (after its last child, for more), before the character Offset of
// the text Container, before any other node. Writing the markup with it sets
// At to the byte where the place falls: within text written other than
// character by character (a server block, or raw text holding what an
// element's text would escape), at the text's start; none when the place is
// not within what is written.
struct MarkupPlace {
  const Node* Container = nullptr;
  std::size_t Offset = 0;
  std::optional<std::size_t> At;
};
// OuterHTML and InnerHTML as UTF-8, converted as they are written: a page's
// markup is not held in both forms at once. Place, when given, is found as
// the markup is written, which costs no second writing.
std::string OuterHTMLUtf8(const Node& N, MarkupPlace* Place = nullptr);
std::string InnerHTMLUtf8(const Node& N, MarkupPlace* Place = nullptr);
// The document type as it is written.
String DoctypeHTML(const DocumentType& D);
// The whole document, doctype included.
String DocumentHTML(const Document& Doc);

}  // namespace browser
