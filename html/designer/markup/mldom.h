// The designer's markup document: a lossless tree of a page (elements,
// close tags as nodes of their own, comments, text runs, server blocks,
// directives, document types), every attribute value kept as written with
// its quotes, so that the writers can give the page back in the user's own
// layout.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "html/designer/markup/mlnodearena.h"
#include "html/designer/markup/mlnodename.h"
#include "html/designer/markup/mlnodevalue.h"
#include "platform/markup/mlparser.h"
#include "platform/rtl/interfaces.h"

namespace markdesk {

using markup::TTagType;
using markup::ttAttribute;
using markup::ttCloseTag;
using markup::ttComment;
using markup::ttDirective;
using markup::ttDocType;
using markup::ttOpenTag;
using markup::ttOther;
using markup::ttProcessingInstruction;
using markup::ttServerComment;
using markup::ttServerScript;
using markup::ttSingleTag;
using markup::ttText;
using rtl::ComPtr;
using rtl::Integer;
using rtl::String;
using rtl::StringView;

enum TNodeType : rtl::Byte { ntNode = 0, ntAttribute = 1, ntXML = 2 };

struct IDOMNode;

// A node's child or attribute list. Every change goes through the list, which
// counts its changes so that an index built over it knows when it is stale.
// An element holds two, each in one word: a list of more than one item keeps
// its number, its room and its count of changes at the head of its block. A
// list of one item in a node of a document's arena (an element's only text,
// a cell's only content) keeps it in the word itself, and takes no block, as
// an empty list keeps its count of changes there. A list in such a node takes
// its blocks from the arena while they are small.
// Such a list that holds only markers many elements share (a tag's spelling,
// its white space), each added at the end, holds a block its arena keeps for
// every list that holds the same markers in the same order: its count of
// changes is then its count of items, as it is for every list that came
// there so. Any other change first gives the list a block of its own.
class TNodeList {
 public:
  explicit TNodeList(bool InArena = false) : word_(InArena ? kInArena : 0) {}
  ~TNodeList();
  TNodeList(const TNodeList&) = delete;
  TNodeList& operator=(const TNodeList&) = delete;

  Integer Count() const;
  bool Empty() const { return Count() == 0; }
  const ComPtr<IDOMNode>& operator[](Integer Index) const { return Items()[Index]; }
  const ComPtr<IDOMNode>& Last() const { return Items()[Count() - 1]; }
  const ComPtr<IDOMNode>* begin() const { return Items(); }
  const ComPtr<IDOMNode>* end() const { return Items() + Count(); }

  Integer Add(ComPtr<IDOMNode> Node);
  void Insert(Integer Index, ComPtr<IDOMNode> Node);
  void Delete(Integer Index);
  void Clear();
  // Hands the whole list over, leaving it empty (its room kept).
  std::vector<ComPtr<IDOMNode>> Take();
  // Moves the whole list to the end of Into, leaving it empty.
  void TakeInto(std::vector<ComPtr<IDOMNode>>& Into);
  // 0 until the first change; never 0 again after it.
  std::uint32_t Version() const;

 private:
  // A block's head; the items follow it, as many as RoomOf its class.
  struct THead {
    std::uint32_t count : 30;
    std::uint32_t inArena : 1;
    std::uint32_t version : 26;
    std::uint32_t roomClass : 6;
  };
  class TSharedBlocks;

  // The word's lowest bits: a block's pointer has kBlock, a shared block's
  // kShared; an empty list has kEmpty once changed, its count of changes
  // above the three bits; kInArena marks an empty list of a node in an
  // arena. A word with none of them is the one item's pointer (a list in an
  // arena) or nothing at all.
  static constexpr std::uintptr_t kBlock = 1;
  static constexpr std::uintptr_t kEmpty = 2;
  static constexpr std::uintptr_t kShared = kBlock | kEmpty;
  static constexpr std::uintptr_t kInArena = 4;
  static constexpr std::uintptr_t kTags = 7;
  static constexpr std::uint32_t kVersionMost = (1U << 26) - 1;

  bool InBlock() const { return (word_ & kBlock) != 0; }
  bool InShared() const { return (word_ & kShared) == kShared; }
  bool HoldsOne() const { return word_ != 0 && (word_ & kTags) == 0; }
  bool InArena() const;
  THead* Head() const { return reinterpret_cast<THead*>(word_ & ~kTags); }
  const ComPtr<IDOMNode>* Items() const;
  ComPtr<IDOMNode>* Items();
  // How many items there is room for.
  std::size_t Room() const;
  static std::size_t RoomOf(std::uint32_t RoomClass);
  // Room for Wanted items at least, in a block of the list's own, the items
  // kept.
  void Grow(std::size_t Wanted);
  // Node added at the end by taking the shared block that holds the list's
  // items and Node; false where there is none (the list holds an item of
  // its own, or Node is not a shared marker).
  bool AddShared(const ComPtr<IDOMNode>& Node);
  // Whether a block of Bytes comes from the arena.
  static bool BlockInArena(bool InArena, std::size_t Bytes);
  void FreeBlock() noexcept;
  // Releases the items, last first, and keeps the room (none for the one
  // item in the word).
  void DestroyItems() noexcept;
  void Changed();
  static std::uint32_t After(std::uint32_t Version) { return Version == kVersionMost ? 1 : Version + 1; }

