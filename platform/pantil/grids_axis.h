// One axis of a grid: the sizes of its columns (or rows) and where each one
// lies. A size of 0 or less hides the item: it takes no room. A shown item
// takes its size plus the grid-line width. Positions are kept as prefix sums
// in a Fenwick tree, so that a position, the item at a position and the next
// or previous shown item are found in logarithmic time however many items
// the axis holds.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/rtl/system.h"

namespace pantil {

// The element at From moves to To, those between shift by one.
template <class T>
void MoveElement(std::vector<T>& Items, rtl::Integer From, rtl::Integer To) {
  const auto from = Items.begin() + From;
  const auto to = Items.begin() + To;
  if (From < To)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
}

class TGridAxis {
 public:
  rtl::Integer Count() const { return static_cast<rtl::Integer>(sizes_.size()); }
  // Items added at the end take Size.
  void SetCount(rtl::Integer Count, rtl::Integer Size);
  // Every item takes Size.
  void Fill(rtl::Integer Size);
  rtl::Integer LineWidth() const { return lineWidth_; }
  void SetLineWidth(rtl::Integer Value);

  rtl::Integer Size(rtl::Integer Index) const { return sizes_[static_cast<size_t>(Index)]; }
  void SetSize(rtl::Integer Index, rtl::Integer Size);
  bool Shown(rtl::Integer Index) const { return Size(Index) > 0; }
  // The room the item takes: its size plus the line, nothing when hidden.
  rtl::Integer Room(rtl::Integer Index) const { return RoomOf(Size(Index)); }
  // The item at From moves to To, the items between shift by one.
  void Move(rtl::Integer From, rtl::Integer To);
  // Removes item Index.
  void Delete(rtl::Integer Index);

  // The offset of item Index from the start of item 0: the room of the items
  // before it. Index may be Count (the end of the axis).
  rtl::Int64 Start(rtl::Integer Index) const;
  rtl::Int64 Total() const { return Start(Count()); }
  // The item whose room holds Offset; Count when Offset lies past the end,
  // -1 when it is negative.
  rtl::Integer At(rtl::Int64 Offset) const;
  // The nearest shown item after Index, or before it; -1 when none.
  rtl::Integer NextShown(rtl::Integer Index) const;
  rtl::Integer PrevShown(rtl::Integer Index) const;

 private:
  rtl::Integer RoomOf(rtl::Integer Size) const { return Size > 0 ? Size + lineWidth_ : 0; }
  void Rebuild();
  void AddRoom(rtl::Integer Index, rtl::Int64 Delta);
  // The smallest index whose prefix sum (rooms of 0..index) exceeds Offset;
  // Count when none.
  rtl::Integer FirstPast(rtl::Int64 Offset) const;

  std::vector<rtl::Integer> sizes_;
  std::vector<rtl::Int64> tree_;
  rtl::Integer lineWidth_ = 1;
};

}  // namespace pantil
