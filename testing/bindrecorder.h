// A stand-in for the binding engine, for tests of what the binding editors
// ask of it: put in place for its lifetime, it records every operation a
// binding starts (which operation, its texts, its kind and column) and
// answers each with Answer instead of doing the operation's work, so
// bindings need no real control or source to be driven.
#pragma once

#include <vector>

#include "platform/skarrow/bindexpressions.h"

namespace testing {

class BindOperationRecorder : public skarrow::TBindOperationRunner {
 public:
  BindOperationRecorder() : previous_(skarrow::SetBindOperationRunner(this)) {}
  ~BindOperationRecorder() override { skarrow::SetBindOperationRunner(previous_); }
  BindOperationRecorder(const BindOperationRecorder&) = delete;
  BindOperationRecorder& operator=(const BindOperationRecorder&) = delete;

  rtl::ComPtr<skarrow::IValue> Run(skarrow::TCommonBindComponent& Binding, const skarrow::TBindCall& Call,
                                   const std::function<rtl::ComPtr<skarrow::IValue>()>&) override {
    calls_.push_back({&Binding, Call});
    return Answer;
  }

  // The operations Binding started since the last Clear, in order.
  std::vector<skarrow::TBindCall> Calls(const skarrow::TCommonBindComponent& Binding) const {
    std::vector<skarrow::TBindCall> calls;
    for (const Entry& entry : calls_)
      if (entry.Binding == &Binding) calls.push_back(entry.Call);
    return calls;
  }
  void Clear() { calls_.clear(); }

  // What every operation reports; nil when unset.
  rtl::ComPtr<skarrow::IValue> Answer;

 private:
  struct Entry {
    const skarrow::TCommonBindComponent* Binding;
    skarrow::TBindCall Call;
  };
  skarrow::TBindOperationRunner* previous_;
  std::vector<Entry> calls_;
};

}  // namespace testing
