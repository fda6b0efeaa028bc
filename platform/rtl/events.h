// Events: a handler bound either to an object and one of its member functions
// (comparable, like a method pointer: same object and same method compare
// equal) or to a callable such as a lambda (equal only to its own copies).
#pragma once

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <utility>

namespace rtl {

namespace detail {
// One counter for every callable handler of every event type, so that two
// different callables never share an identity. It lives in this library
// alone: each library binds its own data, so a counter defined in the header
// would be one counter per library, and two libraries' handlers would meet.
extern std::atomic<unsigned long long> EventSerial;
}  // namespace detail

template <typename Signature>
class TEvent;

template <typename R, typename... A>
class TEvent<R(A...)> {
 public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}

  template <typename T>
  TEvent(T* object, R (T::*method)(A...))
      : fn_([object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); }), data_(object) {
    StoreIdentity(method);
  }
  template <typename T>
  TEvent(const T* object, R (T::*method)(A...) const)
      : fn_([object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); }), data_(object) {
    StoreIdentity(method);
  }
  template <typename F>
  requires(std::is_invocable_r_v<R, F&, A...> && !std::is_same_v<std::decay_t<F>, TEvent> &&
           !std::is_same_v<std::decay_t<F>, std::nullptr_t>) TEvent(F callable)
      : fn_(std::move(callable)) {
    const unsigned long long id = ++detail::EventSerial;
    std::memcpy(code_.data(), &id, sizeof id);
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool Assigned() const { return static_cast<bool>(fn_); }

  R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

  // The object a method handler is bound to (null for callables).
  const void* Data() const { return data_; }

  friend bool operator==(const TEvent& a, const TEvent& b) {
    if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
    return a.data_ == b.data_ && a.code_ == b.code_;
  }

 private:
  template <typename M>
  void StoreIdentity(M method) {
    static_assert(sizeof(M) <= sizeof(code_), "member pointer wider than expected");
    std::memcpy(code_.data(), &method, sizeof(M));
  }

  std::function<R(A...)> fn_;
  const void* data_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> code_{};
};

}  // namespace rtl