  union {
    std::uintptr_t word_;
    ComPtr<IDOMNode> one_;
  };
};

// The kinds of element whose descendants the builder treats apart, each
// worked out once per node from its parent's answer.
enum TInsideKind : std::uint8_t { ikPreformatted, ikTable };

struct IDOMNode : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{28EDF67D-2CE5-4CEF-8AFF-EF572404ECE0}");
  using Inherited = rtl::IInterface;

  // The read side of the properties Name and Parent.
  virtual const String& Get_Name() = 0;
  virtual ComPtr<IDOMNode> Get_Parent() = 0;
  // The name as UTF-8: the node's own bytes where it keeps it so (a text's,
  // a comment's content), else converted into Scratch.
  virtual std::string_view NameAsUtf8(std::string& Scratch) = 0;

  virtual Integer AddAttribute(IDOMNode* Node) = 0;
  virtual Integer AddChild(IDOMNode* Node) = 0;
  virtual Integer AttributeCount() = 0;
  virtual Integer ChildCount() = 0;
  virtual Integer FindAttribute(StringView Name, ComPtr<IDOMNode>& Node) = 0;
  virtual Integer FindAttribute(StringView Name) = 0;
  virtual void Set_Name(StringView Value) = 0;
  virtual void Set_Parent(IDOMNode* Value) = 0;
  virtual void Set_Hash(Integer Value) = 0;
  virtual TNodeList* Get_Attributes() = 0;
  virtual Integer Get_Hash() = 0;
  virtual Integer Get_ChildIndex() = 0;
  virtual void Set_ChildIndex(Integer Value) = 0;
  virtual TNodeList* Get_Children() = 0;
  virtual bool Get_Empty() = 0;
  virtual void Set_Empty(bool Value) = 0;
  virtual Integer Get_Level() = 0;
  virtual void Set_Level(Integer Value) = 0;
  virtual ComPtr<IDOMNode> Get_OpeningNode() = 0;
  virtual void Set_OpeningNode(IDOMNode* Value) = 0;
  virtual bool Get_Closed() = 0;
  virtual void Set_Closed(bool Value) = 0;
  virtual Integer Get_OffsetStart() = 0;
  virtual void Set_OffsetStart(Integer Value) = 0;
  virtual Integer Get_OffsetEnd() = 0;
  virtual void Set_OffsetEnd(Integer Value) = 0;
  virtual Integer Get_Row() = 0;
  virtual void Set_Row(Integer Value) = 0;
  virtual Integer Get_Col() = 0;
  virtual void Set_Col(Integer Value) = 0;
  virtual TTagType Get_TagType() = 0;
  virtual void Set_TagType(TTagType Value) = 0;
  virtual TNodeType Get_NodeType() = 0;
  virtual void Set_NodeType(TNodeType Value) = 0;
  virtual bool Get_SchemaAttr() = 0;
  virtual void Set_SchemaAttr(bool Value) = 0;
  // The value as UTF-8, quotes included as written.
  virtual std::string Get_NodeValue() = 0;
  virtual void Set_NodeValue(std::string_view Value) = 0;
  virtual void Reset() = 0;
  // Whether the node lies below a prefixed (server) element, as the builder
  // last worked it out: -1 while unknown.
  virtual std::int8_t Get_InsideControl() = 0;
  virtual void Set_InsideControl(std::int8_t Value) = 0;
  // Whether the node lies below an element of a kind (Node included), as the
  // builder last worked it out: -1 while unknown.
  virtual std::int8_t Get_Inside(TInsideKind Kind) = 0;
  virtual void Set_Inside(TInsideKind Kind, bool Value) = 0;

 protected:
  ~IDOMNode() = default;
};

// What every node holds, in 24 bytes: its count of references, its kind and
// flags and its parent. A page makes a node of every construct and of every
// marker, so nodes count their references themselves instead of carrying a
// class library object's header. A node a document made lives in the
// document's arena (TNodeArena) and goes back there.
class TNodeBase : public IDOMNode {
 public:
  TNodeBase(const TNodeBase&) = delete;
  TNodeBase& operator=(const TNodeBase&) = delete;

