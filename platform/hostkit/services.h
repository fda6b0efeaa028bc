// The host's services object: packages cast it to the service interfaces
// they use (IWQEModuleServices, ...). It is empty outside the host, and a
// package then does without what the host would have told it. The in-memory
// host sets it while it runs.
#pragma once

#include "platform/rtl/interfaces.h"

namespace hostkit {

extern rtl::ComPtr<rtl::IInterface> QuorvanIDEServices;

}  // namespace hostkit
