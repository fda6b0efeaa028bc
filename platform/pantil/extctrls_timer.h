// Timers: OnTimer runs every Interval milliseconds of Application's timer
// clock while the timer is enabled.
#pragma once

#include "platform/rtl/classes.h"

namespace pantil {

class TTimer : public rtl::TComponent {
 public:
  // Registers with Application (raises EInvalidOperation when the class
  // library is not started). The timer starts enabled, with Interval 1000.
  explicit TTimer(rtl::TComponent* AOwner);
  ~TTimer() override;

  // Enabling, or changing the interval, starts a new interval from the
  // timer clock's current time. A timer with Interval 0 never fires.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  rtl::Cardinal Interval() const { return interval_; }
  void SetInterval(rtl::Cardinal Value);

  // A handler may change, disable or free this or any other timer.
  rtl::TNotifyEvent OnTimer;

  // Runs OnTimer (if any), as the clock does when the timer is due.
  void Timer();

 private:
  void Rearm();

  bool enabled_ = true;
  rtl::Cardinal interval_ = 1000;
};

}  // namespace pantil