  rtl::HResult QueryInterface(const rtl::TGUID& Wanted, void** Obj) override;
  Integer AddRef() override { return ++refCount_; }
  Integer Release() override;

  ComPtr<IDOMNode> Get_Parent() override { return parent_; }
  std::string_view NameAsUtf8(std::string& Scratch) override;
  void Set_Parent(IDOMNode* Value) override { parent_ = ComPtr<IDOMNode>(Value); }
  bool Get_Empty() override { return empty_; }
  void Set_Empty(bool Value) override { empty_ = Value; }
  bool Get_Closed() override { return closed_; }
  void Set_Closed(bool Value) override { closed_ = Value; }
  TTagType Get_TagType() override { return static_cast<TTagType>(tagType_); }
  void Set_TagType(TTagType Value) override { tagType_ = Value; }
  TNodeType Get_NodeType() override { return static_cast<TNodeType>(nodeType_); }
  void Set_NodeType(TNodeType Value) override { nodeType_ = Value; }
  bool Get_SchemaAttr() override { return schemaAttr_; }
  void Set_SchemaAttr(bool Value) override { schemaAttr_ = Value; }
  void Reset() override;
  std::int8_t Get_InsideControl() override { return insideControl_; }
  void Set_InsideControl(std::int8_t Value) override { insideControl_ = Value; }
  std::int8_t Get_Inside(TInsideKind Kind) override;
  void Set_Inside(TInsideKind Kind, bool Value) override;

 protected:
  explicit TNodeBase(bool InArena = false) : inArena_(InArena) {}
  virtual ~TNodeBase() = default;
  bool InArena() const { return inArena_; }
  // The bytes the node takes: its arena needs them back.
  virtual std::size_t Footprint() const = 0;
  // Where a placed node's line and column come from (TPlacedNode), kept in
  // bits of this word that are free.
  std::uint8_t PlaceKind() const { return static_cast<std::uint8_t>(placeKind_); }
  void SetPlaceKind(std::uint8_t Value) { placeKind_ = Value & 3U; }
  // Bits of the word a kind of node keeps a small number of its own in (how
  // far a construct's start lies before its end, an attribute's end after
  // its start), where a word of its own would make it a word larger.
  static constexpr unsigned kSpareBits = 13;
  std::uint32_t Spare() const { return spare_; }
  void SetSpare(std::uint32_t Value) { spare_ = Value & ((1U << kSpareBits) - 1); }
  IDOMNode* ParentNode() const { return parent_.get(); }
  // The record the node keeps beside it (what few nodes have): in its
  // arena's table, found by its address, so that the node pays no word for
  // it; none until one is set.
  void* SideRecord() const;
  void SetSideRecord(void* Record);

 private:
  // The count first, the kind and flags in the rest of its word, then the
  // pointers: no member is padded.
  std::atomic<std::int32_t> refCount_{0};
  std::uint32_t tagType_ : 4 = ttOpenTag;
  std::uint32_t nodeType_ : 2 = ntNode;
  std::int32_t insideControl_ : 2 = -1;
  std::uint32_t placeKind_ : 2 = 0;
  std::uint32_t closed_ : 1 = false;
  std::uint32_t empty_ : 1 = false;
  std::uint32_t schemaAttr_ : 1 = false;
  // Get_Inside's answers: a known bit and a value bit per kind.
  std::uint32_t insideKnown_ : 2 = 0;
  std::uint32_t inside_ : 2 = 0;
  std::uint32_t inArena_ : 1 = false;
  std::uint32_t hasSide_ : 1 = false;
  std::uint32_t spare_ : kSpareBits = 0;
  ComPtr<IDOMNode> parent_;
};

// A node named by a tag's or an attribute's name, which it keeps in a word
// (TNodeName); a node named by its content keeps that instead.
class TNamedNode : public TNodeBase {
 public:
  const String& Get_Name() override { return name_.Text(); }
  void Set_Name(StringView Value) override;
  void Reset() override;

 protected:
  using TNodeBase::TNodeBase;
  // The hash of the name as it is now (0 for none).
  Integer NameHash() const { return name_.Hash(); }

 private:
  TNodeName name_;
};

// What few nodes have: a value (an element given one), the name index of a
// long attribute list, an end tag's element when the end tag has lists too,
// a hash other than its name's.
struct TNodeRare {
  // The name index of FindAttribute (name) for long attribute lists:
  // lower-case name to the first position, rebuilt whenever the list changed
  // since. Short lists are searched directly and never pay for one.
  struct TAttributeIndex {
    std::unordered_map<String, Integer> Positions;
    std::uint32_t Version = 0;
  };
  std::unique_ptr<TAttributeIndex> AttributeIndex;
  TNodeValue Value;
  ComPtr<IDOMNode> OpeningNode;
  // The hash of the name the page wrote, where the node was renamed since
  // (the builder finds an element by the name its end tag is written with),
  // or the hash given where it is not the name's.
  std::optional<Integer> Hash;
  // The line and column of a node whose place no longer tells them: it was
  // moved since, or given others.
  struct TLineColumn {
    Integer Row;
    Integer Col;
  };
  std::optional<TLineColumn> Pinned;
  // The start of a construct that lies too far before its end for the
  // node's spare bits (TPlacedNode).
  Integer Start = -1;
  // The level of a text or an end tag given one other than its parent's
  // next.
  std::optional<Integer> Level;
};

