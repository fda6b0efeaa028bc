// The DOM nodes, elements, attributes and child lists over pugixml.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/rtl/utf16scan.h"
#include "platform/xml/xmldom_internal.h"
#include "platform/xml/xmlraw.h"

namespace xml {

using detail::Fail;
using detail::Pugi;

namespace {

// The words fill the %s of the messages raised by SetNodeValue, AppendText and CheckInsert. A
// declaration shares the wording of a processing instruction, just as NodeType gives both the same
// DOM kind.
const char16_t* KindName(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_element:
      return u"element";
    case pugi::node_pcdata:
      return u"text";
    case pugi::node_cdata:
      return u"CDATA section";
    case pugi::node_comment:
      return u"comment";
    case pugi::node_pi:
    case pugi::node_declaration:
      return u"processing instruction";
    case pugi::node_document:
      return u"document";
    case pugi::node_doctype:
      return u"document type";
    case pugi::node_null:
      break;
  }
  return u"none";
}

// Climbs the parent links from Node, so the cost is Node's depth and not the size of Ancestor's
// subtree. CheckInsert and AppendCopy use it to keep a node from ending up below itself.
bool IsAncestorOrSelf(pugi::xml_node ancestor, pugi::xml_node node) {
  // A node without children (a new one, say) can only be itself.
  if (!ancestor.first_child()) return ancestor == node;
  for (; node; node = node.parent())
    if (node == ancestor) return true;
  return false;
}

// Whether an element takes Node as a child.
bool IsElementContent(pugi::xml_node node) {
  // This must agree with what CheckInsert accepts below an element: AppendCopy skips CheckInsert
  // for the kinds answered true here, so a kind added to one belongs in the other.
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
      return true;
    case pugi::node_pi:
      return !detail::IsDeclaration(node);
    default:
      return false;
  }
}

// The lookups below take a name or value as text (StringView) or as an
// atom (TXMLAtom), both compared without converting (detail::Same).

// The first attribute Name of Element, or none.
template <class TName>
pugi::xml_attribute FindAttribute(const detail::TDocumentData& data, pugi::xml_node element, const TName& name) {
  const detail::TRawNode* raw = detail::RawNode(element);
  if (!raw) return {};
  for (detail::TRawAttribute* attr = raw->firstAttribute; attr; attr = attr->next)
    if (detail::Same(data, detail::Text(attr->name), name)) return detail::HandleOf(attr);
  return {};
}

// Whether the first attribute Name of Element is Value.
template <class TName, class TValue>
bool HasAttributeValue(const detail::TDocumentData& data, pugi::xml_node element, const TName& name,
                       const TValue& value) {
  const pugi::xml_attribute attr = FindAttribute(data, element, name);
  // An absent attribute reads as an empty string, so without the test of the handle a missing
  // attribute would pass for one whose value is empty.
  return detail::Raw(attr) && detail::Same(data, attr.value(), value);
}

// The first element named Name among From and the siblings after it, or
// none.
template <class TName>
pugi::xml_node ElementFrom(const detail::TDocumentData& data, pugi::xml_node from, const TName& name) {
  // From itself is tested first. To go on after a match, callers pass its next sibling; passing
  // the match again would find it again and never advance.
  for (detail::TRawNode* node = detail::RawNode(from); node; node = node->next)
    if (detail::Kind(node) == pugi::node_element && detail::Same(data, detail::Text(node->name), name))
      return detail::HandleOf(node);
  return {};
}

