// The replaceable clock. Every reading of the time of day, the tick count and
// every wait goes through the installed Clock, so tests can pin time and make
// waits instantaneous.
#pragma once

#include "platform/rtl/system.h"

namespace rtl {

// The base class reads the real system clock; a replacement overrides what it
// pins and inherits the rest.
class Clock {
 public:
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;

  // The current UTC time, to the millisecond.
  virtual TDateTime UtcNow();
  // The current local time: UtcNow converted by the time-zone rules.
  virtual TDateTime Now();
  // Milliseconds from an arbitrary start; wraps around after 2^32.
  virtual Cardinal TickCount();
  virtual void Sleep(Cardinal ms);
};

// The installed clock; the system clock unless a test installed another.
Clock& CurrentClock();
// Installs a clock owned by the caller, which keeps it alive while installed;
// nullptr restores the system clock.
void SetClock(Clock* clock);

TDateTime Now();
TDateTime NowUTC();
Cardinal GetTickCount();
void Sleep(Cardinal ms);

}  // namespace rtl
