// What the host's component designer tells of the designers: which root the
// user now designs.
#pragma once

#include "platform/hostkit/core/hostevents.h"
#include "platform/rtl/classes.h"

namespace hostkit {

// Sender became the active designer, of Root; no root for a designer of
// something other than components (a page's Design view).
extern THostEvent<void(rtl::IInterface* Sender, rtl::TComponent* Root)> EvRootActivated;

}  // namespace hostkit
