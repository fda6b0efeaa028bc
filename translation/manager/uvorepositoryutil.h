// Opening the stand-alone repository window.
#pragma once

#include "platform/rtl/system.h"

namespace uvobase {

// Shows the repository window modally; a window that comes back minimized
// is set to the normal state.
void RepositoryExec();
// Loads FileName into the repository window; without the window (inside
// the host), opens it as the process's repository.
void RepositoryOpen(const rtl::String& FileName);

}  // namespace uvobase
