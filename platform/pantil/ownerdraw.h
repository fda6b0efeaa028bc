// The state an owner-drawn item is painted in, shared by the list controls
// that let their owner paint their items.
#pragma once

#include "platform/rtl/system.h"

namespace pantil {

enum TOwnerDrawStateItem { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive };
using TOwnerDrawState = rtl::Set<TOwnerDrawStateItem, 8>;

}  // namespace pantil
