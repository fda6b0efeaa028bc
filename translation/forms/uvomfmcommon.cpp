#include "translation/forms/uvomfmcommon.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace mfm160 {

void QuickSortReOrder(uvobase::IUVONotesItems& Items, Integer L, Integer R) {
  if (R <= L) return;
  // The orders are read once and sorted apart from the list (the library's
  // sort bounds both time and stack for every input); the list then follows
  // the permutation, cycle by cycle, through its exchange operation.
  std::vector<std::pair<Integer, Integer>> orders;
  orders.reserve(static_cast<std::size_t>(R - L + 1));
  for (Integer i = L; i <= R; ++i) {
    ComPtr<uvobase::IUVOFormNotesItem> item;
    Supports(Items.GetI(i), &item);
    orders.emplace_back(item ? item->GetOrder() : 0, i);
  }
  std::sort(orders.begin(), orders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Slot k is to receive the item now at orders[k].second; where[] tracks
  // where each original item sits while the exchanges move them.
  const auto n = orders.size();
  std::vector<Integer> at(n), where(n);
  for (std::size_t k = 0; k < n; ++k) at[k] = where[k] = static_cast<Integer>(k);
  for (std::size_t k = 0; k < n; ++k) {
    const auto source = static_cast<std::size_t>(orders[k].second - L);
    const Integer from = where[source];
    if (from == static_cast<Integer>(k)) continue;
    Items.Exchange(L + static_cast<Integer>(k), L + from);
    const auto displaced = static_cast<std::size_t>(at[k]);
    where[displaced] = from;
    at[static_cast<std::size_t>(from)] = at[k];
    where[source] = static_cast<Integer>(k);
    at[k] = static_cast<Integer>(source);
  }
}

}  // namespace mfm160
