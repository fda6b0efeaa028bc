#include "platform/hostkit/core/hostevents.h"

#include "platform/hostkit/core/host.h"

namespace hostkit {

TMainFormEvent MainFormCreated(true);
TMainFormEvent MainFormDestroyed(false);
TProjectOptionEvent EvProjectOptionLoad;
TProjectOptionEvent EvProjectOptionSave;
THostEvent<void(rtl::TObject*)> EvActiveProjectChanged;
THostEvent<void(rtl::TObject*)> EvContainerCreatorsChanged;

void TMainFormEvent::Fire(rtl::TObject* Sender) {
  // Recorded first: the handlers, and what they register, see the main
  // window as it is when the event fires.
  if (THost* host = RunningHost()) host->mainFormExists_ = stands_;
  THostEvent::Fire(Sender);
}

void TMainFormEvent::Add(const THandler& Handler) {
  THostEvent::Add(Handler);
  if (!stands_ || !MainFormExists()) return;
  try {
    Handler(nullptr);
  } catch (...) {
    Remove(Handler);
    throw;
  }
}

bool MainFormExists() {
  const THost* host = RunningHost();
  return host && host->mainFormExists_;
}

}  // namespace hostkit
