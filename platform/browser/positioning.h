// Where the library puts the elements an editor inserts: in the flow of the
// page's text or at a point of its grid (absolutely positioned). The
// designer sets it from its options when they are saved.
#pragma once

#include "platform/rtl/system.h"

namespace browser {

// 0 for grid layout, 1 (the start value) for flow layout; any other number
// counts as 1.
void SetDefaultPositioning(rtl::Integer Value);
rtl::Integer GetDefaultPositioning();

}  // namespace browser