// TXMLNode::FirstChildElements below Node of Data; Make makes the handle of
// an element found.
template <class TName, class TValues, class TMake>
void FindFirstChildElements(const detail::TDocumentData& data, pugi::xml_node node, const TName& name,
                            const TName& attribute, const TValues& values, std::span<TXMLElement> found, TMake make) {
  // Raised before anything is written, so on a mismatch Found keeps what it held.
  if (found.size() != values.size()) Fail(u"There must be a place for each element sought");
  // An empty place doubles as the mark that its value is still being sought, so leftovers from an
  // earlier call have to be cleared first.
  std::fill(found.begin(), found.end(), TXMLElement());
  std::size_t missing = values.size();
  // The walk ends as soon as each value has its element, and with no values it visits no child at
  // all.
  for (pugi::xml_node child = ElementFrom(data, data.FirstChildOf(node), name); missing != 0 && detail::Raw(child);
       child = ElementFrom(data, child.next_sibling(), name)) {
    const pugi::xml_attribute attr = FindAttribute(data, child, attribute);
    if (!detail::Raw(attr)) continue;
    const char* value = attr.value();
    for (std::size_t k = 0; k < values.size(); ++k) {
      // A filled place is passed over, so the first matching child wins. The loop runs on after a
      // match because a value may be listed twice: for the values a, b, a, a child with a fills
      // places 0 and 2 and takes missing from 3 to 1, and a later child with b fills place 1 and
      // ends the walk.
      if (found[k] || !detail::Same(data, value, values.begin()[k])) continue;
      found[k] = make(child);
      --missing;
    }
  }
}

// TXMLNode::ChildElementsNamed below Node of Data; Make makes the handle of
// an element found.
template <class TNames, class TMake>
void FindChildElementsNamed(const detail::TDocumentData& data, pugi::xml_node node, const TNames& names,
                            std::vector<std::pair<std::size_t, TXMLElement>>& found, TMake make) {
  found.clear();
  for (detail::TRawNode* child = detail::RawNode(data.FirstChildOf(node)); child; child = child->next) {
    if (detail::Kind(child) != pugi::node_element) continue;
    const char* childName = detail::Text(child->name);
    // The first equal name decides, so a name listed twice is reported at its lower position. For
    // the names a, b and the children b, a, c, b the result holds the positions 1, 0, 1, and c is
    // left out.
    const auto name =
        std::find_if(names.begin(), names.end(), [&](const auto& n) { return detail::Same(data, childName, n); });
    if (name != names.end())
      found.emplace_back(static_cast<std::size_t>(name - names.begin()), make(detail::HandleOf(child)));
  }
}

// The data of every text and CDATA section below Node from First on, in
// document order; iterative, so that deep nesting cannot exhaust the stack.
std::string DescendantText(pugi::xml_node node, pugi::xml_node first) {
  // First is given separately so that a caller can start past the holder of unattached nodes in a
  // document. With First none the result is empty.
  std::string out;
  for (pugi::xml_node cur = first; cur;) {
    if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out += cur.value();
    if (cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur != node && !cur.next_sibling()) cur = cur.parent();
    // After a leaf, the climb stops at the nearest node that has a next sibling, or at Node, which
    // ends the walk. In <a>x<b>y</b>z</a> below a, the order is x, b, y, back up to b, then z,
    // back up to a, which gives "xyz".
    cur = cur == node ? pugi::xml_node() : cur.next_sibling();
  }
  return out;
}

}  // namespace

bool detail::AppendValue(const TDocumentData& data, const char* value, String& out) {
  // Only a value inside the loaded text may be read beyond its terminator, which the faster
  // conversion does. Any other value, such as one set after loading, takes the ordinary conversion
  // below. Both ways answer whether the value holds a line break.
  if (data.InLoadedText(value)) return rtl::AppendUtf8ReadPast(out, {value, rtl::Utf8LengthReadPast(value)});
  const std::string_view text = value;
  rtl::AppendUtf8(out, text);
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The whole text is checked before any of it is converted, so a caller that converts first and
// changes the tree afterwards leaves the tree untouched when the text is refused.
std::string detail::XMLValue(StringView text) {
  // One pass, eight units at a time over the characters of the basic plane
  // up to the surrogates, which is all most texts hold.
  for (std::size_t i = rtl::FindUnitOutside(text, 0x20, 0xD7FF); i < text.size();
       i = rtl::FindUnitOutside(text, 0x20, 0xD7FF, i + 1)) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      // A high unit directly followed by a low one is a character from U+10000 to U+10FFFF, all of
      // which XML allows. For the units 0061 D83D DE00 0062 the search stops at i = 1, the pair
      // moves i to 2, and the search resumes at 3.
      if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      // Positions in both messages are 1-based and count UTF-16 units, so a character outside the
      // basic plane counts as two.
      throw EXMLDOMError(u"XML cannot hold an unpaired surrogate (at position %d of the text)", {Integer(i + 1)});
    }
    // Tab, line feed, carriage return and U+E000 to U+FFFD also stop the search but pass here. In
    // "ab" followed by U+0001 the third unit is refused, with position 3 in the message.
    if (!IsAllowedChar(c))
      throw EXMLDOMError(u"XML cannot hold the character U+%.4x (at position %d of the text)",
                         {Integer(c), Integer(i + 1)});
  }
  return rtl::StringToUtf8(text);
}

