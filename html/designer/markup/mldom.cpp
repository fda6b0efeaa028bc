#include "html/designer/markup/mldom.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/rtl/webutils.h"

namespace markdesk {

namespace {

constexpr std::u16string_view kRootName = u"DOCUMENT";
constexpr std::u16string_view kNodeMustNotBeEmpty = u"节点不能为空";

// The builder's markers whose values repeat from element to element (a
// tag's spelling, a flag, an indentation, a tag's layout): the names a
// shared node is made for. A clone's number is each element's own.
constexpr std::u16string_view kSharedMarkerNames[] = {
    u"quor_wsp",          u"quor_tagcase",       u"quor_attrinfo",     u"quor_closetagfmt",
    u"quor_closetagcase", u"quor_closetagwsp",   u"quor_singleline",   u"quor_preservetbody",
    u"quor_nowrap",       u"quor_crlf",          u"quor_crref",        u"quor_dirattr",
    u"quor_encodedname42"};
// Longer values are rarely the same twice; and a document shares at most so
// many markers, so that a page whose markers all differ keeps each on its
// own node and the table stays small.
constexpr std::size_t kSharedValueMost = 128;
constexpr std::size_t kSharedMarkersMost = 4096;

// Asked for every marker and every attribute without a place: the prefix
// they all share turns most names away before the list is looked at.
bool IsSharedMarkerName(StringView Name) {
  if (Name.size() < 8 || (Name[0] != u'q' && Name[0] != u'Q')) return false;
  for (StringView known : kSharedMarkerNames)
    if (SameName(Name, known)) return true;
  return false;
}

// A value as UTF-8. Most values (the markers', ids, class names) are a few
// ASCII characters: narrowed here, they cost no conversion's setup and no
// string of their own.
class TUtf8Value {
 public:
  explicit TUtf8Value(StringView Value) {
    if (Value.size() <= sizeof ascii_ &&
        std::all_of(Value.begin(), Value.end(), [](char16_t c) { return c < 0x80; })) {
      std::copy(Value.begin(), Value.end(), ascii_);
      view_ = std::string_view(ascii_, Value.size());
    } else {
      converted_ = rtl::StringToUtf8(Value);
      view_ = converted_;
    }
  }
  TUtf8Value(const TUtf8Value&) = delete;
  TUtf8Value& operator=(const TUtf8Value&) = delete;
  std::string_view View() const { return view_; }

