// The module interface of an open document, as the to-do list reads and
// writes it: the code manager handler a package attached to the document,
// else the updater registered for its file name (FindCreateUpdaters), else
// the host's own source updater (an IToDoUpdater), which hands out the
// document's comments ("{...}", "(*...*)", "/*...*/" and "//" up to the line
// end, none inside quoted strings) at 0-based byte offsets and writes at
// those offsets through its edit buffer.
#pragma once

#include "platform/hostkit/addins/todointf.h"
#include "platform/hostkit/core/modules.h"

namespace hostkit {

// Null when FileName is not open.
ComPtr<rtl::IInterface> GetModuleIntf(const String& FileName);

}  // namespace hostkit
