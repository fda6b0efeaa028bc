// Scope guards: a clean-up that runs when the scope that holds the guard is
// left. TScopeExit runs it however the scope is left; TScopeFail runs it only
// when the scope is left by an exception (one more is in flight than when the
// guard was made), then the exception goes on. A clean-up that raises while
// an exception is in flight ends the program, so it must not raise then; on
// a normal exit TScopeExit lets its clean-up's exception out.
//
//   busy_ = true;
//   rtl::TScopeExit done([&] { busy_ = false; });
#pragma once

#include <exception>
#include <utility>

namespace rtl {

template <typename F>
class [[nodiscard]] TScopeExit {
 public:
  explicit TScopeExit(F cleanUp) : cleanUp_(std::move(cleanUp)) {}
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;
  ~TScopeExit() noexcept(false) { cleanUp_(); }

 private:
  F cleanUp_;
};

template <typename F>
class [[nodiscard]] TScopeFail {
 public:
  explicit TScopeFail(F cleanUp) : cleanUp_(std::move(cleanUp)) {}
  TScopeFail(const TScopeFail&) = delete;
  TScopeFail& operator=(const TScopeFail&) = delete;
  ~TScopeFail() {
    if (std::uncaught_exceptions() > inFlight_) cleanUp_();
  }

 private:
  F cleanUp_;
  int inFlight_ = std::uncaught_exceptions();
};

}  // namespace rtl
