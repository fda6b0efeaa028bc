/*
 * Defines the event object the header declares, once for the program.
 */
#include "platform/hostkit/ide/designerevents.h"

namespace hostkit {

THostEvent<void(rtl::IInterface*, rtl::TComponent*)> EvRootActivated;

}  // namespace hostkit