// --- TXMLAtom ---

TXMLAtom::TXMLAtom(StringView text) {
  // A text no document can hold is no name or value of one.
  try {
    // Seeking an impossible text is an ordinary miss and not an error, so the exception goes no
    // further than this constructor.
    utf8_ = detail::XMLValue(text);
  } catch (const EXMLDOMError&) {
    utf8_ = "\xFF";
  }
  // A text of 16 bytes or more fills short_ and leaves no zero behind it. That is why
  // EqualsReadPast uses short_ only for shorter texts, while MayStartWith needs just its first
  // byte, which is zero for an empty atom.
  utf8_.copy(short_, std::min(utf8_.size(), sizeof(short_)));
}

// --- TXMLAttribute ---

TXMLAttribute::TXMLAttribute(detail::TDocumentRef doc, pugi::xml_attribute_struct* attr)
    : doc_(std::move(doc)), attr_(attr) {}

String TXMLAttribute::Name() const {
  if (!attr_) Fail(u"The attribute is none");
  return rtl::Utf8ToString(pugi::xml_attribute(attr_).name());
}

String TXMLAttribute::Value() const {
  if (!attr_) Fail(u"The attribute is none");
  return rtl::Utf8ToString(pugi::xml_attribute(attr_).value());
}

TXMLAttribute TXMLAttribute::NextAttribute() const {
  if (!attr_) Fail(u"The attribute is none");
  // After the last attribute the result tests as none but still holds the document, unlike a
  // TXMLNode that is none, whose constructor drops the hold.
  return TXMLAttribute(doc_, pugi::xml_attribute(attr_).next_attribute().internal_object());
}

// --- TXMLNode ---

TXMLNode::TXMLNode(detail::TDocumentRef doc, pugi::xml_node_struct* node)
    : doc_(node ? std::move(doc) : nullptr), node_(node) {}

// The constructor and the moves keep node_ and doc_ none together, so once this check has passed,
// doc_ can be used as well.
pugi::xml_node TXMLNode::Checked() const {
  if (!node_) Fail(u"The node is none");
  return Pugi(node_);
}

// The new handle takes a hold of its own on the document, where MoveTo hands over the existing
// one.
TXMLNode TXMLNode::Wrap(pugi::xml_node node) const {
  return detail::Raw(node) ? TXMLNode(doc_, detail::Raw(node)) : TXMLNode();
}

TDOMNodeType TXMLNode::NodeType() const {
  // Declarations leave the switch together with processing instructions and get the return at the
  // end. A null node cannot reach it, since Checked() has raised by then.
  switch (detail::Kind(detail::RawNode(Checked()))) {
    case pugi::node_element:
      return NODE_ELEMENT;
    case pugi::node_pcdata:
      return NODE_TEXT;
    case pugi::node_cdata:
      return NODE_CDATA_SECTION;
    case pugi::node_comment:
      return NODE_COMMENT;
    case pugi::node_document:
      return NODE_DOCUMENT;
    case pugi::node_doctype:
      return NODE_DOCUMENT_TYPE;
    case pugi::node_pi:
    case pugi::node_declaration:
    case pugi::node_null:
      break;
  }
  return NODE_PROCESSING_INSTRUCTION;
}

