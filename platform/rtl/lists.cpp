/*
 * Pointer lists over a vector, where bringing a non-null item in or deleting one ends in the
 * virtual Notify, through which the owning list frees its objects. The vector is changed before
 * Notify runs, so the hook sees the list in its new state. Clear goes through SetCount and Delete,
 * so items are reported one by one. Exchange, Move and Sort only reorder and notify nobody.
 */
#include "platform/rtl/lists.h"

#include <algorithm>
#include <utility>

namespace rtl {

namespace {

constexpr std::size_t At(Integer index) {
  return static_cast<std::size_t>(index);
}

void QuickSortRange(Integer L, Integer R, const std::function<Integer(Integer, Integer)>& Compare,
                    const std::function<void(Integer, Integer)>& Exchange) {
  while (L < R) {
    Integer I = L;
    Integer J = R;
    // The pivot is kept as a position, since Compare takes only positions. For L = 0 and R = 5 it
    // is 2; this form cannot overflow as (L + R) / 2 could.
    Integer P = L + (R - L) / 2;
    do {
      while (I < R && Compare(I, P) < 0) ++I;
      while (J > L && Compare(J, P) > 0) --J;
      if (I <= J) {
        if (I != J) Exchange(I, J);
        // The pivot moves with the exchange.
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    // Recurses into the shorter part and loops over the longer, so a nested call gets at most half
    // the range and the depth grows with the logarithm of the count.
    if (J - L < R - I) {
      QuickSortRange(L, J, Compare, Exchange);
      L = I;
    } else {
      QuickSortRange(I, R, Compare, Exchange);
      R = J;
    }
  }
}

}  // namespace

void detail::QuickSort(Integer Count, const std::function<Integer(Integer, Integer)>& Compare,
                       const std::function<void(Integer, Integer)>& Exchange) {
  QuickSortRange(0, Count - 1, Compare, Exchange);
}

TList::~TList() {
  Clear();
}

void TList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (%d)", {Index});
}

void TList::SetCount(Integer NewCount) {
  if (NewCount < 0) throw EListError(u"List count out of bounds (%d)", {NewCount});
  if (NewCount > Count()) {
    items_.resize(At(NewCount), nullptr);
    return;
  }
  // Runs from the back, so each erase shifts nothing.
  for (Integer i = Count() - 1; i >= NewCount; --i) Delete(i);
}

void TList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < Count()) throw EListError(u"List capacity out of bounds (%d)", {NewCapacity});
  if (At(NewCapacity) == items_.capacity()) return;
  // A fresh vector is filled and swapped in because reserve on the old one could not lower its
  // capacity.
  std::vector<Pointer> resized;
  resized.reserve(At(NewCapacity));
  resized.assign(items_.begin(), items_.end());
  items_.swap(resized);
}

Pointer TList::Items(Integer Index) const {
  CheckIndex(Index);
  return items_[At(Index)];
}

void TList::Put(Integer Index, Pointer Item) {
  CheckIndex(Index);
  Pointer old = std::exchange(items_[At(Index)], Item);
  // Putting the same pointer back must stop here: an owning list would otherwise free an object it
  // still holds.
  if (old == Item) return;
  if (old) Notify(old, lnDeleted);
  if (Item) Notify(Item, lnAdded);
}

Integer TList::Add(Pointer Item) {
  const Integer index = Count();
  Insert(index, Item);
  return index;
}

void TList::Insert(Integer Index, Pointer Item) {
  if (Index < 0 || Index > Count()) throw EListError(u"List index out of bounds (%d)", {Index});
  items_.insert(items_.begin() + Index, Item);
  if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
  CheckIndex(Index);
  Pointer item = items_[At(Index)];
  items_.erase(items_.begin() + Index);
  if (item) Notify(item, lnDeleted);
}

Integer TList::Remove(Pointer Item) {
  const Integer index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

Pointer TList::Extract(Pointer Item) {
  const Integer index = IndexOf(Item);
  if (index < 0) return nullptr;
  items_.erase(items_.begin() + index);
  if (Item) Notify(Item, lnExtracted);
  return Item;
}

Integer TList::IndexOf(Pointer Item) const {
  const auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<Integer>(it - items_.begin());
}

void TList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(items_[At(Index1)], items_[At(Index2)]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  const auto cur = items_.begin() + CurIndex;
  const auto target = items_.begin() + NewIndex;
  // With a, b, c, d, Move(0, 2) rotates the first three to give b, c, a, d; Move(3, 1) rotates the
  // last three to give a, d, b, c.
  if (CurIndex < NewIndex)
    std::rotate(cur, cur + 1, target + 1);
  else
    std::rotate(target, cur, cur + 1);
}

void TList::Pack() {
  std::erase(items_, nullptr);
}

void TList::Clear() {
  SetCount(0);
  SetCapacity(0);
}

void TList::Sort(const TListSortCompare& Compare) {
  detail::QuickSort(
      Count(), [&](Integer i, Integer j) { return Compare(items_[At(i)], items_[At(j)]); },
      [&](Integer i, Integer j) { std::swap(items_[At(i)], items_[At(j)]); });
}

void TList::Notify(Pointer, TListNotification) {}

// Must clear here: once ~TList runs, Notify resolves to TList's empty version and owned objects
// would leak.
TObjectList::~TObjectList() {
  Clear();
}

void TObjectList::Notify(Pointer Ptr, TListNotification Action) {
  if (ownsObjects_ && Action == lnDeleted) delete static_cast<TObject*>(Ptr);
  TList::Notify(Ptr, Action);
}

}  // namespace rtl
