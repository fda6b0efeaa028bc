// The XML DOM the system builds, reads and writes its documents with.
//
// A document and its nodes are handles: copying one copies the reference, and
// every node handle keeps its document alive, so a node never outlives the
// document it belongs to. A default-constructed handle is "none"; calling a
// member on none raises EXMLDOMError, as does every refused DOM operation.
// Members that change a node are const: they act on the node, not on the
// handle.
//
// Behaviour fixed for every document (the system never asks for anything else):
// - parsing is synchronous and never validates;
// - nothing is ever fetched: a DOCTYPE is kept with its identifiers, its
//   internal subset is kept as text, and entities declared in it are not
//   expanded (a reference to one stays in the text as written);
// - the text must be well-formed UTF-8 (after decoding) holding only
//   characters XML allows, with exactly one root element; text outside the
//   root element is ignored;
// - text nodes that hold only white space are dropped while parsing, except
//   inside an element where xml:space="preserve" is in force (up to an
//   element with xml:space="default"); line breaks in text and attributes
//   are normalised to LF, as XML requires;
// - the XML declaration, the DOCTYPE, comments and processing instructions
//   are kept;
// - input encodings: a UTF-8 or UTF-16 byte-order mark, else the declared
//   encoding when it is UTF-8, UTF-16, US-ASCII or ISO-8859-1 (Latin-1);
//   a document declaring any other encoding is refused with a parse error
//   saying so;
// - saving writes the tree exactly as built (no indentation is added) in the
//   encoding its declaration names (UTF-8, without a byte-order mark, when it
//   names none or another; UTF-16 is written little-endian with a byte-order
//   mark; in ISO-8859-1 a character outside it becomes "?"); each node at
//   document level is followed by CR LF.
//
// Nodes created by a document, cloned or imported stay unattached until they
// are inserted into the tree. RemoveChild destroys the child and its subtree,
// and loading replaces the whole content: handles to nodes destroyed that way
// must not be used again.
//
// Names, values and texts cross this interface as UTF-16 and are held as
// UTF-8 inside, converted only when they are read or written.
//
// A document and every handle into it are used by one thread at a time.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/system.h"
#include "platform/rtl/utf8readpast.h"

