// The engine's own units with start-up or shutdown code, in the order the
// core package's unit table starts them. The package starts them among its
// user-interface units; the engine's tests start them without those.
#pragma once

#include <span>

#include "platform/rtl/packages.h"

namespace uvobase {

std::span<const rtl::TUnitInfo> EngineUnits();

}  // namespace uvobase
