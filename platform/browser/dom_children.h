// The children of a node, in a list with a gap: a run of free places that
// follows the last edit. An edit where the gap stands costs the same however
// many siblings there are; moving the gap to another place costs the
// siblings it passes. Each child keeps its place in the list, which only the
// list changes, so a child's position among its siblings is known at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace browser {

class Node;

class ChildList {
 public:
  ChildList() = default;
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  ~ChildList();

  std::size_t size() const { return block_ != nullptr ? block_->places - GapSize() : 0; }
  bool empty() const { return size() == 0; }
  Node* operator[](std::size_t Index) const { return Places()[PlaceOf(Index)]; }
  // The position of the child that stands at Place.
  std::size_t IndexOfPlace(std::size_t Place) const { return Place < GapStart() ? Place : Place - GapSize(); }

  void Insert(std::size_t Index, std::unique_ptr<Node> Child);
  void Append(std::unique_ptr<Node> Child);
  void InsertRange(std::size_t Index, std::vector<std::unique_ptr<Node>> Children);
  std::unique_ptr<Node> Take(std::size_t Index);
  std::vector<std::unique_ptr<Node>> TakeRange(std::size_t First, std::size_t Count);
  // Every child appended to Into, the list left empty.
  void TakeAll(std::vector<std::unique_ptr<Node>>& Into);
  // Room for Count places in all.
  void Reserve(std::size_t Count);

 private:
  // The places and their count, behind a header in one block made with the
  // first child: a page has as many nodes as tags and texts, most of them
  // without children, and an empty list is one pointer.
  struct Block {
    std::uint32_t capacity;
    std::uint32_t places;
    std::uint32_t gapStart;
    std::uint32_t gapEnd;
  };

  Node** Places() const { return reinterpret_cast<Node**>(block_ + 1); }
  std::size_t GapStart() const { return block_ != nullptr ? block_->gapStart : 0; }
  std::size_t GapSize() const { return block_->gapEnd - block_->gapStart; }
  std::size_t PlaceOf(std::size_t Index) const { return Index < block_->gapStart ? Index : Index + GapSize(); }
  // The gap made to start before the child at Index, with room for Count.
  void OpenGap(std::size_t Index, std::size_t Count);
  // Moves Count places from From to To and tells each child its new place.
  void Shift(std::size_t From, std::size_t To, std::size_t Count);
  // A block of Capacity places holding the places of this one, with Extra
  // empty places put in at the gap's end.
  void Regrow(std::size_t Capacity, std::size_t Extra);

  // The children in order, the gap's places empty; each child owned.
  Block* block_ = nullptr;
};

}  // namespace browser
