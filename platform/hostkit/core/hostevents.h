// The host's events: each keeps a list of handlers that packages add and
// remove (a method handler is removed by the same object and method); firing
// calls them in the order they were added. A handler may remove itself, or
// another, while the event fires: the handlers present when firing started
// are called unless removed before their turn.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/hostkit/core/projects.h"
#include "platform/rtl/events.h"
#include "platform/rtl/inifiles.h"

namespace hostkit {

template <typename Signature>
class THostEvent;

template <typename... A>
class THostEvent<void(A...)> {
 public:
  using THandler = rtl::TEvent<void(A...)>;

  void Add(const THandler& Handler) { handlers_.push_back(Handler); }
  void Remove(const THandler& Handler) {
    const auto it = std::find(handlers_.begin(), handlers_.end(), Handler);
    if (it != handlers_.end()) handlers_.erase(it);
  }
  rtl::Integer Count() const { return static_cast<rtl::Integer>(handlers_.size()); }

  void Fire(A... Args) {
    const std::vector<THandler> handlers = handlers_;
    for (const THandler& handler : handlers)
      if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) handler(Args...);
  }

 private:
  std::vector<THandler> handlers_;
};

using TProjectOptionEvent = THostEvent<void(rtl::TObject*, rtl::TCustomIniFile*, const ComPtr<ICustomProject>&)>;

// The two events of the host's main window. Firing one also records in the
// running host whether its main window stands. A handler added to the
// creation event while the main window stands is called at once: a package
// loaded into the running host has missed the start, and would otherwise
// make its commands and menus only when the host started again.
class TMainFormEvent : public THostEvent<void(rtl::TObject*)> {
 public:
  explicit TMainFormEvent(bool Stands) : stands_(Stands) {}
  // A handler that throws when called at once is not kept: the package's
  // start failed, and its code may leave without taking the handler back.
  void Add(const THandler& Handler);
  void Fire(rtl::TObject* Sender);

 private:
  const bool stands_;
};

// Fired once the host's main window exists.
extern TMainFormEvent MainFormCreated;
// Fired before the host's main window goes.
extern TMainFormEvent MainFormDestroyed;
// Whether the running host's main window stands: from the firing of
// MainFormCreated until that of MainFormDestroyed; false outside a host.
bool MainFormExists();
// A project's options file was read (Load) or is about to be written (Save);
// the handlers read or write their sections of it.
extern TProjectOptionEvent EvProjectOptionLoad;
extern TProjectOptionEvent EvProjectOptionSave;
extern THostEvent<void(rtl::TObject*)> EvActiveProjectChanged;
// A container creator was registered with the container manager or taken
// out of it (the package that made it goes): the project tree makes its
// nodes again, so that it keeps none a creator of a gone package made.
extern THostEvent<void(rtl::TObject*)> EvContainerCreatorsChanged;

}  // namespace hostkit
