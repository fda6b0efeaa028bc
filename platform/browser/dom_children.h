// The children of a node, in a list with a gap: a run of free places that
// follows the last edit. An edit where the gap stands costs the same however
// many siblings there are; moving the gap to another place costs the
// siblings it passes. Each child keeps its place in the list, which only the
// list changes, so a child's position among its siblings is known at once.
// The block comes from the document's arena, as the nodes do: the list is
// told the document whenever it may make or free one, and its node empties
// it (TakeAll) before it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace browser {

class Document;
class Node;

class ChildList {
 public:
  ChildList() = default;
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  ~ChildList() = default;

  std::size_t size() const { return IsOnly() ? 1 : Held() != nullptr ? Held()->places - GapSize() : 0; }
  bool empty() const { return size() == 0; }
  Node* operator[](std::size_t Index) const { return IsOnly() ? Only() : Places()[PlaceOf(Index)]; }
  // The position of the child that stands at Place.
  std::size_t IndexOfPlace(std::size_t Place) const {
    return IsOnly() || Place < GapStart() ? Place : Place - GapSize();
  }

  void Insert(Document& Owner, std::size_t Index, std::unique_ptr<Node> Child);
  void Append(Document& Owner, std::unique_ptr<Node> Child);
  void InsertRange(Document& Owner, std::size_t Index, std::vector<std::unique_ptr<Node>> Children);
  std::unique_ptr<Node> Take(std::size_t Index);
  std::vector<std::unique_ptr<Node>> TakeRange(std::size_t First, std::size_t Count);
  // Every child appended to Into, the list left empty.
  void TakeAll(Document& Owner, std::vector<std::unique_ptr<Node>>& Into);
  // Room for Count places in all.
  void Reserve(Document& Owner, std::size_t Count);

 private:
  // The places and their count, behind a header in one block made with the
  // second child: a page has as many nodes as tags and texts, most of them
  // without children, and a list is one pointer.
  struct Block {
    std::uint32_t capacity;
    std::uint32_t places;
    std::uint32_t gapStart;
    std::uint32_t gapEnd;
  };

  bool IsOnly() const { return (slot_ & 1) != 0; }
  Node* Only() const { return reinterpret_cast<Node*>(slot_ - 1); }
  // The block, when the list has one.
  Block* Held() const { return IsOnly() ? nullptr : reinterpret_cast<Block*>(slot_); }
  static std::size_t Bytes(std::size_t Capacity) { return sizeof(Block) + Capacity * sizeof(Node*); }
  // The only child put in a block of its own, for an edit of the list.
  void Unfold(Document& Owner);
  Node** Places() const { return reinterpret_cast<Node**>(Held() + 1); }
  std::size_t GapStart() const { return Held() != nullptr ? Held()->gapStart : 0; }
  std::size_t GapSize() const { return Held()->gapEnd - Held()->gapStart; }
  std::size_t PlaceOf(std::size_t Index) const { return Index < Held()->gapStart ? Index : Index + GapSize(); }
  // The gap made to start before the child at Index, in the block.
  void MoveGap(std::size_t Index);
  // The same, with room for Count.
  void OpenGap(Document& Owner, std::size_t Index, std::size_t Count);
  // Moves Count places from From to To and tells each child its new place.
  void Shift(std::size_t From, std::size_t To, std::size_t Count);
  // A block of Capacity places holding the places of this one, with Extra
  // empty places put in at the gap's end.
  void Regrow(Document& Owner, std::size_t Capacity, std::size_t Extra);

  // Nothing; the block holding the children in order, the gap's places
  // empty; or, its lowest bit set, the only child: most nodes that have
  // children have one, which then takes no block. Each child owned.
  std::uintptr_t slot_ = 0;
};

}  // namespace browser
