// The package's unit table, for code that starts the package's units in
// process (tests) in the order the package starts them.
#pragma once

#include <span>

#include "platform/rtl/packages.h"

namespace markdesk {

std::span<const rtl::TUnitInfo> PackageUnits();

}  // namespace markdesk
