#include "platform/hostkit/services.h"

namespace hostkit {

rtl::ComPtr<rtl::IInterface> QuorvanIDEServices;

}  // namespace hostkit
