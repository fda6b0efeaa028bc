// The host's package loader: a design package is loaded (its units started)
// and then registered with the host through its entry "<file stem>_IDERegister",
// or "<file stem>_Register" for a package that has only that; unloading it
// shuts its units down, which takes back what it registered.
//
// Each load of a design package is a class group of its own, inheriting
// from the base group: the class library's CurrentGroup is that group while
// the package starts and registers, and the group's change is reported
// (pantil::GroupChanged) when the package is unloaded, before its units
// shut down, so registries that outlive it drop what it registered.
#pragma once

#include "platform/rtl/packages.h"

namespace hostkit {

// Raises rtl::EPackageError when the file cannot be loaded or has neither
// entry (the package is unloaded again then, and its group reported).
rtl::TPackageHandle LoadDesignPackage(const rtl::String& Path);
void UnloadDesignPackage(rtl::TPackageHandle Package);

}  // namespace hostkit