namespace pugi {
class xml_node;
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace xml {

using rtl::Integer;
using rtl::String;
using rtl::StringView;

// The DOM's node kinds, numbered as the DOM numbers them.
enum TDOMNodeType : Integer {
  NODE_ELEMENT = 1,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
};

using rtl::Exception;
RTL_DECLARE_EXCEPTION(EXMLDOMError, Exception);

namespace detail {
struct TDocumentData;
enum class TOutputEncoding;

// Whether XML 1.0 lets a document hold C, as a character or as a character
// reference alike.
constexpr bool IsAllowedChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}
// Text as UTF-8 for a value in the tree. A text holding a character that
// XML 1.0 cannot hold, not even as a reference (control characters but tab,
// line feed and carriage return, U+FFFE, U+FFFF, half of a surrogate pair),
// raises EXMLDOMError: stored, it would make a document no parser reads.
std::string XMLValue(StringView text);

// What a document's handles count their holds in. The count is a plain
// integer, not an atomic one: handles are copied at nearly every step
// through a tree, where an atomic count costs more than the step itself.
struct TDocumentHolds {
  TDocumentHolds() = default;
  TDocumentHolds(const TDocumentHolds&) = delete;
  TDocumentHolds& operator=(const TDocumentHolds&) = delete;
  virtual ~TDocumentHolds() = default;

  std::size_t count = 0;
};

// One hold on a document's data, which is destroyed with the last hold.
class TDocumentRef {
 public:
  TDocumentRef() = default;
  TDocumentRef(std::nullptr_t) {}
  explicit TDocumentRef(TDocumentHolds* data) : data_(data) { Hold(); }
  TDocumentRef(const TDocumentRef& other) : data_(other.data_) { Hold(); }
  TDocumentRef(TDocumentRef&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
  TDocumentRef& operator=(TDocumentRef other) noexcept {
    std::swap(data_, other.data_);
    return *this;
  }
  ~TDocumentRef() {
    if (data_ && --data_->count == 0) delete data_;
  }

  explicit operator bool() const { return data_ != nullptr; }
  friend bool operator==(const TDocumentRef& a, const TDocumentRef& b) { return a.data_ == b.data_; }
  // Defined where the data is known.
  TDocumentData* operator->() const;
  TDocumentData& operator*() const;

 private:
  void Hold() const {
    if (data_) ++data_->count;
  }

  TDocumentHolds* data_ = nullptr;
};
}  // namespace detail

class TXMLDocument;
class TXMLElement;
class TXMLElementView;
class TXMLNodeList;

// A name, or a value that serves as a key (the type of a property, say),
// sought in many nodes. It is held as the document holds its names and
// values, so that finding it compares bytes and converts nothing: a reader
// makes one once and seeks it as often as it needs. It finds exactly what
// its text finds.
class TXMLAtom {
 public:
  explicit TXMLAtom(StringView text);

  // Whether Utf8, a name or value as a document holds it, is this atom.
  bool Equals(const char* utf8) const {
    // Names are short and most of those compared differ in their first
    // byte: a loop in place costs less than a call.
    for (const char* atom = utf8_.c_str(); *utf8 == *atom; ++utf8, ++atom)
      if (*atom == '\0') return true;
    return false;
  }
  // The same for Utf8 that can be read rtl::kUtf8ReadPast bytes on, as a
  // name or value in a document's loaded text can: a short atom is compared
  // whole in one step.
  bool EqualsReadPast(const char* utf8) const {
    return utf8_.size() < sizeof(short_) ? rtl::EqualsShortReadPast(utf8, short_, utf8_.size()) : Equals(utf8);
  }
  // Whether a text starting with First may be this atom: most texts
  // compared differ in their first byte.
  bool MayStartWith(char first) const { return short_[0] == first; }

 private:
  // The text as UTF-8; for a text no document can hold, a byte that UTF-8
  // never holds, so that it equals nothing.
  std::string utf8_;
  // Its first bytes, then zeros.
  char short_[16] = {};
};

// One attribute of an element, for walking an element's attributes in order.
class TXMLAttribute {
 public:
  TXMLAttribute() = default;

  explicit operator bool() const { return attr_ != nullptr; }
  String Name() const;
  String Value() const;
  // The next attribute of the same element, or none.
  TXMLAttribute NextAttribute() const;

 private:
  friend class TXMLElement;
  TXMLAttribute(detail::TDocumentRef doc, pugi::xml_attribute_struct* attr);

  detail::TDocumentRef doc_;
  pugi::xml_attribute_struct* attr_ = nullptr;
};

class TXMLNode {
 public:
  TXMLNode() = default;
  TXMLNode(const TXMLNode&) = default;
  TXMLNode& operator=(const TXMLNode&) = default;
  // A handle moved from is none.
  TXMLNode(TXMLNode&& other) noexcept : doc_(std::move(other.doc_)), node_(std::exchange(other.node_, nullptr)) {}
  TXMLNode& operator=(TXMLNode&& other) noexcept {
    doc_ = std::move(other.doc_);
    node_ = std::exchange(other.node_, nullptr);
    return *this;
  }

  explicit operator bool() const { return node_ != nullptr; }
  // The same node of the same document.
  friend bool operator==(const TXMLNode& a, const TXMLNode& b) { return a.node_ == b.node_; }

  TDOMNodeType NodeType() const;
  // The tag of an element, the target of a processing instruction ("xml" for
  // the declaration), the root name of a DOCTYPE; "#text", "#cdata-section",
  // "#comment" and "#document" for the others.
  String NodeName() const;
  // Compares the node's name with Name exactly, without converting it.
  bool NameEquals(StringView name) const;
  // The data of a text, CDATA section, comment or processing instruction (of
  // the declaration: its pseudo-attributes as written); empty for elements,
  // documents and DOCTYPEs.
  String NodeValue() const;
  // Compares the node value with Value exactly, without converting it.
  bool ValueEquals(StringView value) const;
  // Sets the data of a text, CDATA section, comment or processing
  // instruction; raises EXMLDOMError for any other kind.
  void SetNodeValue(StringView value) const;
  // The node's text content: the data of every text and CDATA section inside
  // it, in document order; the node value for the other kinds.
  String Text() const;

  // The data of the node's direct text children joined, without CDATA
  // sections and deeper text; empty when it has none.
  String DirectText() const;
  // DirectText() appended to Out: a reader gathering many texts into one
  // string converts each straight into it. Answers whether the text holds a
  // line feed or a carriage return, which a reader that keeps other line
  // breaks than XML's looks for.
  bool AppendDirectText(String& out) const;

  TXMLNode ParentNode() const;
  TXMLNode FirstChild() const;
  TXMLNode LastChild() const;
  TXMLNode PreviousSibling() const&;
  TXMLNode NextSibling() const&;
  // On a handle that is about to be replaced, as in
  // `node = std::move(node).NextSibling()`, the sibling takes over the
  // handle's hold on the document instead of taking one of its own, which
  // saves the reference counting in loops over many nodes.
  TXMLNode PreviousSibling() &&;
  TXMLNode NextSibling() &&;
  bool HasChildNodes() const;
  // The first child element named Name, or none; with Attribute, the first
  // such element whose attribute Attribute (the first of that name) is
  // Value. Names and values compare exactly. One call walks the children,
  // far cheaper than walking them node by node.
  TXMLElement FirstChildElement(StringView name) const;
  TXMLElement FirstChildElement(const TXMLAtom& name) const;
  TXMLElement FirstChildElement(StringView name, StringView attribute, StringView value) const;
  // FirstChildElement(Name, Attribute, V) for each V of Values into Found,
  // in one walk over the children; Found has a place for each (else
  // EXMLDOMError).
  void FirstChildElements(StringView name, StringView attribute, std::initializer_list<StringView> values,
                          std::span<TXMLElement> found) const;
  void FirstChildElements(const TXMLAtom& name, const TXMLAtom& attribute, std::span<const TXMLAtom> values,
                          std::span<TXMLElement> found) const;
  // The next sibling element named Name, or none. With FirstChildElement it
  // walks over the children of one name touching each child once, where
  // ChildElements walks them all before the first is used: in a large
  // document that is the difference between one visit to each node and two.
  TXMLElement NextSiblingElement(StringView name) const;
  TXMLElement NextSiblingElement(const TXMLAtom& name) const;
  // The child elements named Name, in document order.
  std::vector<TXMLElement> ChildElements(StringView name) const;
  // The child elements whose name is one of Names, in document order, each
  // with the position of its name in Names: one walk where several kinds of
  // children are sought.
  std::vector<std::pair<std::size_t, TXMLElement>> ChildElementsNamed(std::initializer_list<StringView> names) const;
  // The same into Found, emptied first: a caller that looks at the children
  // of many elements keeps one list, and its memory, for them all.
  void ChildElementsNamed(std::initializer_list<StringView> names,
                          std::vector<std::pair<std::size_t, TXMLElement>>& found) const;
  void ChildElementsNamed(std::span<const TXMLAtom> names,
                          std::vector<std::pair<std::size_t, TXMLElement>>& found) const;
  // True when the node's only child is a text node whose data is Text.
  bool HoldsOnlyText(StringView text) const;
  // The children in order. Walking them forward, by index or as a range,
  // costs one step per child; prefer FirstChild/NextSibling in hot loops.
  TXMLNodeList ChildNodes() const;
  // The document the node belongs to; none for the document itself.
  TXMLDocument OwnerDocument() const;

  // The element behind this node, or none when it is not an element.
  TXMLElement AsElement() const;

  // Inserts NewChild as the last child and returns it. A child already in a
  // tree of the same document is moved; a node of another document, an
  // ancestor of this node or a document is refused (EXMLDOMError).
  TXMLNode AppendChild(const TXMLNode& newChild) const;
  // Appends a new text node holding Data as the last child and returns it:
  // AppendChild(OwnerDocument().CreateTextNode(Data)) in one step, which
  // costs far less where many texts are added. Only an element takes it.
  TXMLNode AppendText(StringView data) const;
  // Appends a copy of Node (of any document) as the last child and returns
  // it: AppendChild(OwnerDocument().ImportNode(Node, Deep)) in one step.
  TXMLNode AppendCopy(const TXMLNode& node, bool deep) const;
  // Inserts NewChild before RefChild, which must be a child of this node;
  // with RefChild none, as AppendChild.
  TXMLNode InsertBefore(const TXMLNode& newChild, const TXMLNode& refChild) const;
  // Removes and destroys OldChild, which must be a child of this node.
  void RemoveChild(const TXMLNode& oldChild) const;
  // A new unattached copy in the same document: with Deep the whole subtree,
  // otherwise the node alone (an element with its attributes).
  TXMLNode CloneNode(bool deep) const;
  // Appends to Out the node with its subtree as the document's Save writes
  // it there (in the document's encoding, without a byte-order mark), so that
  // a large document can be written a piece at a time.
  void AppendSavedTo(std::string& out) const;

 protected:
  TXMLNode(detail::TDocumentRef doc, pugi::xml_node_struct* node);
  // The node; raises EXMLDOMError for none.
  pugi::xml_node Checked() const;
  TXMLNode Wrap(pugi::xml_node node) const;
  // The handle of Element, or none.
  TXMLElement MakeElement(pugi::xml_node element) const;
  // A handle at Node that takes over this one's hold on the document,
  // leaving this handle none; none (and this handle as it was) for none.
  TXMLNode MoveTo(pugi::xml_node node);
  // The siblings as the navigation shows them: none for an unattached node
  // and none for the hidden holder of unattached nodes.
  pugi::xml_node Previous() const;
  pugi::xml_node Next() const;
  void CheckInsert(const TXMLNode& newChild) const;

  detail::TDocumentRef doc_;
  pugi::xml_node_struct* node_ = nullptr;

  friend class TXMLDocument;
  friend class TXMLElementView;
  friend class TXMLNodeList;
  friend struct detail::TDocumentData;
};

class TXMLElement : public TXMLNode {
 public:
  TXMLElement() = default;

  // The element's tag.
  String TagName() const { return NodeName(); }
  // The value, or the empty string when the element has no such attribute.
  // Names are plain text: "xml:lang" is an attribute like any other.
  String GetAttribute(StringView name) const;
  // GetAttribute(Name) appended to Out.
  void AppendAttribute(StringView name, String& out) const;
  void AppendAttribute(const TXMLAtom& name, String& out) const;
  bool HasAttribute(StringView name) const;
  // True when the attribute exists and its value is Value, without
  // converting it.
  bool AttributeEquals(StringView name, StringView value) const;
  bool AttributeEquals(const TXMLAtom& name, StringView value) const;
  bool AttributeEquals(const TXMLAtom& name, const TXMLAtom& value) const;
  // An existing attribute keeps its place; a new one is appended.
  void SetAttribute(StringView name, StringView value) const;
  // Nothing when there is no such attribute.
  void RemoveAttribute(StringView name) const;
  TXMLAttribute FirstAttribute() const;
  Integer AttributeCount() const;
  // Replaces the children by one text node holding Text; an element that
  // holds only such a text node already is left as it is.
  void SetText(StringView text) const;

 private:
  friend class TXMLNode;
  friend class TXMLDocument;
  friend class TXMLElementView;
  TXMLElement(detail::TDocumentRef doc, pugi::xml_node_struct* node) : TXMLNode(std::move(doc), node) {}
};

// The children of a node as a list. Item remembers where it last stopped, so
// walking the list by ascending index is linear overall.
class TXMLNodeList {
 public:
  Integer Length() const;
  // The child at Index (0-based), or none when Index is out of range.
  TXMLNode Item(Integer index) const;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TXMLNode;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TXMLNode;

    iterator() = default;
    explicit iterator(TXMLNode node) : node_(std::move(node)) {}
    TXMLNode operator*() const { return node_; }
    iterator& operator++() {
      node_ = std::move(node_).NextSibling();
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.node_ == b.node_; }

   private:
    TXMLNode node_;
  };
  iterator begin() const { return iterator(parent_.FirstChild()); }
  iterator end() const { return iterator(); }

 private:
  friend class TXMLNode;
  explicit TXMLNodeList(TXMLNode parent) : parent_(std::move(parent)) {}

  TXMLNode parent_;
  mutable TXMLNode cursor_;
  mutable Integer cursorIndex_ = -1;
};

// Where and why the last load failed.
struct TXMLParseError {
  // 0 after a successful load.
  Integer ErrorCode = 0;
  String Reason;
  // 1-based line and column of the failure; the column counts characters.
  Integer Line = 0;
  Integer LinePos = 0;
  // Offset of the failure in the parsed text.
  rtl::Int64 FilePos = 0;
};

class TXMLDocument : public TXMLNode {
 public:
  // None.
  TXMLDocument() = default;
  // A new empty document.
  static TXMLDocument Create();

