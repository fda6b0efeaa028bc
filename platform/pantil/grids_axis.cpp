#include "platform/pantil/grids_axis.h"

#include <algorithm>
#include <bit>

namespace pantil {

using rtl::Int64;
using rtl::Integer;

// A node of the tree covers only indexes up to its own, so a shorter tree is
// the tree's prefix and a new last node is computed from the nodes before
// it: adding or removing a row at the end costs a logarithmic step, not a
// rebuild.
void TGridAxis::SetCount(Integer Count, Integer Size) {
  const size_t n = static_cast<size_t>(std::max(Count, 0));
  sizes_.resize(n, Size);
  if (n <= tree_.size()) {
    tree_.resize(n);
    return;
  }
  while (tree_.size() < n) {
    const auto i = static_cast<Integer>(tree_.size());
    tree_.push_back(RoomOf(Size) + Start(i) - Start(i & (i + 1)));
  }
}

void TGridAxis::Fill(Integer Size) {
  std::fill(sizes_.begin(), sizes_.end(), Size);
  Rebuild();
}

void TGridAxis::SetLineWidth(Integer Value) {
  lineWidth_ = Value;
  Rebuild();
}

void TGridAxis::SetSize(Integer Index, Integer Size) {
  const Integer old = RoomOf(sizes_[static_cast<size_t>(Index)]);
  sizes_[static_cast<size_t>(Index)] = Size;
  AddRoom(Index, static_cast<Int64>(RoomOf(Size)) - old);
}

void TGridAxis::Move(Integer From, Integer To) {
  MoveElement(sizes_, From, To);
  Rebuild();
}

void TGridAxis::Delete(Integer Index) {
  sizes_.erase(sizes_.begin() + Index);
  Rebuild();
}

void TGridAxis::Rebuild() {
  const size_t n = sizes_.size();
  tree_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    tree_[i] += RoomOf(sizes_[i]);
    const size_t parent = i | (i + 1);
    if (parent < n) tree_[parent] += tree_[i];
  }
}

void TGridAxis::AddRoom(Integer Index, Int64 Delta) {
  if (Delta == 0) return;
  for (size_t i = static_cast<size_t>(Index); i < tree_.size(); i |= i + 1) tree_[i] += Delta;
}

Int64 TGridAxis::Start(Integer Index) const {
  Int64 sum = 0;
  for (Integer i = Index - 1; i >= 0; i = (i & (i + 1)) - 1) sum += tree_[static_cast<size_t>(i)];
  return sum;
}

Integer TGridAxis::FirstPast(Int64 Offset) const {
  const size_t n = tree_.size();
  size_t taken = 0;
  Int64 sum = 0;
  for (size_t step = n ? std::bit_floor(n) : 0; step; step >>= 1) {
    const size_t next = taken + step;
    if (next <= n && sum + tree_[next - 1] <= Offset) {
      taken = next;
      sum += tree_[next - 1];
    }
  }
  return static_cast<Integer>(taken);
}

Integer TGridAxis::At(Int64 Offset) const {
  return Offset < 0 ? -1 : FirstPast(Offset);
}

Integer TGridAxis::NextShown(Integer Index) const {
  const Integer next = FirstPast(Start(Index + 1));
  return next < Count() ? next : -1;
}

Integer TGridAxis::PrevShown(Integer Index) const {
  const Int64 before = Start(Index);
  return before > 0 ? FirstPast(before - 1) : -1;
}

}  // namespace pantil
