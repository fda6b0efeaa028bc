// Elements of a document seen without handles, for a reader that takes
// many values of many elements (every unit of a large file): an element's
// attributes, child elements and text are found in walks that stay inside
// this library and come back as the UTF-8 the document holds, nothing
// converted and no hold on the document counted.
//
// A view holds no reference: it is valid while the document it came from
// lives and the element is neither changed nor removed. Its values are valid
// as long. A default-constructed view is none; asking none for anything
// finds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/xmldom.h"

namespace xml {

// A value or text as a document holds it: UTF-8 with line breaks as XML
// reads them (LF). It takes sixteen bytes, which a call returns in
// registers: one returned in memory is written there a part at a time and
// read back whole right away, which the processor cannot forward and waits
// for, at every field of every unit a reader takes.
class TXMLText {
 public:
  // None.
  TXMLText() = default;
  // Utf8 present; ReadPast as ReadPast() tells.
  TXMLText(std::string_view utf8, bool readPast)
      : data_(utf8.data()), sizeAndFlags_(utf8.size() | kPresent | (readPast ? kReadPast : 0)) {}

  // Whether the attribute or text exists; Utf8 is empty when it does not.
  bool Present() const { return (sizeAndFlags_ & kPresent) != 0; }
  std::string_view Utf8() const { return {data_, static_cast<std::size_t>(sizeAndFlags_ & kSizeMask)}; }
  // Whether Utf8 may be read rtl::kUtf8ReadPast bytes past its end, as
  // text in the document's loaded text may (see rtl::AppendUtf8ReadPast).
  bool ReadPast() const { return (sizeAndFlags_ & kReadPast) != 0; }

 private:
  // The size in the low bits, the flags in the two highest: no text in
  // memory comes near the size they leave.
  static constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kReadPast = std::uint64_t{1} << 62;
  static constexpr std::uint64_t kSizeMask = kReadPast - 1;

  const char* data_ = nullptr;
  std::uint64_t sizeAndFlags_ = 0;
};

class TXMLElementView {
 public:
  TXMLElementView() = default;
  // The view of Element; none for none.
  explicit TXMLElementView(const TXMLElement& element);

  explicit operator bool() const { return node_ != nullptr; }

  // The value of the first attribute Name.
  TXMLText Attribute(const TXMLAtom& name) const;
  // Whether the first attribute Name exists and is Value.
  bool AttributeEquals(const TXMLAtom& name, const TXMLAtom& value) const;
  // The data of the element's only child when that child is a text node
  // (not a CDATA section); not present when the element has no child,
  // several, or another kind.
  TXMLText OnlyText() const;
  // Whether the element's name is Name.
  bool NameEquals(const TXMLAtom& name) const;
  // The first child element and the next sibling element, whatever their
  // names: a walk along a long list of children that reads no name, for a
  // reader that hands the elements found to others to look at.
  TXMLElementView FirstChildElement() const;
  TXMLElementView NextSiblingElement() const;
  // As TXMLNode::ChildElementsNamed: the child elements whose name is one
  // of Names, in document order, each with the position of its name; Found
  // is emptied first.
  void ChildElementsNamed(std::span<const TXMLAtom> names,
                          std::vector<std::pair<std::size_t, TXMLElementView>>& found) const;
  // As TXMLNode::FirstChildElements: for each V of Values, the first child
  // element named Name whose attribute Attribute (the first of that name)
  // is V, into Found, which has a place for each (else EXMLDOMError).
  void FirstChildElements(const TXMLAtom& name, const TXMLAtom& attribute, std::span<const TXMLAtom> values,
                          std::span<TXMLElementView> found) const;
  // As TXMLNode::AppendDirectText: the data of the element's text children
  // appended to Out; whether it holds a line feed or a carriage return.
  // Unlike a handle, a view reads no count shared with other readers, so
  // threads may read one document through views at once.
  bool AppendDirectText(String& out) const;
  // The same texts appended to Out as the UTF-8 the document holds them in.
  void AppendDirectUtf8(std::string& out) const;
  // Asks for the memory of the element some time ahead of reading it, so
  // that it is in the cache by then: its node and those that follow it,
  // where a parsed document has its descendants, and the loaded text from
  // its name on, where a parsed document has their names and values. Only
  // a request, which changes nothing: of the memory asked for, it reads the
  // node's pointer to its name alone.
  void Prefetch() const;
  // A handle to the element, for what a view does not tell; none for none.
  TXMLElement Element() const;

 private:
  TXMLElementView(detail::TDocumentData* doc, pugi::xml_node_struct* node) : doc_(doc), node_(node) {}
  // The first element from Node on along its siblings, Node included.
  TXMLElementView ElementFrom(pugi::xml_node_struct* node) const;

  detail::TDocumentData* doc_ = nullptr;
  pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace xml
