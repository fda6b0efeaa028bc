// What the form translator's units share: the ordering of form notes items.
#pragma once

#include "platform/rtl/interfaces.h"
#include "translation/model/uvointf.h"

namespace mfm160 {

using namespace rtl;

// Sorts Items between L and R (inclusive) in place by ascending order of each
// item taken as a form notes item, exchanging items through the list. Items
// of equal order keep no particular order. It takes O(n log n) exchanges and
// comparisons whatever the order of the items, and a stack of O(log n).
void QuickSortReOrder(uvobase::IUVONotesItems& Items, Integer L, Integer R);

}  // namespace mfm160
