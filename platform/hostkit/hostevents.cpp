/*
 * Defines the program-wide event objects that the host's code and its handlers share.
 */
#include "platform/hostkit/hostevents.h"

namespace hostkit {

THostEvent<void(rtl::TObject*)> MainFormCreated;
TProjectOptionEvent EvProjectOptionLoad;
TProjectOptionEvent EvProjectOptionSave;
THostEvent<void(rtl::TObject*)> EvActiveProjectChanged;

}  // namespace hostkit
