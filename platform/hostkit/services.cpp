/*
 * Lets one object answer for services registered by interface, and keeps a list of notifiers. A
 * query goes to the registered service first and to the object's own interfaces when none is
 * registered.
 */
#include "platform/hostkit/services.h"

#include <algorithm>

namespace hostkit {

rtl::ComPtr<rtl::IInterface> QuorvanIDEServices;

void TIDEServices::SetService(const rtl::TGUID& Interface, const rtl::ComPtr<rtl::IInterface>& Service) {
  RemoveService(Interface);
  FServices.emplace_back(Interface, Service);
}

void TIDEServices::RemoveService(const rtl::TGUID& Interface) {
  std::erase_if(FServices, [&](const auto& Entry) { return Entry.first == Interface; });
}

bool TIDEServices::GetInterface(const rtl::TGUID& iid, void** obj) {
  // A match is final: if the registered service refuses the query, the object's own interfaces are
  // not tried.
  for (const auto& [guid, service] : FServices)
    if (guid == iid) return service->QueryInterface(iid, obj) == rtl::S_OK;
  return TImplements::GetInterface(iid, obj);
}

rtl::Integer TNotifierServices::AddNotifier(const rtl::ComPtr<rtl::IInterface>& Notifier) {
  FNotifiers.push_back(Notifier);
  return static_cast<rtl::Integer>(FNotifiers.size()) - 1;
}

void TNotifierServices::RemoveNotifier(rtl::Integer Index) {
  if (Index < 0 || Index >= static_cast<rtl::Integer>(FNotifiers.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  // The slot is emptied, not erased, so indexes given out earlier stay valid: after removing 1 of
  // 0, 1 and 2, the next notifier gets 3.
  FNotifiers[static_cast<std::size_t>(Index)] = nullptr;
}

// The copy lets a caller loop over it while notifiers are added or removed.
std::vector<rtl::ComPtr<rtl::IInterface>> TNotifierServices::Notifiers() const {
  std::vector<rtl::ComPtr<rtl::IInterface>> present;
  std::copy_if(FNotifiers.begin(), FNotifiers.end(), std::back_inserter(present),
               [](const auto& N) { return static_cast<bool>(N); });
  return present;
}

}  // namespace hostkit