  // The root element, or none.
  TXMLElement DocumentElement() const;

  TXMLElement CreateElement(StringView tagName) const;
  TXMLNode CreateTextNode(StringView data) const;
  // Target "xml" (letter case ignored) makes the XML declaration, whose Data
  // holds its pseudo-attributes ('version="1.0" encoding="UTF-8"').
  TXMLNode CreateProcessingInstruction(StringView target, StringView data) const;
  // An unattached copy of a node of any document, owned by this document.
  TXMLNode ImportNode(const TXMLNode& node, bool deep) const;

  // Replace the content with the parsed document: from Stream's position to
  // its end (the stream is only read), or from Text. On failure the document
  // is left empty, the result is false and ParseError says why. Text is
  // Unicode already, so the encoding its declaration names is not consulted.
  bool Load(rtl::TStream& stream) const;
  bool LoadXML(StringView text) const;
  const TXMLParseError& ParseError() const;

  // Writes the document in its declared encoding.
  void Save(rtl::TStream& stream) const;
  // Writes what Save would write after indented copies of the children of
  // Source (a node of any document) were appended to the root element,
  // without making the copies; a large document is written indented at a
  // fraction of the cost of building it indented. Nothing is appended when
  // Source has no children; else LineBreak, then for each child C (skipping
  // declarations and DOCTYPEs) IndentStep once per level (one for Source's
  // children), a copy of C, and LineBreak. The copy of an element that holds
  // exactly one text or CDATA section is the whole element; of any other
  // node the node alone (an element with its attributes) into which, when C
  // has children, they are appended the same way one level deeper and then
  // the indentation of C's own level. Indentation and line breaks are text.
  // Raises EXMLDOMError when the document has no root element.
  void SaveWithIndentedCopy(rtl::TStream& stream, const TXMLNode& source, StringView indentStep,
                            StringView lineBreak) const;
  // The document as text, as Save writes it but without any encoding step.
  String XML() const;

 private:
  explicit TXMLDocument(detail::TDocumentRef doc);
  friend class TXMLNode;

  // Leaves the document empty with Error; false.
  bool LoadFailed(const TXMLParseError& error) const;
  std::string Serialize(detail::TOutputEncoding encoding) const;
};

// Whether Utf8 is text a document may hold: well-formed UTF-8 of characters
// XML allows, as parsing checks it. A reader that takes a piece of a
// document apart itself checks the piece with it.
bool IsDocumentText(std::string_view utf8);

// Whether a reader folding white space (where xml:space="preserve" is not in
// force) would read Text back otherwise: a blank at either end, two blanks in
// a row, a tab or a line break.
bool NeedsSpaceKept(StringView text);

}  // namespace xml
