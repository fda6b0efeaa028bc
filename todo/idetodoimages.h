// The to-do list window's images, drawn once: the four check boxes, the
// priority header's mark and the two sort marks.
#pragma once

#include "platform/pantil/imglist.h"

namespace tasknotes {

inline constexpr rtl::Integer imgCheckedEditable = 0;
inline constexpr rtl::Integer imgUncheckedEditable = 1;
inline constexpr rtl::Integer imgCheckedReadOnly = 2;
inline constexpr rtl::Integer imgUncheckedReadOnly = 3;
inline constexpr rtl::Integer imgPriority = 4;
inline constexpr rtl::Integer imgSortAscending = 8;
inline constexpr rtl::Integer imgSortDescending = 9;

// Fills List (16 x 16) with the window's ten images; 5 to 7 are empty.
void MakeToDoImages(pantil::TImageList& List);

}  // namespace tasknotes