String TXMLNode::NodeName() const {
  const pugi::xml_node node = Checked();
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pi:
      return rtl::Utf8ToString(node.name());
    case pugi::node_declaration:
      return u"xml";
    case pugi::node_pcdata:
      return u"#text";
    case pugi::node_cdata:
      return u"#cdata-section";
    case pugi::node_comment:
      return u"#comment";
    case pugi::node_document:
      return u"#document";
    case pugi::node_doctype: {
      // pugixml keeps the whole declaration; its first word is the root name.
      const std::string decl = node.value();
      // The name ends at white space or at the bracket of an internal subset: "note SYSTEM ..."
      // and "note[..." both give "note". When neither occurs, the whole value is the name.
      return rtl::Utf8ToString(std::string_view(decl).substr(0, decl.find_first_of(" \t\r\n[")));
    }
    case pugi::node_null:
      break;
  }
  return {};
}

bool TXMLNode::NameEquals(StringView name) const {
  const pugi::xml_node node = Checked();
  // Only these two kinds are compared by the name stored in the tree. The others have a fixed or
  // derived name, which NodeName() has to build first.
  if (node.type() == pugi::node_element || node.type() == pugi::node_pi) return doc_->SameText(node.name(), name);
  return NodeName() == name;
}

String TXMLNode::NodeValue() const {
  const pugi::xml_node node = Checked();
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
      return rtl::Utf8ToString(node.value());
    case pugi::node_declaration:
      return rtl::Utf8ToString(detail::DeclarationData(node));
    default:
      return {};
  }
}

bool TXMLNode::ValueEquals(StringView value) const {
  const pugi::xml_node node = Checked();
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
      return doc_->SameText(node.value(), value);
    default:
      // Elements, documents and DOCTYPEs have an empty value and so equal only the empty text. A
      // declaration is compared by the data NodeValue() puts together for it.
      return NodeValue() == value;
  }
}

void TXMLNode::SetNodeValue(StringView value) const {
  pugi::xml_node node = Checked();
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
      // The value is converted before the node is touched, so a refused text leaves the old value
      // in place.
      detail::SetStoredValue(node, detail::XMLValue(value));
      return;
    default:
      Fail(rtl::Format(u"The value of a %s node cannot be set", {KindName(node)}));
  }
}

String TXMLNode::Text() const {
  const pugi::xml_node node = Checked();
  if (node.type() != pugi::node_element && node.type() != pugi::node_document) return NodeValue();
  // Starting at FirstChildOf keeps the texts of unattached nodes out of a document's text.
  return rtl::Utf8ToString(DescendantText(node, doc_->FirstChildOf(node)));
}

String TXMLNode::DirectText() const {
  String text;
  AppendDirectText(text);
  return text;
}

bool TXMLNode::AppendDirectText(String& out) const {
  const pugi::xml_node node = Checked();
  bool lineBreaks = false;
  for (pugi::xml_node child = doc_->FirstChildOf(node); detail::Raw(child); child = child.next_sibling()) {
    // The operator |= evaluates its right side every time. A short-circuiting || would stop
    // appending texts after the first one with a line break. CDATA sections are children of
    // another type and are passed over.
    if (child.type() == pugi::node_pcdata) lineBreaks |= detail::AppendValue(*doc_, child.value(), out);
  }
  return lineBreaks;
}

TXMLNode TXMLNode::ParentNode() const {
  const pugi::xml_node node = Checked();
  // An unattached node does have a parent in pugixml, the hidden holder limbo, which must not show
  // through the DOM.
  return doc_->IsUnattached(node) ? TXMLNode() : Wrap(node.parent());
}

TXMLNode TXMLNode::FirstChild() const {
  const pugi::xml_node node = Checked();
  return Wrap(doc_->FirstChildOf(node));
}

TXMLNode TXMLNode::LastChild() const {
  const pugi::xml_node last = Checked().last_child();
  // When limbo is the last child, the document has no visible children. The holder therefore has
  // to stay ahead of the visible ones, which Next() relies on too, as it makes no test for limbo.
  return last == doc_->limbo ? TXMLNode() : Wrap(last);
}

