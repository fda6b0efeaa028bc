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

  std::size_t size() const { return places_.size() - GapSize(); }
  bool empty() const { return size() == 0; }
  Node* operator[](std::size_t Index) const { return places_[PlaceOf(Index)]; }
  // The position of the child that stands at Place.
  std::size_t IndexOfPlace(std::size_t Place) const { return Place < gapStart_ ? Place : Place - GapSize(); }

  void Insert(std::size_t Index, std::unique_ptr<Node> Child);
  void Append(std::unique_ptr<Node> Child);
  void InsertRange(std::size_t Index, std::vector<std::unique_ptr<Node>> Children);
  std::unique_ptr<Node> Take(std::size_t Index);
  std::vector<std::unique_ptr<Node>> TakeRange(std::size_t First, std::size_t Count);
  // Every child appended to Into, the list left empty.
  void TakeAll(std::vector<std::unique_ptr<Node>>& Into);
  void Reserve(std::size_t Count) { places_.reserve(Count); }

 private:
  std::size_t GapSize() const { return gapEnd_ - gapStart_; }
  std::size_t PlaceOf(std::size_t Index) const { return Index < gapStart_ ? Index : Index + GapSize(); }
  // The gap made to start before the child at Index, with room for Count.
  void OpenGap(std::size_t Index, std::size_t Count);
  // Moves Count places from From to To and tells each child its new place.
  void Shift(std::size_t From, std::size_t To, std::size_t Count);

  // The children in order, the gap's places empty; each child owned.
  std::vector<Node*> places_;
  std::uint32_t gapStart_ = 0;
  std::uint32_t gapEnd_ = 0;
};

}  // namespace browser
