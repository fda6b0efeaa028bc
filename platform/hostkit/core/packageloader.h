// The host's package loader: a design package is loaded (its units started)
// and then registered with the host through its entry "<file stem>_IDERegister",
// or "<file stem>_Register" for a package that has only that; unloading it
// shuts its units down, which takes back what it registered.
#pragma once

#include "platform/rtl/packages.h"

namespace hostkit {

// Raises rtl::EPackageError when the file cannot be loaded or has neither
// entry (the package is unloaded again then).
rtl::TPackageHandle LoadDesignPackage(const rtl::String& Path);
void UnloadDesignPackage(rtl::TPackageHandle Package);

}  // namespace hostkit
