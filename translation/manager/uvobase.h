// The core package's unit table, for code that starts part of the package in
// process (tests and benchmarks) in the order the package starts it.
#pragma once

#include <span>

#include "platform/rtl/packages.h"

namespace uvobase {

std::span<const rtl::TUnitInfo> PackageUnits();

}  // namespace uvobase