// A node's lists. A list is there for the callers once something went into
// it.
struct TNodeLists {
  explicit TNodeLists(bool InArena = false) : Children(InArena), Attributes(InArena) {}
  TNodeList Children;
  TNodeList Attributes;
};

// The lists of a node that mostly holds none, with its rare parts, made
// with the first of them.
struct TNodeSide : TNodeLists {
  using TNodeLists::TNodeLists;
  std::unique_ptr<TNodeRare> Rare;
  static TNodeRare* RareOf(const TNodeSide* Side) { return Side ? Side->Rare.get() : nullptr; }
  TNodeRare& MadeRare() {
    if (!Rare) Rare = std::make_unique<TNodeRare>();
    return *Rare;
  }
};

// A construct of the page: its place in the page and in the tree beside what
// every node holds, and its lists and rare parts as Self keeps them
// (Self::ListsIfMade, Self::Lists, Self::RareIfMade, Self::MadeRare). Its
// hash is its name's (Self::NameHash), which a shared name keeps for all its
// nodes: a node renamed keeps the hash of the name it had, out of line. Its
// line and column are those of the place the parser stood at when the node
// was made, worked out from the line index of its arena: the place is its
// end's, or kept in its end's word where it has no end; a node moved or
// given other numbers since keeps them out of line. Base keeps its name
// (TNamedNode), or Self keeps its content.
// Its start is kept as its distance before its end, in the base's spare
// bits; its level in a word of Self's own (level_) or, with
// Self::kLevelFromParent, as texts and end tags are many and small and never
// moved, as its parent's next. Whatever does not fit so (a start far before
// the end, another level) is kept out of line.
template <class Self, class Base = TNamedNode>
class TPlacedNode : public Base {
 public:
  Integer Get_OffsetStart() override;
  void Set_OffsetStart(Integer Value) override;
  Integer Get_OffsetEnd() override { return PlaceKind() == pkInEndWord ? -1 : end_; }
  void Set_OffsetEnd(Integer Value) override;
  void Set_Hash(Integer Value) override;
  Integer Get_Hash() override;
  Integer Get_ChildIndex() override { return childIndex_; }
  void Set_ChildIndex(Integer Value) override { childIndex_ = Value; }
  Integer Get_Level() override;
  void Set_Level(Integer Value) override;
  Integer Get_Row() override;
  void Set_Row(Integer Value) override;
  Integer Get_Col() override;
  void Set_Col(Integer Value) override;
  Integer AddAttribute(IDOMNode* Node) override;
  Integer AddChild(IDOMNode* Node) override;
  Integer AttributeCount() override { return Made() ? Made()->Attributes.Count() : 0; }
  Integer ChildCount() override { return Made() ? Made()->Children.Count() : 0; }
  Integer FindAttribute(StringView Name, ComPtr<IDOMNode>& Node) override;
  Integer FindAttribute(StringView Name) override;
  TNodeList* Get_Attributes() override { return Made() ? Used(Made()->Attributes) : nullptr; }
  TNodeList* Get_Children() override { return Made() ? Used(Made()->Children) : nullptr; }
  std::string Get_NodeValue() override;
  void Set_NodeValue(std::string_view Value) override;
  void Reset() override;
  // Once, as the node is made in an arena, its offsets set: the parser
  // stood at Place, which the arena's line index has marked.
  void PlaceAt(Integer Place);

 protected:
  explicit TPlacedNode(bool Arena) : Base(Arena) {}
  using TNodeBase::InArena;
  using TNodeBase::ParentNode;
  using TNodeBase::PlaceKind;
  using TNodeBase::SetPlaceKind;
  using TNodeBase::SetSpare;
  using TNodeBase::Spare;
  // The hash that follows from the name (or the content) as it is now.
  Integer NamedHash() { return static_cast<Self*>(this)->NameHash(); }
  // Value as the name: a rename keeps the hash of the name the node had. A
  // template, made only for the nodes that keep a name (Named, TNamedNode).
  template <class Named = Base>
  void Rename(StringView Value);
  // Forgets a hash kept out of line: the name's is the node's again.
  void FollowName();

