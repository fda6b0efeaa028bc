/*
 * Answers interface requests on behalf of the host and keeps the notifiers that packages add. A
 * request is matched against the registered interface ids and passed to the service found, or else
 * to the base class. Notifiers are known by their position, which stays fixed for the life of the
 * list.
 */
#include "platform/hostkit/core/services.h"

#include <algorithm>

#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"

namespace hostkit {

rtl::ComPtr<rtl::IInterface> QuorvanIDEServices;

void TIDEServices::SetService(const rtl::TGUID& Interface, const rtl::ComPtr<rtl::IInterface>& Service) {
  // Removing first keeps one entry per interface, so registering again replaces the earlier
  // service.
  RemoveService(Interface);
  services_.emplace_back(Interface, Service);
}

void TIDEServices::RemoveService(const rtl::TGUID& Interface) {
  std::erase_if(services_, [&](const auto& Entry) { return Entry.first == Interface; });
}

bool TIDEServices::GetInterface(const rtl::TGUID& iid, void** obj) {
  for (const auto& [guid, service] : services_)
    if (guid == iid) return service->QueryInterface(iid, obj) == rtl::S_OK;
  return TImplements::GetInterface(iid, obj);
}

rtl::Integer TNotifierServices::AddNotifier(const rtl::ComPtr<rtl::IInterface>& Notifier) {
  notifiers_.push_back(Notifier);
  return static_cast<rtl::Integer>(notifiers_.size()) - 1;
}

void TNotifierServices::RemoveNotifier(rtl::Integer Index) {
  if (Index < 0 || Index >= static_cast<rtl::Integer>(notifiers_.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  // Empties the slot instead of erasing it: after removing 1 of 0 to 2, index 2 still names the
  // same notifier.
  notifiers_[static_cast<std::size_t>(Index)] = nullptr;
}

rtl::String TNotifierServices::GetBinDirectory() {
  return binDirectory_.empty() ? rtl::ExtractFileDir(rtl::ExeName()) : binDirectory_;
}

std::vector<rtl::ComPtr<rtl::IInterface>> TNotifierServices::Notifiers() const {
  std::vector<rtl::ComPtr<rtl::IInterface>> present;
  std::copy_if(notifiers_.begin(), notifiers_.end(), std::back_inserter(present),
               [](const auto& N) { return static_cast<bool>(N); });
  return present;
}

}  // namespace hostkit