pugi::xml_node TXMLNode::Previous() const {
  const pugi::xml_node node = Checked();
  // Unattached nodes are neighbours of one another inside the holder. Without this test,
  // navigation would lead from one of them to another that has nothing to do with it.
  if (doc_->IsUnattached(node)) return {};
  const pugi::xml_node previous = node.previous_sibling();
  return previous == doc_->limbo ? pugi::xml_node() : previous;
}

pugi::xml_node TXMLNode::Next() const {
  const pugi::xml_node node = Checked();
  return doc_->IsUnattached(node) ? pugi::xml_node() : node.next_sibling();
}

TXMLNode TXMLNode::PreviousSibling() const& {
  return Wrap(Previous());
}

TXMLNode TXMLNode::NextSibling() const& {
  return Wrap(Next());
}

TXMLNode TXMLNode::PreviousSibling() && {
  return MoveTo(Previous());
}

TXMLNode TXMLNode::NextSibling() && {
  return MoveTo(Next());
}

TXMLNode TXMLNode::MoveTo(pugi::xml_node node) {
  if (!detail::Raw(node)) return {};
  // The hold travels with the move, so the document's count does not change. Only node_ is then
  // set to the new place.
  TXMLNode moved = std::move(*this);
  moved.node_ = detail::Raw(node);
  return moved;
}

bool TXMLNode::HasChildNodes() const {
  return static_cast<bool>(FirstChild());
}

TXMLElement TXMLNode::MakeElement(pugi::xml_node element) const {
  // The kind of the node is not checked here: callers pass an element or none.
  return detail::Raw(element) ? TXMLElement(doc_, detail::Raw(element)) : TXMLElement();
}

TXMLElement TXMLNode::FirstChildElement(StringView name) const {
  const pugi::xml_node node = Checked();
  return MakeElement(ElementFrom(*doc_, doc_->FirstChildOf(node), name));
}

TXMLElement TXMLNode::FirstChildElement(const TXMLAtom& name) const {
  const pugi::xml_node node = Checked();
  return MakeElement(ElementFrom(*doc_, doc_->FirstChildOf(node), name));
}

TXMLElement TXMLNode::FirstChildElement(StringView name, StringView attribute, StringView value) const {
  const pugi::xml_node node = Checked();
  pugi::xml_node child = ElementFrom(*doc_, doc_->FirstChildOf(node), name);
  // A child with the right name but a missing or different attribute is passed over, and the
  // search resumes at its next sibling.
  while (detail::Raw(child) && !HasAttributeValue(*doc_, child, attribute, value))
    child = ElementFrom(*doc_, child.next_sibling(), name);
  return MakeElement(child);
}

void TXMLNode::FirstChildElements(StringView name, StringView attribute, std::initializer_list<StringView> values,
                                  std::span<TXMLElement> found) const {
  const pugi::xml_node node = Checked();
  // MakeElement is protected, so the free template receives it wrapped in a callable. The same
  // holds for the other calls that pass such a lambda.
  FindFirstChildElements(*doc_, node, name, attribute, values, found, [&](pugi::xml_node e) { return MakeElement(e); });
}

void TXMLNode::FirstChildElements(const TXMLAtom& name, const TXMLAtom& attribute, std::span<const TXMLAtom> values,
                                  std::span<TXMLElement> found) const {
  const pugi::xml_node node = Checked();
  FindFirstChildElements(*doc_, node, name, attribute, values, found, [&](pugi::xml_node e) { return MakeElement(e); });
}

TXMLElement TXMLNode::NextSiblingElement(StringView name) const {
  const pugi::xml_node next = Next();
  return MakeElement(ElementFrom(*doc_, next, name));
}

TXMLElement TXMLNode::NextSiblingElement(const TXMLAtom& name) const {
  const pugi::xml_node next = Next();
  return MakeElement(ElementFrom(*doc_, next, name));
}