 private:
  char ascii_[32];
  std::string converted_;
  std::string_view view_;
};

// The length in the system's strings of well-formed UTF-8: a character
// past U+FFFF takes two units.
std::size_t Utf16Units(std::string_view Utf8) {
  std::size_t units = 0;
  for (const char c : Utf8) {
    const auto byte = static_cast<unsigned char>(c);
    units += (rtl::IsUtf8Continuation(byte) ? 0 : 1) + (byte >= 0xF0 ? 1 : 0);
  }
  return units;
}

// Whether a node of Kind is named by its content (a text, a comment) rather
// than by a tag's or an attribute's name.
bool IsContent(TTagType Kind) {
  return Kind != ttOpenTag && Kind != ttSingleTag && Kind != ttCloseTag && Kind != ttAttribute;
}

// A node's side record, where the node is.
TNodeSide* MadeSide(const void* Node, bool InArena) {
  void* room = InArena ? TNodeArena::Of(Node).Allocate(sizeof(TNodeSide)) : ::operator new(sizeof(TNodeSide));
  return new (room) TNodeSide(InArena);
}

void DropSide(TNodeSide* Side, bool InArena) noexcept {
  Side->~TNodeSide();
  if (InArena) {
    TNodeArena::Free(Side, sizeof(TNodeSide));
  } else {
    ::operator delete(Side);
  }
}

// The side records of nodes of no arena (made alone, as tests make them).
struct TLooseSides {
  std::mutex Mutex;
  std::unordered_map<const void*, void*> Records;
};

TLooseSides& LooseSides() {
  static TLooseSides sides;
  return sides;
}

}  // namespace

std::string_view TNodeBase::NameAsUtf8(std::string& Scratch) {
  Scratch = rtl::StringToUtf8(Get_Name());
  return Scratch;
}

void TNamedNode::Set_Name(StringView Value) {
  // Content is rarely the same twice; the names of tags and attributes are.
  name_.Assign(Value, !IsContent(Get_TagType()));
}

void TNamedNode::Reset() {
  TNodeBase::Reset();
  name_.Clear();
}

void* TNodeBase::SideRecord() const {
  if (!hasSide_) return nullptr;
  if (inArena_) return TNodeArena::Of(this).Side(this);
  TLooseSides& loose = LooseSides();
  const std::lock_guard lock(loose.Mutex);
  return loose.Records.at(this);
}

void TNodeBase::SetSideRecord(void* Record) {
  if (inArena_) {
    TNodeArena::Of(this).SetSide(this, Record);
  } else {
    TLooseSides& loose = LooseSides();
    const std::lock_guard lock(loose.Mutex);
    if (Record) {
      loose.Records[this] = Record;
    } else {
      loose.Records.erase(this);
    }
  }
  hasSide_ = Record != nullptr;
}

TNode::~TNode() {
  if (TNodeSide* side = SideIfMade()) {
    DropSide(side, InArena());
  } else if (IDOMNode* opening = OpeningInSlot()) {
    opening->Release();
  }
}

TNodeSide& TNode::Side() {
  if (TNodeSide* side = SideIfMade()) return *side;
  // The lists go where the node is.
  TNodeSide* made = MadeSide(this, InArena());
  if (IDOMNode* opening = OpeningInSlot()) {
    try {
      made->MadeRare().OpeningNode = ComPtr<IDOMNode>::Attach(opening);
    } catch (...) {
      DropSide(made, InArena());
      throw;
    }
  }
  slot_ = reinterpret_cast<std::uintptr_t>(made) | kListsBit;
  return *made;
}

ComPtr<IDOMNode> TNode::Get_OpeningNode() {
  if (const TNodeSide* side = SideIfMade()) return side->Rare ? side->Rare->OpeningNode : nullptr;
  return ComPtr<IDOMNode>(OpeningInSlot());
}

void TNode::Set_OpeningNode(IDOMNode* Value) {
  if (TNodeSide* side = SideIfMade()) {
    if (Value || side->Rare) side->MadeRare().OpeningNode = ComPtr<IDOMNode>(Value);
    return;
  }
  if (Value) Value->AddRef();
  IDOMNode* old = OpeningInSlot();
  slot_ = reinterpret_cast<std::uintptr_t>(Value);
  if (old) old->Release();
}

void TNode::Reset() {
  TPlacedNode::Reset();
  Set_OpeningNode(nullptr);
}

TElementNode::~TElementNode() {
  if (TNodeRare* rare = RareIfMade()) {
    SetSideRecord(nullptr);
    delete rare;
  }
}

TNodeRare& TElementNode::MadeRare() {
  if (TNodeRare* rare = RareIfMade()) return *rare;
  auto made = std::make_unique<TNodeRare>();
  SetSideRecord(made.get());
  return *made.release();
}

ComPtr<IDOMNode> TElementNode::Get_OpeningNode() {
  const TNodeRare* rare = RareIfMade();
  return rare ? rare->OpeningNode : nullptr;
}

void TElementNode::Set_OpeningNode(IDOMNode* Value) {
  if (Value || RareIfMade()) MadeRare().OpeningNode = ComPtr<IDOMNode>(Value);
}

void TElementNode::Reset() {
  TPlacedNode::Reset();
  Set_OpeningNode(nullptr);
}

template <class Self, class Base>
std::string TPlacedNode<Self, Base>::Get_NodeValue() {
  const TNodeRare* rare = Rare();
  return rare ? std::string(rare->Value.View()) : std::string();
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::Set_NodeValue(std::string_view Value) {
  if (Value.empty() && !Rare()) return;
  MakeRare().Value.Assign(Value);
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::Get_Hash() {
  const std::optional<Integer>* kept = KeptHash();
  return kept && *kept ? **kept : NamedHash();
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::Set_Hash(Integer Value) {
  if (Value == NamedHash()) {
    FollowName();
  } else {
    MakeRare().Hash = Value;
  }
}

template <class Self, class Base>
template <class Named>
void TPlacedNode<Self, Base>::Rename(StringView Value) {
  const std::optional<Integer>* kept = KeptHash();
  if ((kept && *kept) || this->Get_Name().empty()) {
    Named::Set_Name(Value);
    return;
  }
  const Integer named = NamedHash();
  Named::Set_Name(Value);
  if (NamedHash() != named) MakeRare().Hash = named;
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::Get_OffsetStart() {
  const std::uint32_t back = Spare() >> kBackShift;
  if (back == kBackNone) return -1;
  if (back == kBackKept) return Rare()->Start;
  return end_ - static_cast<Integer>(back);
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::Set_OffsetStart(Integer Value) {
  std::uint32_t back = kBackNone;
  if (Value != -1) {
    const std::int64_t distance = std::int64_t{end_} - Value;
    if (distance >= 0 && distance < kBackKept) {
      back = static_cast<std::uint32_t>(distance);
    } else {
      MakeRare().Start = Value;
      back = kBackKept;
    }
  }
  SetSpare((Spare() & kLevelFollows) | back << kBackShift);
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::SetEndWord(Integer Value) {
  const Integer start = TPlacedNode::Get_OffsetStart();
  end_ = Value;
  TPlacedNode::Set_OffsetStart(start);
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::ParentsNext() const {
  const IDOMNode* parent = ParentNode();
  return parent ? const_cast<IDOMNode*>(parent)->Get_Level() + 1 : 0;
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::Get_Level() {
  if constexpr (!Self::kLevelFromParent) {
    return Me().level_;
  } else {
    if ((Spare() & kLevelFollows) != 0) return ParentsNext();
    const TNodeRare* rare = Rare();
    return rare && rare->Level ? *rare->Level : -1;
  }
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::Set_Level(Integer Value) {
  if constexpr (!Self::kLevelFromParent) {
    Me().level_ = Value;
  } else {
    const bool follows = Value == ParentsNext();
    SetSpare(follows ? Spare() | kLevelFollows : Spare() & ~kLevelFollows);
    if (follows || Value == -1) {
      if (TNodeRare* rare = Rare()) rare->Level.reset();
    } else {
      MakeRare().Level = Value;
    }
  }
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::Set_OffsetEnd(Integer Value) {
  if (Value == Get_OffsetEnd()) return;
  // The line and column stay those of where the node was made.
  if (PlaceKind() == pkAtEnd || PlaceKind() == pkInEndWord) Pin();
  SetEndWord(Value);
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::PlaceAt(Integer Place) {
  if (Place < 0 || !InArena()) return;
  if (end_ == Place) {
    SetPlaceKind(pkAtEnd);
  } else if (end_ == -1) {
    SetEndWord(Place);
    SetPlaceKind(pkInEndWord);
  } else {
    const TLineIndex& lines = TNodeArena::Of(this).Lines();
    MakeRare().Pinned = TNodeRare::TLineColumn{lines.Line(static_cast<std::size_t>(Place)),
                                                      lines.Column(static_cast<std::size_t>(Place))};
    SetPlaceKind(pkPinned);
  }
}

template <class Self, class Base>
TNodeRare::TLineColumn& TPlacedNode<Self, Base>::Pin() {
  if (PlaceKind() != pkPinned) {
    const TNodeRare::TLineColumn now{Get_Row(), Get_Col()};
    if (PlaceKind() == pkInEndWord) SetEndWord(-1);
    MakeRare().Pinned = now;
    SetPlaceKind(pkPinned);
  }
  return *Rare()->Pinned;
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::Get_Row() {
  switch (PlaceKind()) {
    case pkNone:
      return -1;
    case pkPinned:
      return Rare()->Pinned->Row;
    default:
      return TNodeArena::Of(this).Lines().Line(static_cast<std::size_t>(end_));
  }
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::Get_Col() {
  switch (PlaceKind()) {
    case pkNone:
      return -1;
    case pkPinned:
      return Rare()->Pinned->Col;
    default:
      return TNodeArena::Of(this).Lines().Column(static_cast<std::size_t>(end_));
  }
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::Set_Row(Integer Value) {
  if (Value != Get_Row()) Pin().Row = Value;
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::Set_Col(Integer Value) {
  if (Value != Get_Col()) Pin().Col = Value;
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::FollowName() {
  if (TNodeRare* rare = Rare()) rare->Hash.reset();
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::AddAttribute(IDOMNode* Node) {
  return Make().Attributes.Add(ComPtr<IDOMNode>(Node));
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::AddChild(IDOMNode* Node) {
  return Make().Children.Add(ComPtr<IDOMNode>(Node));
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::FindAttribute(StringView Name, ComPtr<IDOMNode>& Node) {
  Node = nullptr;
  if (!Made()) return -1;
  const TNodeList& attributes = Made()->Attributes;
  for (Integer i = 0; i < attributes.Count(); ++i) {
    if (rtl::SameText(attributes[i]->Get_Name(), Name)) {
      Node = attributes[i];
      return i;
    }
  }
  return -1;
}

template <class Self, class Base>
Integer TPlacedNode<Self, Base>::FindAttribute(StringView Name) {
  TNodeLists* lists = Made();
  if (!lists) return -1;
  const TNodeList& attributes = lists->Attributes;
  // Most elements hold a handful of attributes: a direct search costs less
  // than any index over them.
  constexpr Integer kIndexedFrom = 16;
  if (attributes.Count() < kIndexedFrom) {
    ComPtr<IDOMNode> unused;
    return FindAttribute(Name, unused);
  }
  // The writers and the builder delete attributes after a first lookup: the
  // index follows the list rather than the moment it was first asked.
  std::unique_ptr<TNodeRare::TAttributeIndex>& index = MakeRare().AttributeIndex;
  if (!index || index->Version != attributes.Version()) {
    if (!index) index = std::make_unique<TNodeRare::TAttributeIndex>();
    index->Positions.clear();
    for (Integer i = 0; i < attributes.Count(); ++i) {
      index->Positions.try_emplace(rtl::LowerCase(attributes[i]->Get_Name()), i);
    }
    index->Version = attributes.Version();
  }
  const auto found = index->Positions.find(rtl::LowerCase(Name));
  return found == index->Positions.end() ? -1 : found->second;
}

template <class Self, class Base>
void TPlacedNode<Self, Base>::Reset() {
  Base::Reset();
  end_ = -1;
  TPlacedNode::Set_OffsetStart(-1);
  TPlacedNode::Set_Level(-1);
  FollowName();
  childIndex_ = -1;
  SetPlaceKind(pkNone);
  if (TNodeRare* rare = Rare()) {
    rare->Value.Clear();
    rare->Pinned.reset();
  }
}

template class TPlacedNode<TNode>;
template class TPlacedNode<TElementNode>;
template class TPlacedNode<TContentNode, TNodeBase>;

// What the nodes of a page take, most of a document's room: a change that
// makes one a word larger shows here rather than in a benchmark.
static_assert(sizeof(TNodeBase) == 24);
static_assert(sizeof(TNode) == 48 && sizeof(TContentNode) == 48 && sizeof(TElementNode) == 56);
static_assert(sizeof(TAttributeNode) == 48 && sizeof(TMarkerNode) == 40);

void TNode::Set_Name(StringView Value) {
  Rename(Value);
}

void TElementNode::Set_Name(StringView Value) {
  Rename(Value);
}

rtl::HResult TNodeBase::QueryInterface(const rtl::TGUID& Wanted, void** Obj) {
  if (Wanted == IDOMNode::IID || Wanted == rtl::IInterface::IID) {
    *Obj = static_cast<IDOMNode*>(this);
    AddRef();
    return rtl::S_OK;
  }
  *Obj = nullptr;
  return rtl::E_NOINTERFACE;
}

Integer TNodeBase::Release() {
  const Integer count = --refCount_;
  if (count != 0) return count;
  if (!inArena_) {
    delete this;
  } else {
    const std::size_t size = Footprint();
    this->~TNodeBase();
    TNodeArena::Free(this, size);
  }
  return count;
}

void TNodeBase::Reset() {
  parent_ = nullptr;
  closed_ = false;
  tagType_ = ttComment;
  nodeType_ = ntNode;
  schemaAttr_ = false;
  insideControl_ = -1;
  insideKnown_ = 0;
  inside_ = 0;
}

std::int8_t TNodeBase::Get_Inside(TInsideKind Kind) {
  const auto bit = static_cast<unsigned>(1U << Kind);
  if ((insideKnown_ & bit) == 0) return -1;
  return (inside_ & bit) != 0 ? 1 : 0;
}

void TNodeBase::Set_Inside(TInsideKind Kind, bool Value) {
  const auto bit = static_cast<unsigned>(1U << Kind);
  insideKnown_ = static_cast<std::uint8_t>(insideKnown_ | bit);
  inside_ = static_cast<std::uint8_t>(Value ? (inside_ | bit) : (inside_ & ~bit));
}

TContentNode::~TContentNode() {
  if (TNodeSide* side = SideIfMade()) {
    SetSideRecord(nullptr);
    DropSide(side, InArena());
  }
}

TNodeSide& TContentNode::Side() {
  if (TNodeSide* side = SideIfMade()) return *side;
  TNodeSide* made = MadeSide(this, InArena());
  try {
    SetSideRecord(made);
  } catch (...) {
    DropSide(made, InArena());
    throw;
  }
  return *made;
}

ComPtr<IDOMNode> TContentNode::Get_OpeningNode() {
  const TNodeRare* rare = RareIfMade();
  return rare ? rare->OpeningNode : nullptr;
}

void TContentNode::Set_OpeningNode(IDOMNode* Value) {
  if (Value || RareIfMade()) MadeRare().OpeningNode = ComPtr<IDOMNode>(Value);
}

const String& TContentNode::Get_Name() {
  if (const String* made = content_.Converted()) return *made;
  // Content that is not empty never converts to an empty string.
  if (content_.View().empty()) {
    static const String none;
    return none;
  }
  content_.KeepConverted(rtl::Utf8ToString(content_.View()));
  return *content_.Converted();
}

std::string_view TContentNode::NameAsUtf8(std::string& Scratch) {
  if (const String* made = content_.Converted()) {
    Scratch = rtl::StringToUtf8(*made);
    return Scratch;
  }
  return content_.View();
}

void TContentNode::Set_Name(StringView Value) {
  // Value may be the converted content itself: it is read before that goes.
  content_.Assign(rtl::StringToUtf8(Value), InArena());
  FollowName();
}

Integer TContentNode::NameHash() {
  const String& name = Get_Name();
  return name.empty() ? 0 : markup::Hash(name);
}

void TContentNode::Reset() {
  TPlacedNode::Reset();
  Set_OpeningNode(nullptr);
  content_.Clear();
}


std::size_t TMLDOM::TSharedMarkerHash::operator()(const TSharedMarkerKey& Key) const {
  // The shared names are a dozen, told apart by their length and last
  // letter; the values are short. Hashing the value alone with those costs
  // a fraction of hashing both as strings, for every marker a page adds.
  std::uint64_t hash = Key.Name.empty() ? 0 : Key.Name.size() * 131 + (Key.Name.back() | 0x20);
  hash ^= 0xcbf29ce484222325ULL;
  for (const char c : Key.Value) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

std::size_t TMLDOM::TSharedMarkerHash::operator()(const ComPtr<TSharedMarkerNode>& Node) const {
  return (*this)(TSharedMarkerEqual::Key(Node));
}

TMLDOM::TMLDOM() {
  Reset();
}

TMLDOM::~TMLDOM() {
  FreeNode(root_);
}

void TMLDOM::Reset() {
  FreeNode(root_);
  sharedMarkers_.clear();
  // A new build starts an arena of its own: the last one goes once no one
  // holds a node of it.
  arena_.reset(TNodeArena::Make());
  root_ = NewNode(kRootName, nullptr);
  root_->Set_Level(0);
}

void TMLDOM::SetPage(std::string_view Text) {
  page_ = Text;
  // The build is over: no place is marked after it.
  if (Text.empty()) arena_->Lines().Trim();
}

template <class T>
T* TMLDOM::Made() {
  return new (arena_->Allocate(sizeof(T))) T(true);
}

template <class T>
ComPtr<IDOMNode> TMLDOM::Placed(Integer OffsetStart, Integer OffsetEnd) {
  T* node = Made<T>();
  ComPtr<IDOMNode> made(node);
  // The end first: a construct's start is kept as its distance before the
  // end.
  node->Set_OffsetEnd(OffsetEnd);
  node->Set_OffsetStart(OffsetStart);
  if (parserPlace_ >= 0 && !page_.empty()) {
    arena_->Lines().Mark(page_, static_cast<std::size_t>(parserPlace_));
    node->PlaceAt(parserPlace_);
  }
  return made;
}

ComPtr<IDOMNode> TMLDOM::NewNode(StringView Name, IDOMNode* Parent) {
  // The root and the builder's holder of a tag's attributes have their
  // lists changed at every tag: they keep them in a word of their own, as a
  // text keeps its lists beside it, found in a table.
  return Named(ComPtr<IDOMNode>(Made<TNode>()), Name, Parent, ttComment);
}

ComPtr<IDOMNode> TMLDOM::Named(ComPtr<IDOMNode> Node, StringView Name, IDOMNode* Parent, TTagType Kind) {
  // The kind first: it decides how the name is kept.
  Node->Set_TagType(Kind);
  Node->Set_Name(Name);
  // The hash ignores letter case itself; a node's follows its name, where
  // no name has none (0), which Named gives the hash of an empty name.
  if (Kind != ttAttribute && Name.empty()) Node->Set_Hash(markup::Hash(Name));
  if (Parent) Node->Set_Parent(Parent);
  return Node;
}

ComPtr<IDOMNode> TMLDOM::AppendChild(IDOMNode* Parent, StringView Name, bool Closed, Integer OffsetStart,
                                     Integer OffsetEnd, TTagType Kind) {
  ComPtr<IDOMNode> made;
  if (Kind == ttAttribute) {
    // An attribute has no line or column of its own.
    made = ComPtr<IDOMNode>(Made<TAttributeNode>());
    made->Set_OffsetStart(OffsetStart);
    made->Set_OffsetEnd(OffsetEnd);
  } else if (IsContent(Kind)) {
    made = Placed<TContentNode>(OffsetStart, OffsetEnd);
  } else if (Kind == ttCloseTag) {
    made = Placed<TNode>(OffsetStart, OffsetEnd);
  } else {
    made = Placed<TElementNode>(OffsetStart, OffsetEnd);
  }
  ComPtr<IDOMNode> node = Named(std::move(made), Name, Parent, Kind);
  node->Set_Closed(Closed);
  IDOMNode* holder = Parent ? Parent : root_.get();
  if (Kind == ttAttribute) {
    // An attribute's level and place follow its element.
    holder->AddAttribute(node.get());
    return node;
  }
  node->Set_Level(Parent ? Parent->Get_Level() + 1 : 0);
  node->Set_ChildIndex(holder->AddChild(node.get()));
  return node;
}

ComPtr<IDOMNode> TMLDOM::AddAttribute(IDOMNode* Node, IDOMNode* Tag, StringView Name, StringView Value,
                                      Integer OffsetStart, Integer OffsetEnd) {
  return AddAttribute(Node, Tag, Name, TUtf8Value(Value).View(), OffsetStart, OffsetEnd);
}

ComPtr<IDOMNode> TMLDOM::AddAttribute(IDOMNode* Node, IDOMNode* /*Tag*/, StringView Name, std::string_view Value,
                                      Integer OffsetStart, Integer OffsetEnd) {
  if (!Node) throw rtl::Exception(String(kNodeMustNotBeEmpty));
  // One with no place in the page and a short value or a marker's name (the
  // markers a page read back from the browser carries, three or four an
  // element) holds nothing a marker's node does not: it takes one, 16 bytes
  // smaller, or shares one. Short counts the value's characters as the
  // system's strings do.
  if (OffsetStart == -1 && OffsetEnd == -1 &&
      (Utf16Units(Value) <= TWordNodeValue::kInPlace || IsSharedMarkerName(Name)))
    return AddMarker(Node, Name, Value);
  return Valued(AppendChild(Node, Name, false, OffsetStart, OffsetEnd, ttAttribute), Value);
}

ComPtr<IDOMNode> TMLDOM::AddMarker(IDOMNode* Node, StringView Name, StringView Value) {
  return AddMarker(Node, Name, TUtf8Value(Value).View());
}

ComPtr<IDOMNode> TMLDOM::AddMarker(IDOMNode* Node, StringView Name, std::string_view Value) {
  if (!Node) throw rtl::Exception(String(kNodeMustNotBeEmpty));
  if (ComPtr<IDOMNode> shared = SharedMarker(Name, Value)) {
    Node->AddAttribute(shared.get());
    return shared;
  }
  ComPtr<IDOMNode> marker = Named(ComPtr<IDOMNode>(Made<TMarkerNode>()), Name, Node, ttAttribute);
  Node->AddAttribute(marker.get());
  return Valued(std::move(marker), Value);
}

ComPtr<IDOMNode> TMLDOM::SharedMarker(StringView Name, std::string_view Value) {
  if (Value.size() > kSharedValueMost || !IsSharedMarkerName(Name)) return nullptr;
  if (const auto found = sharedMarkers_.find(TSharedMarkerKey{Name, Value}); found != sharedMarkers_.end())
    return *found;
  if (sharedMarkers_.size() >= kSharedMarkersMost) return nullptr;
  return *sharedMarkers_.insert(rtl::MakeInterfaced<TSharedMarkerNode>(Name, Value)).first;
}

ComPtr<IDOMNode> TMLDOM::Valued(ComPtr<IDOMNode> Attribute, std::string_view Value) {
  Attribute->Set_NodeValue(Value);
  Attribute->Set_NodeType(ntAttribute);
  return Attribute;
}

Integer TMLDOM::FindAttrByName(IDOMNode* Node, StringView Name, ComPtr<IDOMNode>& Attribute) {
  Attribute = nullptr;
  return Node ? Node->FindAttribute(Name, Attribute) : -1;
}

void TMLDOM::FreeNode(ComPtr<IDOMNode>& Node) {
  if (!Node) return;
  // Parent links and close tags' links to their elements make cycles: each
  // node loses its lists and links before it is let go, so that no release
  // frees a subtree by recursion. The nodes held are those on the way down
  // to the one taken apart, each child taken from the end of its list: the
  // room they take follows the tree's depth, where holding every child of a
  // wide node (a long page's body) would take a word for each on top of the
  // document at its largest.
  const auto unlinked = [](ComPtr<IDOMNode> Item) {
    Item->Set_Parent(nullptr);
    Item->Set_OpeningNode(nullptr);
    return Item;
  };
  std::vector<ComPtr<IDOMNode>> path;
  path.push_back(unlinked(std::move(Node)));
  while (!path.empty()) {
    if (TNodeList* children = path.back()->Get_Children(); children && !children->Empty()) {
      ComPtr<IDOMNode> child = children->Last();
      children->Delete(children->Count() - 1);
      path.push_back(unlinked(std::move(child)));
      continue;
    }
    const ComPtr<IDOMNode> done = std::move(path.back());
    path.pop_back();
    TNodeList* attributes = done->Get_Attributes();
    if (!attributes) continue;
    // An attribute holds nothing as a rule: only one that does waits to be
    // taken apart.
    for (const ComPtr<IDOMNode>& attribute : *attributes) {
      unlinked(attribute);
      if (attribute->ChildCount() > 0 || attribute->AttributeCount() > 0) path.push_back(attribute);
    }
    attributes->Clear();
  }
}

ComPtr<IDOMNode> TMLDOM::NextSibling(IDOMNode* Node) {
  const ComPtr<IDOMNode> parent = Node ? Node->Get_Parent() : nullptr;
  if (!parent) return nullptr;
  const Integer next = Node->Get_ChildIndex() + 1;
  return next < parent->ChildCount() ? (*parent->Get_Children())[next] : nullptr;
}

ComPtr<IDOMNode> TMLDOM::PreviousSibling(IDOMNode* Node) {
  const ComPtr<IDOMNode> parent = Node ? Node->Get_Parent() : nullptr;
  if (!parent || Node->Get_ChildIndex() <= 0) return nullptr;
  const Integer previous = Node->Get_ChildIndex() - 1;
  return previous < parent->ChildCount() ? (*parent->Get_Children())[previous] : nullptr;
}

bool TMLDOM::IsASPChild(IDOMNode* Node) {
  if (!Node) return false;
  for (ComPtr<IDOMNode> up = Node->Get_Parent(); up && up->Get_Parent(); up = up->Get_Parent()) {
    if (up->Get_Name().find(u':') != String::npos) return true;
  }
  return false;
}

}  // namespace markdesk