 private:
  // Where the line and column come from.
  enum TPlaceKind : std::uint8_t { pkNone, pkAtEnd, pkInEndWord, pkPinned };

  static TNodeList* Used(TNodeList& List) { return List.Version() != 0 ? &List : nullptr; }
  Self& Me() { return static_cast<Self&>(*this); }
  // The end's word set, the start kept as it was.
  void SetEndWord(Integer Value);
  // The level that follows from the parent's.
  Integer ParentsNext() const;
  // The line and column kept out of line, as they are now where they were
  // worked out.
  TNodeRare::TLineColumn& Pin();
  TNodeLists* Made() { return static_cast<Self*>(this)->ListsIfMade(); }
  TNodeLists& Make() { return static_cast<Self*>(this)->Lists(); }
  TNodeRare* Rare() { return static_cast<Self*>(this)->RareIfMade(); }
  TNodeRare& MakeRare() { return static_cast<Self*>(this)->MadeRare(); }

  const std::optional<Integer>* KeptHash() {
    const TNodeRare* rare = Rare();
    return rare ? &rare->Hash : nullptr;
  }

  // The spare bits: the lowest tells that the level is the parent's next
  // (Self::kLevelFromParent); the others how far the start lies before the
  // end, or that there is none, or that it is kept out of line.
  static constexpr std::uint32_t kLevelFollows = 1;
  static constexpr unsigned kBackShift = 1;
  static constexpr std::uint32_t kBackNone = (1U << (TNodeBase::kSpareBits - kBackShift)) - 1;
  static constexpr std::uint32_t kBackKept = kBackNone - 1;

  Integer childIndex_ = -1;
  // The end's offset, or the parser's place where the node has no end.
  Integer end_ = -1;
};

// A close tag, or a node made on its own: a node that may hold children and
// attributes, and mostly holds none. A close tag takes 48 bytes.
class TNode : public TPlacedNode<TNode> {
 public:
  explicit TNode(bool InArena = false) : TPlacedNode(InArena) {}
  ~TNode() override;

  void Set_Name(StringView Value) override;
  ComPtr<IDOMNode> Get_OpeningNode() override;
  void Set_OpeningNode(IDOMNode* Value) override;
  void Reset() override;

 protected:
  std::size_t Footprint() const override { return sizeof(*this); }

 private:
  friend class TPlacedNode<TNode>;
  static constexpr bool kLevelFromParent = true;

  // The lists, made with the first thing the node holds: most nodes (the
  // end tags) hold none.
  TNodeSide* SideIfMade() const {
    return (slot_ & kListsBit) != 0 ? reinterpret_cast<TNodeSide*>(slot_ & ~kListsBit) : nullptr;
  }
  TNodeSide& Side();
  TNodeLists* ListsIfMade() const { return SideIfMade(); }
  TNodeLists& Lists() { return Side(); }
  TNodeRare* RareIfMade() const { return TNodeSide::RareOf(SideIfMade()); }
  TNodeRare& MadeRare() { return Side().MadeRare(); }

  // The opening node held in the slot itself, with a reference of its own.
  IDOMNode* OpeningInSlot() const { return (slot_ & kListsBit) == 0 ? reinterpret_cast<IDOMNode*>(slot_) : nullptr; }

  // The low bit of the slot tells the lists from an opening node; both are
  // aligned, so the bit is free.
  static constexpr std::uintptr_t kListsBit = 1;

  // An end tag links to its element, a node may hold lists: one word holds
  // either, the side record both when a node has both.
  std::uintptr_t slot_ = 0;
};

// An element: it nearly always holds both lists (its attributes and markers,
// its content), which it keeps in itself, in 56 bytes where a node and its
// lists apart take two blocks of the heap; its rare parts beside it.
class TElementNode final : public TPlacedNode<TElementNode> {
 public:
  explicit TElementNode(bool InArena = false) : TPlacedNode(InArena), lists_(InArena) {}
  ~TElementNode() override;

  void Set_Name(StringView Value) override;
  ComPtr<IDOMNode> Get_OpeningNode() override;
  void Set_OpeningNode(IDOMNode* Value) override;
  void Reset() override;

 private:
  friend class TPlacedNode<TElementNode>;
  // The builder asks the level of the elements open at every tag: an
  // element's level read from its parent's would walk up to the root.
  static constexpr bool kLevelFromParent = false;

  std::size_t Footprint() const override { return sizeof(*this); }

  TNodeLists* ListsIfMade() { return &lists_; }
  TNodeLists& Lists() { return lists_; }
  TNodeRare* RareIfMade() const { return static_cast<TNodeRare*>(SideRecord()); }
  TNodeRare& MadeRare();

  Integer level_ = -1;
  TNodeLists lists_;
};

