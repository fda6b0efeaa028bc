// Loaded-module queries. A module is a package started in this process (by
// rtl::LoadPackage or as a package another one requires) or a name
// registered as loaded, as the in-memory host does for its core package.
#pragma once

#include "platform/rtl/system.h"
#include "platform/win/windows.h"

namespace win {

// Non-zero when a module of that file name is loaded: the same value for the
// same name while the process runs. The name is compared without its
// directory and without regard to letter case; a ".qpl" name also stands for
// the package of its stem.
HMODULE GetModuleHandle(const rtl::String& moduleName);
// The file name of the main program (rtl::ExeName()) for module 0; "" for
// any other module.
rtl::String GetModuleFileName(HMODULE module);

// Counts a module as loaded (or once less), by file name; unregistering a
// module that is not registered does nothing.
void RegisterLoadedModule(const rtl::String& moduleName);
void UnregisterLoadedModule(const rtl::String& moduleName);

}  // namespace win
