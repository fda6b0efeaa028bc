// The class library's unit table, for code that starts its units in process
// (tests) in the order the package starts them.
#pragma once

#include <span>

#include "platform/rtl/packages.h"

namespace pantil {

std::span<const rtl::TUnitInfo> PackageUnits();

}  // namespace pantil