std::vector<TXMLElement> TXMLNode::ChildElements(StringView name) const {
  const pugi::xml_node node = Checked();
  std::vector<TXMLElement> found;
  for (pugi::xml_node child = ElementFrom(*doc_, doc_->FirstChildOf(node), name); detail::Raw(child);
       child = ElementFrom(*doc_, child.next_sibling(), name))
    found.push_back(MakeElement(child));
  return found;
}

std::vector<std::pair<std::size_t, TXMLElement>> TXMLNode::ChildElementsNamed(
    std::initializer_list<StringView> names) const {
  std::vector<std::pair<std::size_t, TXMLElement>> found;
  // The search empties the list before filling it, but clear() keeps the capacity, so this
  // reservation still serves.
  found.reserve(8);
  ChildElementsNamed(names, found);
  return found;
}

void TXMLNode::ChildElementsNamed(std::initializer_list<StringView> names,
                                  std::vector<std::pair<std::size_t, TXMLElement>>& found) const {
  const pugi::xml_node node = Checked();
  FindChildElementsNamed(*doc_, node, names, found, [&](pugi::xml_node e) { return MakeElement(e); });
}

void TXMLNode::ChildElementsNamed(std::span<const TXMLAtom> names,
                                  std::vector<std::pair<std::size_t, TXMLElement>>& found) const {
  const pugi::xml_node node = Checked();
  FindChildElementsNamed(*doc_, node, names, found, [&](pugi::xml_node e) { return MakeElement(e); });
}

bool TXMLNode::HoldsOnlyText(StringView text) const {
  const pugi::xml_node node = Checked();
  const detail::TRawNode* first = detail::RawNode(doc_->FirstChildOf(node));
  // An element without children answers false even for an empty Text, because it has no text node
  // at all. SetText(u"") therefore gives such an element an empty text node.
  return first && detail::Kind(first) == pugi::node_pcdata && !first->next &&
         doc_->SameText(detail::Text(first->value), text);
}

TXMLNodeList TXMLNode::ChildNodes() const {
  // Raises for none right here instead of later, when the list is first used.
  Checked();
  return TXMLNodeList(*this);
}

TXMLDocument TXMLNode::OwnerDocument() const {
  return Checked().type() == pugi::node_document ? TXMLDocument() : TXMLDocument(doc_);
}

TXMLElement TXMLNode::AsElement() const {
  // Unlike most members, this one may be called on none and then answers none, so it can be
  // chained onto a lookup that found nothing.
  if (!node_ || Pugi(node_).type() != pugi::node_element) return {};
  return TXMLElement(doc_, node_);
}

void TXMLNode::CheckInsert(const TXMLNode& newChild) const {
  const pugi::xml_node parent = Checked();
  const pugi::xml_node child = newChild.Checked();
  // pugixml moves nodes only within one tree. A node of another document has to come in through
  // ImportNode or AppendCopy.
  if (newChild.doc_ != doc_) Fail(u"The node belongs to another document");
  if (IsAncestorOrSelf(child, parent)) Fail(u"A node cannot be inserted below itself");
  const bool allowed = [&] {
    switch (parent.type()) {
      case pugi::node_element:
        return child.type() != pugi::node_document && child.type() != pugi::node_doctype &&
               !detail::IsDeclaration(child);
      case pugi::node_document:
        // Text, CDATA sections and DOCTYPEs are refused at document level.
        return child.type() == pugi::node_element || child.type() == pugi::node_comment ||
               child.type() == pugi::node_pi || child.type() == pugi::node_declaration;
      default:
        return false;
    }
  }();
  if (!allowed) Fail(rtl::Format(u"A %s node cannot be a child of a %s node", {KindName(child), KindName(parent)}));
  if (parent.type() == pugi::node_document && child.type() == pugi::node_element) {
    const TXMLElement root = TXMLDocument(doc_).DocumentElement();
    // The present root itself is let through, so it can be moved among the comments and processing
    // instructions around it.
    if (root && root != newChild) Fail(u"Only one top level element is allowed in a document");
  }
}