// A text, a comment, a server block, any construct whose name is its
// content, which is rarely the same twice: the node keeps it in itself as
// UTF-8, as the page has it, in half the room of the system's strings for
// most text. Get_Name converts it on the first call and keeps it so, in the
// same place, until the content changes: the builder, the writers and the
// formatter read the bytes (NameAsUtf8), and a node read
// one way is read so again, mostly: the bytes, converted from the system's
// string, convert back as they were. Its hash follows its content, changed
// or not. It takes 48 bytes, no name's word: the lists and links a few such
// nodes hold (a document type's attributes) are kept beside it.
class TContentNode final : public TPlacedNode<TContentNode, TNodeBase> {
 public:
  explicit TContentNode(bool InArena = false) : TPlacedNode(InArena) {}
  ~TContentNode() override;

  const String& Get_Name() override;
  void Set_Name(StringView Value) override;
  std::string_view NameAsUtf8(std::string& Scratch) override;
  ComPtr<IDOMNode> Get_OpeningNode() override;
  void Set_OpeningNode(IDOMNode* Value) override;
  void Reset() override;

 private:
  friend class TPlacedNode<TContentNode, TNodeBase>;
  static constexpr bool kLevelFromParent = true;

  std::size_t Footprint() const override { return sizeof(*this); }
  Integer NameHash();

  TNodeSide* SideIfMade() const { return static_cast<TNodeSide*>(SideRecord()); }
  TNodeSide& Side();
  TNodeLists* ListsIfMade() const { return SideIfMade(); }
  TNodeLists& Lists() { return Side(); }
  TNodeRare* RareIfMade() const { return TNodeSide::RareOf(SideIfMade()); }
  TNodeRare& MadeRare() { return Side().MadeRare(); }

  TNodeValue content_;
};

extern template class TPlacedNode<TNode>;
extern template class TPlacedNode<TElementNode>;
extern template class TPlacedNode<TContentNode, TNodeBase>;

// An attribute or a marker, the most frequent node of a build (a page's
// elements carry three or four markers each): it holds no nodes and links to
// none but its element. What follows from its element and its name is worked
// out when asked: its level and its place in the element's list, and its
// hash; it has no line or column of its own. Setting one of those raises
// unless the value is the one worked out.
class TAttributeBase : public TNamedNode {
 public:
  explicit TAttributeBase(bool InArena = false) : TNamedNode(InArena) {}

  Integer Get_Hash() override;
  void Set_Hash(Integer Value) override;
  Integer Get_ChildIndex() override;
  void Set_ChildIndex(Integer Value) override;
  Integer Get_Level() override;
  void Set_Level(Integer Value) override;
  Integer Get_Row() override { return -1; }
  void Set_Row(Integer Value) override;
  Integer Get_Col() override { return -1; }
  void Set_Col(Integer Value) override;
  // Raise: an attribute holds no nodes.
  Integer AddAttribute(IDOMNode* Node) override;
  Integer AddChild(IDOMNode* Node) override;
  Integer AttributeCount() override { return 0; }
  Integer ChildCount() override { return 0; }
  Integer FindAttribute(StringView, ComPtr<IDOMNode>& Node) override;
  Integer FindAttribute(StringView) override { return -1; }
  TNodeList* Get_Attributes() override { return nullptr; }
  TNodeList* Get_Children() override { return nullptr; }
  ComPtr<IDOMNode> Get_OpeningNode() override { return nullptr; }
  // Raises for any node but none.
  void Set_OpeningNode(IDOMNode* Value) override;
};

// An attribute the page wrote, in 48 bytes: its value and its place in the
// page beside what every node holds.
class TAttributeNode final : public TAttributeBase {
 public:
  explicit TAttributeNode(bool InArena = false) : TAttributeBase(InArena) { SetSpare(kSpanNone); }
  ~TAttributeNode() override;

  Integer Get_OffsetStart() override { return start_; }
  void Set_OffsetStart(Integer Value) override;
  Integer Get_OffsetEnd() override;
  void Set_OffsetEnd(Integer Value) override;
  std::string Get_NodeValue() override { return std::string(value_.View()); }
  void Set_NodeValue(std::string_view Value) override { value_.Assign(Value, InArena()); }
  void Reset() override;

 private:
  // The end is kept as its distance after the start in the base's spare
  // bits; one too far after it (a long value) beside the node.
  static constexpr std::uint32_t kSpanNone = (1U << kSpareBits) - 1;
  static constexpr std::uint32_t kSpanKept = kSpanNone - 1;

  std::size_t Footprint() const override { return sizeof(*this); }
  void ForgetKeptEnd();

  Integer start_ = -1;
  TNodeValue value_;
};

