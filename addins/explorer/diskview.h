// The file explorer package's unit table, for code that starts its units in
// process (tests) in the order the package starts them.
#pragma once

#include <span>

#include "platform/rtl/packages.h"

namespace diskview {

std::span<const rtl::TUnitInfo> PackageUnits();

}  // namespace diskview
