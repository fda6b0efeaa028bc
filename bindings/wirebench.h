// The package's unit table, for code that starts the package's units in
// process (tests) in the order the package starts them, and the units'
// Register procedures the host calls once the package is loaded.
#pragma once

#include <span>

#include "platform/rtl/packages.h"

namespace wirebench {

std::span<const rtl::TUnitInfo> PackageUnits();
// The designers', the binding components' and the database links'
// registrations, in the package's unit order.
void RegisterPackage();

}  // namespace wirebench
