// Views of elements: walks over a node's attributes and children that read
// pugixml's nodes in place (see xmlraw.h). The tests hold every walk here
// against the same walk through the handles on a table of documents.
#include "platform/xml/xmlview.h"

#include <algorithm>
#include <cstdint>

#include "platform/xml/xmldom_internal.h"
#include "platform/xml/xmlraw.h"

namespace xml {

namespace {

// How far ahead of a node a walk along siblings asks for memory, and how
// many cache lines of it each step: about what an element with a handful of
// children and their texts takes, so that a walk over such elements asks
// for their memory about once.
constexpr std::size_t kPrefetchDistance = 8192;
constexpr std::size_t kPrefetchLines = 16;
// How many cache lines of its text an element asked for ahead of reading
// it asks for: those of its start tag and the texts soon after it.
constexpr std::size_t kPrefetchTextLines = 8;

using detail::Kind;
using detail::Text;
using detail::TRawAttribute;
using detail::TRawNode;

TRawNode* Raw(pugi::xml_node_struct* node) {
  return detail::RawNode(node);
}
pugi::xml_node_struct* Node(TRawNode* node) {
  return detail::NodeOf(node);
}

TXMLText TextOf(const detail::TDocumentData& data, const char* utf8) {
  utf8 = Text(utf8);
  const bool readPast = data.InLoadedText(utf8);
  return TXMLText({utf8, readPast ? rtl::Utf8LengthReadPast(utf8) : std::char_traits<char>::length(utf8)}, readPast);
}

const TRawAttribute* FindAttribute(const detail::TDocumentData& data, const TRawNode* node, const TXMLAtom& name) {
  for (const TRawAttribute* attr = node->firstAttribute; attr; attr = attr->next)
    if (detail::Same(data, Text(attr->name), name)) return attr;
  return nullptr;
}

bool IsElementNamed(const detail::TDocumentData& data, const TRawNode* node, const TXMLAtom& name) {
  return Kind(node) == pugi::node_element && detail::Same(data, Text(node->name), name);
}

}  // namespace

TXMLElementView::TXMLElementView(const TXMLElement& element)
    : doc_(element ? &*element.doc_ : nullptr), node_(element.node_) {}

TXMLText TXMLElementView::Attribute(const TXMLAtom& name) const {
  if (!node_) return {};
  const TRawAttribute* attr = FindAttribute(*doc_, Raw(node_), name);
  return attr ? TextOf(*doc_, attr->value) : TXMLText();
}

bool TXMLElementView::AttributeEquals(const TXMLAtom& name, const TXMLAtom& value) const {
  if (!node_) return false;
  const TRawAttribute* attr = FindAttribute(*doc_, Raw(node_), name);
  return attr && detail::Same(*doc_, Text(attr->value), value);
}

TXMLText TXMLElementView::OnlyText() const {
  if (!node_) return {};
  const TRawNode* child = Raw(node_)->firstChild;
  if (!child || child->next || Kind(child) != pugi::node_pcdata) return {};
  return TextOf(*doc_, child->value);
}

bool TXMLElementView::NameEquals(const TXMLAtom& name) const {
  return node_ && detail::Same(*doc_, Text(Raw(node_)->name), name);
}

TXMLElementView TXMLElementView::FirstChildElement() const {
  return node_ ? ElementFrom(Node(Raw(node_)->firstChild)) : TXMLElementView();
}

TXMLElementView TXMLElementView::NextSiblingElement() const {
  if (!node_) return {};
  // The library lays a parsed document's nodes out one after another in
  // document order, so a sibling lies after its elder's descendants: a
  // walk along a long list of children asks for the memory some way ahead
  // of the node it is at, which then is in the cache when the walk comes to
  // it, instead of waiting for each node in turn. Asking for memory that
  // holds something else (or nothing) is harmless.
  const char* const ahead = reinterpret_cast<const char*>(node_) + kPrefetchDistance;
  for (std::size_t line = 0; line < kPrefetchLines; ++line) __builtin_prefetch(ahead + line * 64);
  return ElementFrom(Node(Raw(node_)->next));
}

TXMLElementView TXMLElementView::ElementFrom(pugi::xml_node_struct* node) const {
  const TRawNode* element = Raw(node);
  while (element && Kind(element) != pugi::node_element) element = element->next;
  return element ? TXMLElementView(doc_, Node(const_cast<TRawNode*>(element))) : TXMLElementView();
}

void TXMLElementView::ChildElementsNamed(std::span<const TXMLAtom> names,
                                         std::vector<std::pair<std::size_t, TXMLElementView>>& found) const {
  found.clear();
  if (!node_) return;
  for (TRawNode* child = Raw(node_)->firstChild; child; child = child->next) {
    if (Kind(child) != pugi::node_element) continue;
    const char* childName = Text(child->name);
    const auto name =
        std::find_if(names.begin(), names.end(), [&](const TXMLAtom& n) { return detail::Same(*doc_, childName, n); });
    if (name != names.end())
      found.emplace_back(static_cast<std::size_t>(name - names.begin()), TXMLElementView(doc_, Node(child)));
  }
}

void TXMLElementView::FirstChildElements(const TXMLAtom& name, const TXMLAtom& attribute,
                                         std::span<const TXMLAtom> values, std::span<TXMLElementView> found) const {
  if (found.size() != values.size()) detail::Fail(u"There must be a place for each element sought");
  std::fill(found.begin(), found.end(), TXMLElementView());
  if (!node_) return;
  std::size_t missing = values.size();
  for (TRawNode* child = Raw(node_)->firstChild; missing != 0 && child; child = child->next) {
    if (!IsElementNamed(*doc_, child, name)) continue;
    const TRawAttribute* attr = FindAttribute(*doc_, child, attribute);
    if (!attr) continue;
    const char* value = Text(attr->value);
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (found[k] || !detail::Same(*doc_, value, values[k])) continue;
      found[k] = TXMLElementView(doc_, Node(child));
      --missing;
    }
  }
}

bool TXMLElementView::AppendDirectText(String& out) const {
  if (!node_) return false;
  bool lineBreaks = false;
  for (const TRawNode* child = Raw(node_)->firstChild; child; child = child->next)
    if (Kind(child) == pugi::node_pcdata) lineBreaks |= detail::AppendValue(*doc_, Text(child->value), out);
  return lineBreaks;
}

void TXMLElementView::AppendDirectUtf8(std::string& out) const {
  if (!node_) return;
  for (const TRawNode* child = Raw(node_)->firstChild; child; child = child->next)
    if (Kind(child) == pugi::node_pcdata) out += Text(child->value);
}

void TXMLElementView::Prefetch() const {
  if (!node_) return;
  const char* const nodes = reinterpret_cast<const char*>(node_);
  for (std::size_t line = 0; line < kPrefetchLines; ++line) __builtin_prefetch(nodes + line * 64);
  if (const char* const text = Raw(node_)->name)
    for (std::size_t line = 0; line < kPrefetchTextLines; ++line) __builtin_prefetch(text + line * 64);
}

TXMLElement TXMLElementView::Element() const {
  if (!node_) return {};
  return TXMLElement(detail::TDocumentRef(doc_), node_);
}

}  // namespace xml
