/*
 * Stores an attribute's end offset as its distance from the start, and moves it to a heap record
 * only where that distance does not fit. What follows from the element, such as child index and
 * level, is worked out at each call; the setters for it accept just the value that already holds
 * and throw on another. Shared markers treat their name and value the same way. The free functions
 * at the end look up, unquote and remove attributes, and turn text into a form a marker can carry
 * and back.
 */
#include "html/designer/markup/mldom.h"

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/webutils.h"

// The attributes' and markers' nodes, which hold no nodes and take their
// place from their element, and the helpers that read and write markers.
namespace markdesk {

namespace {

constexpr std::u16string_view kAttributeHoldsNoNodes = u"An attribute holds no nodes";
constexpr std::u16string_view kMarkerHasNoPlace = u"A marker has no place in the page";
constexpr std::u16string_view kAttributePlaceFollows = u"An attribute's place and hash follow its element and name";
constexpr std::u16string_view kSharedMarkerStays = u"A marker many elements share is not changed in place";

bool IsQuote(char16_t c) {
  return c == u'"' || c == u'\'';
}

}  // namespace

TAttributeNode::~TAttributeNode() {
  ForgetKeptEnd();
}

void TAttributeNode::ForgetKeptEnd() {
  // The side record holds this class's Integer only while the spare field reads kSpanKept; in any
  // other state it is left alone.
  if (Spare() != kSpanKept) return;
  std::unique_ptr<Integer> kept(static_cast<Integer*>(SideRecord()));
  SetSideRecord(nullptr);
  SetSpare(kSpanNone);
}

// The spare field has three readings: no end (-1), an end kept whole in the side record, or a
// distance to add to the start. Start 100 with distance 25 answers 125.
Integer TAttributeNode::Get_OffsetEnd() {
  const std::uint32_t span = Spare();
  if (span == kSpanNone) return -1;
  if (span == kSpanKept) return *static_cast<const Integer*>(SideRecord());
  return static_cast<Integer>(start_ + static_cast<std::int64_t>(span));
}

void TAttributeNode::Set_OffsetEnd(Integer Value) {
  // Widened before subtracting, since the difference of two Integers may not fit one.
  const std::int64_t span = std::int64_t{Value} - start_;
  // With start 100, an end of 125 is stored as 25, while 90 gives -10 and goes to the side record.
  // -1 is tested by itself because it means no end even where the start is -1 too and the distance
  // would be 0.
  if (Value == -1 || (span >= 0 && span < kSpanKept)) {
    ForgetKeptEnd();
    SetSpare(Value == -1 ? kSpanNone : static_cast<std::uint32_t>(span));
  } else if (Spare() == kSpanKept) {
    *static_cast<Integer*>(SideRecord()) = Value;
  } else {
    auto kept = std::make_unique<Integer>(Value);
    // The pointer is released only once the node holds it, and the spare field changes last, so
    // kSpanKept is not set before there is a record to read.
    SetSideRecord(kept.get());
    kept.release();
    SetSpare(kSpanKept);
  }
}

void TAttributeNode::Set_OffsetStart(Integer Value) {
  // The end must be read before the start changes, as it may be stored relative to it: moving the
  // start from 100 to 110 with the end at 125 has to store 15, or the end would drift to 135.
  const Integer end = Get_OffsetEnd();
  start_ = Value;
  Set_OffsetEnd(end);
}

void TAttributeNode::Reset() {
  TNamedNode::Reset();
  ForgetKeptEnd();
  start_ = -1;
  // ForgetKeptEnd returns early when no record was kept, so a distance stored in the field itself
  // is cleared here.
  SetSpare(kSpanNone);
  value_.Clear();
}

void TMarkerNode::Reset() {
  TNamedNode::Reset();
  value_.Assign({});
}

void TMarkerNode::Set_OffsetStart(Integer Value) {
  if (Value != -1) throw rtl::Exception(String(kMarkerHasNoPlace));
}

void TMarkerNode::Set_OffsetEnd(Integer Value) {
  if (Value != -1) throw rtl::Exception(String(kMarkerHasNoPlace));
}

Integer TAttributeBase::AddAttribute(IDOMNode* /*Node*/) {
  throw rtl::Exception(String(kAttributeHoldsNoNodes));
}

Integer TAttributeBase::AddChild(IDOMNode* /*Node*/) {
  throw rtl::Exception(String(kAttributeHoldsNoNodes));
}

Integer TAttributeBase::FindAttribute(StringView /*Name*/, ComPtr<IDOMNode>& Node) {
  // Cleared so that a caller reusing the pointer does not go on with the node of an earlier
  // search.
  Node = nullptr;
  return -1;
}

void TAttributeBase::Set_OpeningNode(IDOMNode* Value) {
  if (Value) throw rtl::Exception(String(kAttributeHoldsNoNodes));
}

Integer TAttributeBase::Get_Hash() {
  // The hash ignores letter case itself.
  return markup::Hash(Get_Name());
}

void TAttributeBase::Set_Hash(Integer Value) {
  if (Value != Get_Hash()) throw rtl::Exception(String(kAttributePlaceFollows));
}

Integer TAttributeBase::Get_ChildIndex() {
  // An element's attributes are a handful: the search costs less than the
  // room an index would take on every attribute of the page.
  const ComPtr<IDOMNode> element = Get_Parent();
  const TNodeList* attributes = element ? element->Get_Attributes() : nullptr;
  if (!attributes) return -1;
  for (Integer i = 0; i < attributes->Count(); ++i)
    if ((*attributes)[i].get() == this) return i;
  return -1;
}

// Changes nothing and only checks that the attribute already stands at Value. Code that renumbers
// must therefore alter the list first, as RemoveAttribute does, and then pass each attribute its
// new position.
void TAttributeBase::Set_ChildIndex(Integer Value) {
  const ComPtr<IDOMNode> element = Get_Parent();
  const TNodeList* attributes = element ? element->Get_Attributes() : nullptr;
  const bool there = attributes && Value >= 0 && Value < attributes->Count() && (*attributes)[Value].get() == this;
  if (!there) throw rtl::Exception(String(kAttributePlaceFollows));
}

Integer TAttributeBase::Get_Level() {
  const ComPtr<IDOMNode> element = Get_Parent();
  return element ? element->Get_Level() + 1 : 0;
}

void TAttributeBase::Set_Level(Integer Value) {
  if (Value != Get_Level()) throw rtl::Exception(String(kAttributePlaceFollows));
}

void TAttributeBase::Set_Row(Integer Value) {
  if (Value != -1) throw rtl::Exception(String(kAttributePlaceFollows));
}

void TAttributeBase::Set_Col(Integer Value) {
  if (Value != -1) throw rtl::Exception(String(kAttributePlaceFollows));
}

TSharedMarkerNode::TSharedMarkerNode(StringView Name, std::string_view Value) {
  // The kind first: it decides how the name is kept.
  Set_TagType(ttAttribute);
  Set_NodeType(ntAttribute);
  // The base's setter is named outright: this class's own Set_Name throws on any name other than
  // the current one.
  TNamedNode::Set_Name(Name);
  value_.Assign(Value);
}

void TSharedMarkerNode::Set_OffsetStart(Integer Value) {
  if (Value != -1) throw rtl::Exception(String(kMarkerHasNoPlace));
}

void TSharedMarkerNode::Set_OffsetEnd(Integer Value) {
  if (Value != -1) throw rtl::Exception(String(kMarkerHasNoPlace));
}

void TSharedMarkerNode::Set_Name(StringView Value) {
  if (Value != Get_Name()) throw rtl::Exception(String(kSharedMarkerStays));
}

void TSharedMarkerNode::Set_NodeValue(std::string_view Value) {
  if (Value != value_.View()) throw rtl::Exception(String(kSharedMarkerStays));
}

void TSharedMarkerNode::Reset() {
  throw rtl::Exception(String(kSharedMarkerStays));
}

// Each end is looked at separately, so the quotes need not match or come in pairs: "a loses its
// one quote. A text of a single character is kept, even if it is a quote.
String StripQuotes(StringView S) {
  if (S.size() < 2) return String(S);
  if (IsQuote(S.front())) S.remove_prefix(1);
  if (!S.empty() && IsQuote(S.back())) S.remove_suffix(1);
  return String(S);
}

std::string StripQuotes(std::string_view S) {
  if (S.size() < 2) return std::string(S);
  if (S.front() == '"' || S.front() == '\'') S.remove_prefix(1);
  if (!S.empty() && (S.back() == '"' || S.back() == '\'')) S.remove_suffix(1);
  return std::string(S);
}

// A null node, a missing attribute and an empty value all answer an empty string; use
// FindAttribute where they must be told apart.
String AttributeText(IDOMNode* Node, StringView Name) {
  ComPtr<IDOMNode> attribute;
  if (!Node || Node->FindAttribute(Name, attribute) < 0) return {};
  return StripQuotes(rtl::Utf8ToString(attribute->Get_NodeValue()));
}

// Node must not be null here, unlike in AttributeText. False means there was no such attribute and
// the list is unchanged.
bool RemoveAttribute(IDOMNode* Node, StringView Name) {
  ComPtr<IDOMNode> attribute;
  const Integer index = Node->FindAttribute(Name, attribute);
  if (index < 0) return false;
  TNodeList& list = *Node->Get_Attributes();
  list.Delete(index);
  // Starts at the gap: after deleting index 1 of 4, the former 2 and 3 are now at 1 and 2 and get
  // those numbers.
  for (Integer i = index; i < list.Count(); ++i) list[i]->Set_ChildIndex(i);
  return true;
}

bool StartsWithText(StringView Name, StringView Prefix) {
  return Name.size() >= Prefix.size() && rtl::SameText(Name.substr(0, Prefix.size()), Prefix);
}

String EncodeMarkerText(StringView Text) {
  // Most texts carried so are tag names of letters and digits, which the
  // encoding keeps as they are: they skip its conversion to UTF-8 and back.
  const auto kept = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  };
  // One other character, such as the colon in asp:Label, sends the whole text through the encoder.
  // An empty text passes as kept.
  if (std::all_of(Text.begin(), Text.end(), kept)) return String(Text);
  return rtl::HTTPEncode(Text);
}

// No value means the text is malformed, which differs from a text that decodes to an empty string.
// Only EConvertError is turned into that answer; other exceptions go on to the caller.
std::optional<String> DecodeMarkerText(StringView Encoded) {
  try {
    return rtl::HTTPDecode(Encoded);
  } catch (const rtl::EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace markdesk
