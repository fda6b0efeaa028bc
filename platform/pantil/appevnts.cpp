// Application events components.
#include "platform/pantil/appevnts.h"

#include <algorithm>
#include <vector>

namespace pantil {

namespace {

// The components alive, in creation order.
std::vector<TApplicationEvents*>& Listeners() {
  // Built on first use, so a component created during static initialisation finds it ready.
  static std::vector<TApplicationEvents*> listeners;
  return listeners;
}

}  // namespace

TApplicationEvents::TApplicationEvents(TComponent* AOwner) : TComponent(AOwner) {
  Listeners().push_back(this);
}

TApplicationEvents::~TApplicationEvents() {
  std::erase(Listeners(), this);
}

void DispatchApplicationIdle(bool& Done) {
  const std::vector<TApplicationEvents*> listeners = Listeners();
  for (TApplicationEvents* each : listeners) {
    // The loop runs over a copy, so handlers may create or free components. This search skips the
    // freed ones before they are touched; new ones wait for the next dispatch.
    if (std::find(Listeners().begin(), Listeners().end(), each) == Listeners().end()) continue;
    if (each->OnIdle) each->OnIdle(each, Done);
  }
}

bool DispatchApplicationException(TObject* Sender, rtl::Exception& E) {
  bool heard = false;
  const std::vector<TApplicationEvents*> listeners = Listeners();
  for (TApplicationEvents* each : listeners) {
    // Membership is tested first, since a freed component's OnException must not be read.
    if (std::find(Listeners().begin(), Listeners().end(), each) == Listeners().end() || !each->OnException) continue;
    heard = true;
    each->OnException(Sender, &E);
  }
  return heard;
}

}  // namespace pantil
