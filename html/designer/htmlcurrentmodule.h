// The host's current module as one of the designer's interfaces: the module
// itself answers, or one of the handlers the designer attached to it (the
// host's modules do not answer their handlers' interfaces).
#pragma once

#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"

namespace markdesk {

inline rtl::ComPtr<hostkit::IWQEModule> CurrentHostModule() {
  rtl::ComPtr<hostkit::IWQEModuleServices> services;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &services)) return nullptr;
  return services->CurrentModule();
}

inline bool HasCurrentModule() {
  return static_cast<bool>(CurrentHostModule());
}

template <typename I>
rtl::ComPtr<I> CurrentModuleAs() {
  const rtl::ComPtr<hostkit::IWQEModule> module = CurrentHostModule();
  if (!module) return nullptr;
  if (auto direct = module.template Query<I>()) return direct;
  if (const hostkit::TDocModule* doc = hostkit::FindDocModule(module->GetFileName()))
    for (const auto& handler : doc->ModuleHandlers())
      if (auto answer = handler.template Query<I>()) return answer;
  return nullptr;
}

}  // namespace markdesk