TXMLNode TXMLNode::AppendChild(const TXMLNode& newChild) const {
  CheckInsert(newChild);
  // The node is moved and not copied, whether it was unattached or elsewhere in the tree, so
  // NewChild and other handles to it or below it stay valid.
  if (!Checked().append_move(Pugi(newChild.node_))) Fail(u"The node cannot be inserted here");
  return newChild;
}

TXMLNode TXMLNode::AppendText(StringView data) const {
  pugi::xml_node node = Checked();
  if (node.type() != pugi::node_element)
    Fail(rtl::Format(u"A text node cannot be a child of a %s node", {KindName(node)}));
  // Converted before the node is added, so a refused text does not leave an empty text node
  // behind. A new node needs none of CheckInsert's other tests, as it has no subtree and is made
  // in this document.
  const std::string stored = detail::XMLValue(data);
  pugi::xml_node text = node.append_child(pugi::node_pcdata);
  detail::SetStoredValue(text, stored);
  return Wrap(text);
}

TXMLNode TXMLNode::AppendCopy(const TXMLNode& node, bool deep) const {
  pugi::xml_node parent = Checked();
  const pugi::xml_node source = node.Checked();
  // Copied in place where that is sure to give what importing and appending
  // gives: into an element, of the kinds an element takes, and never of a
  // subtree into itself.
  const bool direct = parent.type() == pugi::node_element && IsElementContent(source) &&
                      (node.doc_ != doc_ || !IsAncestorOrSelf(source, parent));
  // The copy made by ImportNode is complete before the insertion changes the tree, so even an
  // element copied below its own descendant comes out finite. AppendChild then raises for kinds
  // the parent does not take.
  if (!direct) return AppendChild(TXMLDocument(doc_).ImportNode(node, deep));
  // append_copy takes the whole subtree. That also suits a shallow copy of text, CDATA sections,
  // comments and processing instructions, which have no children; only a shallow copy of an
  // element is put together by hand below.
  if (deep || source.type() != pugi::node_element) return Wrap(parent.append_copy(source));
  pugi::xml_node element = parent.append_child(pugi::node_element);
  element.set_name(source.name());
  for (pugi::xml_attribute attr = source.first_attribute(); attr; attr = attr.next_attribute())
    element.append_copy(attr);
  return Wrap(element);
}

TXMLNode TXMLNode::InsertBefore(const TXMLNode& newChild, const TXMLNode& refChild) const {
  if (!refChild) return AppendChild(newChild);
  CheckInsert(newChild);
  const pugi::xml_node ref = refChild.Checked();
  // CheckInsert has already raised if this node is none, so node_ can be used directly here.
  if (refChild.doc_ != doc_ || ref.parent() != Pugi(node_)) Fail(u"The reference node is not a child of this node");
  // Putting a node before itself changes nothing, but pugixml refuses such a move, which would
  // turn into an error below.
  if (newChild == refChild) return newChild;
  if (!Checked().insert_move_before(Pugi(newChild.node_), ref)) Fail(u"The node cannot be inserted here");
  return newChild;
}

void TXMLNode::RemoveChild(const TXMLNode& oldChild) const {
  pugi::xml_node node = Checked();
  const pugi::xml_node child = oldChild.Checked();
  if (oldChild.doc_ != doc_ || child.parent() != node) Fail(u"The node to remove is not a child of this node");
  // OldChild and other handles into the subtree still test as present afterwards, although their
  // nodes are gone. The caller has to drop them.
  node.remove_child(child);
}

TXMLNode TXMLNode::CloneNode(bool deep) const {
  // Has to come first: for none, doc_ is empty and there would be no document to import into.
  Checked();
  return TXMLDocument(doc_).ImportNode(*this, deep);
}

// --- TXMLElement ---

String TXMLElement::GetAttribute(StringView name) const {
  // With no such attribute pugixml hands back an empty string, so the result does not tell a
  // missing attribute from an empty one. HasAttribute does.
  return rtl::Utf8ToString(FindAttribute(*doc_, Checked(), name).value());
}

void TXMLElement::AppendAttribute(StringView name, String& out) const {
  detail::AppendValue(*doc_, FindAttribute(*doc_, Checked(), name).value(), out);
}