// A marker the builder adds, in 40 bytes: its value in one word, and no
// place in the page (setting one raises).
class TMarkerNode final : public TAttributeBase {
 public:
  explicit TMarkerNode(bool InArena = false) : TAttributeBase(InArena) {}

  Integer Get_OffsetStart() override { return -1; }
  void Set_OffsetStart(Integer Value) override;
  Integer Get_OffsetEnd() override { return -1; }
  void Set_OffsetEnd(Integer Value) override;
  std::string Get_NodeValue() override { return std::string(value_.View()); }
  void Set_NodeValue(std::string_view Value) override { value_.Assign(Value); }
  void Reset() override;

 private:
  std::size_t Footprint() const override { return sizeof(*this); }

  TWordNodeValue value_;
};

// A marker of the builder's that many elements carry alike (a tag's
// spelling, a flag, the white space of an indented line): one node of each
// name and value serves every element of a document, whose list holds it as
// it holds any attribute; a list of such markers alone takes no room of its
// own (TNodeList).
// Being any element's, it names none: it has no parent, level or place of
// its own (setting one is taken and kept nowhere), and a change of its name
// or value would change every element's, so it is refused; a marker to
// change is removed and added anew.
class TSharedMarkerNode final : public TAttributeBase {
 public:
  TSharedMarkerNode(StringView Name, std::string_view Value);

  ComPtr<IDOMNode> Get_Parent() override { return nullptr; }
  void Set_Parent(IDOMNode* /*Value*/) override {}
  Integer Get_ChildIndex() override { return -1; }
  void Set_ChildIndex(Integer /*Value*/) override {}
  Integer Get_Level() override { return -1; }
  void Set_Level(Integer /*Value*/) override {}
  Integer Get_OffsetStart() override { return -1; }
  void Set_OffsetStart(Integer Value) override;
  Integer Get_OffsetEnd() override { return -1; }
  void Set_OffsetEnd(Integer Value) override;
  void Set_Name(StringView Value) override;
  std::string Get_NodeValue() override { return std::string(value_.View()); }
  void Set_NodeValue(std::string_view Value) override;
  void Reset() override;

  std::string_view Value() const { return value_.View(); }

 private:
  std::size_t Footprint() const override { return sizeof(*this); }

  TNodeValue value_;
};

class TMLDOM {
 public:
  TMLDOM();
  ~TMLDOM();
  TMLDOM(const TMLDOM&) = delete;
  TMLDOM& operator=(const TMLDOM&) = delete;

  const ComPtr<IDOMNode>& Root() const { return root_; }
  bool GenerateWarnings() const { return generateWarnings_; }
  void SetGenerateWarnings(bool Value) { generateWarnings_ = Value; }
  markup::TMLSymbolManager* MLSymbolManager() const { return symbolManager_; }
  void SetMLSymbolManager(markup::TMLSymbolManager* Value) { symbolManager_ = Value; }

  // The page the builder builds, while it does (none after): the nodes
  // appended while the parser reports a construct stand where the parser
  // stands, at the construct's end, for their lines and columns.
  void SetPage(std::string_view Text);
  // Set by the builder while the parser reports a construct that ends at
  // Place, -1 after: only then has the parser a place to give the nodes.
  void SetParserPlace(Integer Place) { parserPlace_ = Place; }

  void Reset();
  // A node that may hold others; AppendChild makes an attribute's node
  // (Kind ttAttribute) of its own kind.
  ComPtr<IDOMNode> NewNode(StringView Name, IDOMNode* Parent);
  ComPtr<IDOMNode> AppendChild(IDOMNode* Parent, StringView Name, bool Closed, Integer OffsetStart, Integer OffsetEnd,
                               TTagType Kind);
  ComPtr<IDOMNode> AddAttribute(IDOMNode* Node, IDOMNode* Tag, StringView Name, StringView Value, Integer OffsetStart,
                                Integer OffsetEnd);
  // The same with a value in well-formed UTF-8, as the node keeps it: the
  // builder's values come from the page so, and go on unconverted.
  ComPtr<IDOMNode> AddAttribute(IDOMNode* Node, IDOMNode* Tag, StringView Name, std::string_view Value,
                                Integer OffsetStart, Integer OffsetEnd);
  // A marker of the builder's on Node: an attribute node with no place in
  // the page. One of the builder's own names with a value of a tag's length
  // is a shared node (TSharedMarkerNode).
  ComPtr<IDOMNode> AddMarker(IDOMNode* Node, StringView Name, StringView Value);
  ComPtr<IDOMNode> AddMarker(IDOMNode* Node, StringView Name, std::string_view Value);
  static Integer FindAttrByName(IDOMNode* Node, StringView Name, ComPtr<IDOMNode>& Attribute);
  // Releases the tree below Node, children before attributes, in time
  // linear in its size and without recursion; clears Node.
  static void FreeNode(ComPtr<IDOMNode>& Node);
  static ComPtr<IDOMNode> NextSibling(IDOMNode* Node);
  static ComPtr<IDOMNode> PreviousSibling(IDOMNode* Node);
  static bool IsASPChild(IDOMNode* Node);

