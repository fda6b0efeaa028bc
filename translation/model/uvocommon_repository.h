// The one-call repository lookup the form-file translator uses for single
// texts outside a manager's batch.
#pragma once

#include "platform/rtl/system.h"
#include "platform/win/windows.h"

namespace uvobase {

// Starts a batch of its own on the repository services (the comment not
// offered, skipping offered) and replaces S by the translation to use for
// it; true when that translation came from the repository.
bool GetTranslation(win::LCID OrigLCID, win::LCID XlatLCID, rtl::String& S);

}  // namespace uvobase
