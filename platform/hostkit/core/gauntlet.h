// The host's module handler chain: the host offers every module it opens to
// the members in their order, and each may attach its own handler to the
// module (a project answers the interfaces of the handlers attached to it,
// and owns them).
#pragma once

#include <vector>

#include "platform/hostkit/core/modules.h"

namespace hostkit {

class TModuleHandlerGauntletMember : public rtl::TObject {
 public:
  virtual void AttachHandler(const ComPtr<IWQEModule>& Module) = 0;
};

class TModuleHandlerGauntlet {
 public:
  // Members with lower Order are offered a module first; equal orders keep
  // the order added.
  void Add(TModuleHandlerGauntletMember* Member, Integer Order);
  void Remove(TModuleHandlerGauntletMember* Member);
  void Offer(const ComPtr<IWQEModule>& Module);
  Integer Count() const { return static_cast<Integer>(members_.size()); }

 private:
  std::vector<std::pair<Integer, TModuleHandlerGauntletMember*>> members_;
};

TModuleHandlerGauntlet& ModuleHandlerGauntlet();

}  // namespace hostkit
