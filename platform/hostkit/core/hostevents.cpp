#include "platform/hostkit/core/hostevents.h"

namespace hostkit {

THostEvent<void(rtl::TObject*)> MainFormCreated;
THostEvent<void(rtl::TObject*)> MainFormDestroyed;
TProjectOptionEvent EvProjectOptionLoad;
TProjectOptionEvent EvProjectOptionSave;
THostEvent<void(rtl::TObject*)> EvActiveProjectChanged;
THostEvent<void(rtl::TObject*)> EvContainerCreatorsChanged;

}  // namespace hostkit