void TXMLElement::AppendAttribute(const TXMLAtom& name, String& out) const {
  detail::AppendValue(*doc_, FindAttribute(*doc_, Checked(), name).value(), out);
}

bool TXMLElement::HasAttribute(StringView name) const {
  return static_cast<bool>(FindAttribute(*doc_, Checked(), name));
}

bool TXMLElement::AttributeEquals(StringView name, StringView value) const {
  return HasAttributeValue(*doc_, Checked(), name, value);
}

bool TXMLElement::AttributeEquals(const TXMLAtom& name, StringView value) const {
  return HasAttributeValue(*doc_, Checked(), name, value);
}

bool TXMLElement::AttributeEquals(const TXMLAtom& name, const TXMLAtom& value) const {
  return HasAttributeValue(*doc_, Checked(), name, value);
}

void TXMLElement::SetAttribute(StringView name, StringView value) const {
  pugi::xml_node node = Checked();
  pugi::xml_attribute attr = FindAttribute(*doc_, node, name);
  // An equal value ends the call before anything is checked or converted, which makes repeated
  // writes of the same value cheap.
  if (attr && doc_->SameText(attr.value(), value)) return;
  // Checked before the attribute is added: a refused value changes nothing.
  const std::string stored = detail::XMLValue(value);
  if (!attr) {
    // Only a new name needs checking, since a name found in the tree is already in use there. It
    // is checked before the attribute is appended, so a refused name adds nothing.
    detail::CheckName(name);
    attr = node.append_attribute(rtl::StringToUtf8(name).c_str());
  }
  detail::SetStoredValue(attr, stored);
}

void TXMLElement::RemoveAttribute(StringView name) const {
  pugi::xml_node node = Checked();
  if (const pugi::xml_attribute attr = FindAttribute(*doc_, node, name)) node.remove_attribute(attr);
}

TXMLAttribute TXMLElement::FirstAttribute() const {
  return TXMLAttribute(doc_, Checked().first_attribute().internal_object());
}

Integer TXMLElement::AttributeCount() const {
  Integer count = 0;
  // The attributes are counted afresh at each call, so a loop should not ask for the count at
  // every step.
  for (pugi::xml_attribute attr = Checked().first_attribute(); attr; attr = attr.next_attribute()) ++count;
  return count;
}

void TXMLElement::SetText(StringView text) const {
  // Besides saving work, this keeps handles to the present text node valid when the text does not
  // change.
  if (HoldsOnlyText(text)) return;
  pugi::xml_node node = Checked();
  // Converted before the children are removed, so a refused text leaves the element as it was.
  // After that, handles to the old children must no longer be used.
  const std::string stored = detail::XMLValue(text);
  while (const pugi::xml_node child = node.first_child()) node.remove_child(child);
  detail::SetStoredValue(node.append_child(pugi::node_pcdata), stored);
}

// --- TXMLNodeList ---

Integer TXMLNodeList::Length() const {
  // Walks all the children at each call and does not touch the cursor of Item. Loops should fetch
  // the length once, or walk until Item answers none.
  Integer count = 0;
  for (TXMLNode child = parent_.FirstChild(); child; child = std::move(child).NextSibling()) ++count;
  return count;
}

TXMLNode TXMLNodeList::Item(Integer index) const {
  if (index < 0) return {};
  // The walk restarts at the first child when going backwards, or when the cursor is none because
  // it was never set or ran off the end. After Item(5), Item(6) takes one step, while Item(2)
  // starts over and takes two.
  if (!cursor_ || index < cursorIndex_) {
    cursor_ = parent_.FirstChild();
    cursorIndex_ = 0;
  }
  // With three children, Item(3) steps past the last one, leaves the cursor none and returns none.
  // The cursor does not follow changes to the tree, so take a new list after inserting or removing
  // children.
  while (cursor_ && cursorIndex_ < index) {
    cursor_ = std::move(cursor_).NextSibling();
    ++cursorIndex_;
  }
  return cursor_;
}

}  // namespace xml
