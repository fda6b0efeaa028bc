// A clock for tests: installed for the object's lifetime, it reads a UTC time
// and a tick count that move only when the test says so. Sleep advances the
// clock instead of waiting.
#pragma once

#include "platform/rtl/clock.h"

namespace testing {

class PinnedClock : public rtl::Clock {
 public:
  explicit PinnedClock(rtl::TDateTime utc, rtl::Cardinal tickCount = 0);
  ~PinnedClock() override;

  void SetUtc(rtl::TDateTime utc);
  // Moves both the time and the tick count.
  void Advance(rtl::Cardinal ms);
  void SetTickCount(rtl::Cardinal tickCount);

  rtl::TDateTime UtcNow() override;
  rtl::Cardinal TickCount() override;
  void Sleep(rtl::Cardinal ms) override;

 private:
  rtl::Clock& previous_;
  // Milliseconds on the time-stamp scale, so advancing never drifts.
  rtl::Int64 utcMSecs_ = 0;
  rtl::Cardinal tickCount_ = 0;
};

}  // namespace testing
