// Restoring the grid's state however a handler of the owner leaves: the
// grid's brackets and flags are undone when the scope ends, also when an
// event handler raises.
#pragma once

#include <utility>

namespace uvobase {

template <typename F>
class TScopeExit {
 public:
  explicit TScopeExit(F Action) : FAction(std::move(Action)) {}
  ~TScopeExit() { FAction(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  F FAction;
};

}  // namespace uvobase