 private:
  // A node of the document's arena.
  template <class T>
  T* Made();
  // A construct's node of the document's arena, standing where the parser
  // stands.
  template <class T>
  ComPtr<IDOMNode> Placed(Integer OffsetStart, Integer OffsetEnd);
  // Node, made just now, of Kind with Name and its hash, below Parent.
  static ComPtr<IDOMNode> Named(ComPtr<IDOMNode> Node, StringView Name, IDOMNode* Parent, TTagType Kind);
  // Attribute given Value (UTF-8), as an attribute's node.
  static ComPtr<IDOMNode> Valued(ComPtr<IDOMNode> Attribute, std::string_view Value);
  // The shared marker of Name and Value; none where the marker is to have a
  // node of its own.
  ComPtr<IDOMNode> SharedMarker(StringView Name, std::string_view Value);

  // The shared markers, found by name and value.
  struct TSharedMarkerKey {
    StringView Name;
    std::string_view Value;
  };
  struct TSharedMarkerHash {
    using is_transparent = void;
    std::size_t operator()(const TSharedMarkerKey& Key) const;
    std::size_t operator()(const ComPtr<TSharedMarkerNode>& Node) const;
  };
  struct TSharedMarkerEqual {
    using is_transparent = void;
    static TSharedMarkerKey Key(const ComPtr<TSharedMarkerNode>& Node) { return {Node->Get_Name(), Node->Value()}; }
    static TSharedMarkerKey Key(const TSharedMarkerKey& Key) { return Key; }
    template <typename A, typename B>
    bool operator()(const A& Left, const B& Right) const {
      return Key(Left).Name == Key(Right).Name && Key(Left).Value == Key(Right).Value;
    }
  };

  // The arena of this build's nodes, held by the document and by each of
  // them: nodes kept after the document (by an undo step, a view) stay
  // whole, and its room goes with the last of them.
  struct TArenaRelease {
    void operator()(TNodeArena* Arena) const noexcept { Arena->Release(); }
  };
  std::unique_ptr<TNodeArena, TArenaRelease> arena_;
  ComPtr<IDOMNode> root_;
  std::unordered_set<ComPtr<TSharedMarkerNode>, TSharedMarkerHash, TSharedMarkerEqual> sharedMarkers_;
  bool generateWarnings_ = false;
  markup::TMLSymbolManager* symbolManager_ = nullptr;
  std::string_view page_;
  Integer parserPlace_ = -1;
};

// S without one leading and one trailing quote (double or single, each side
// on its own); texts shorter than two characters as they are.
String StripQuotes(StringView S);
std::string StripQuotes(std::string_view S);

// The value of Node's attribute Name (letter case ignored) without its
// quotes; empty when there is none.
String AttributeText(IDOMNode* Node, StringView Name);
// Removes Node's attribute Name (letter case ignored); false when it has none.
bool RemoveAttribute(IDOMNode* Node, StringView Name);
// Whether Name begins with Prefix, letter case ignored.
bool StartsWithText(StringView Name, StringView Prefix);
// A name or a construct carried in a marker: HTTP-encoded, so that no quote,
// comma or angle bracket of the page ends the marker early, and so that the
// browser, which lower-cases names, keeps it as it is.
String EncodeMarkerText(StringView Text);
// Encoded marker text as it was; none when it does not decode.
std::optional<String> DecodeMarkerText(StringView Encoded);
// White space that stands before a construct without attributes of its own
// (a comment, a declaration, server markup) travels as a comment that begins
// with this and holds it HTTP-encoded: a browser keeps a comment where the
// page has it, in the head or between the head and the body too, where a
// marker element would move the head's content into the body.
inline constexpr std::u16string_view kWhitespaceComment = u"quor_whitespace:";

// A formatting element the page leaves open carries this marker with a number
// of its own: the browser makes it again in what follows (with its
// attributes), and the save writes only the content of those copies.
inline constexpr std::u16string_view kCloneMarker = u"quor_clone";

// Ends an attribute's item in a tag's layout marker where the page wrote the
// attribute without a value (before a name that begins with "=" the browser
// writes it with an empty one), followed by the "=" with its blanks,
// encoded, where the page wrote one. HTTP encoding never leaves it bare.
inline constexpr char16_t kWrittenWithoutValue = u'~';
// Ends the item of an attribute with a value where the page wrote blanks
// around its "=", followed by that "=" with its blanks, encoded.
inline constexpr char16_t kEqualsAsWritten = u'^';

}  // namespace markdesk
