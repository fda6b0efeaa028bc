/*
 * Keeps members sorted as they are added and offers a module to each in turn.
 */
#include "platform/hostkit/core/gauntlet.h"

#include <algorithm>

namespace hostkit {

void TModuleHandlerGauntlet::Add(TModuleHandlerGauntletMember* Member, Integer Order) {
  // The search lands behind equal orders: adding 5 to 1, 5, 9 inserts at index 2.
  const auto at = std::upper_bound(members_.begin(), members_.end(), Order,
                                   [](Integer O, const auto& Entry) { return O < Entry.first; });
  members_.insert(at, {Order, Member});
}

void TModuleHandlerGauntlet::Remove(TModuleHandlerGauntletMember* Member) {
  std::erase_if(members_, [&](const auto& Entry) { return Entry.second == Member; });
}

void TModuleHandlerGauntlet::Offer(const ComPtr<IWQEModule>& Module) {
  // The loop runs over a copy, so AttachHandler may add or remove members.
  const auto members = members_;
  for (const auto& [order, member] : members) member->AttachHandler(Module);
}

TModuleHandlerGauntlet& ModuleHandlerGauntlet() {
  static TModuleHandlerGauntlet gauntlet;
  return gauntlet;
}

}  // namespace hostkit
