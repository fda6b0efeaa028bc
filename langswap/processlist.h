// Whether a program is running, from the system's process list.
#pragma once

#include "platform/rtl/system.h"

namespace langswap {

// True when a process's executable file name, or its whole entry (the
// program as it was started, folder included), equals ExeName, letter case
// ignored. The system's name of each process counts as its file name too.
bool IsProcessRunning(const rtl::String& ExeName);

}  // namespace langswap
