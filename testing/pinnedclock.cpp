/*
 * Holds UTC as whole milliseconds and the tick count beside it, converting from and to TDateTime
 * only in SetUtc and UtcNow. Advance moves both counters, and the setters move one each.
 */
#include "testing/pinnedclock.h"

#include "platform/rtl/dateutils.h"

namespace testing {

PinnedClock::PinnedClock(rtl::TDateTime utc, rtl::Cardinal tickCount)
    : previous_(rtl::CurrentClock()), tickCount_(tickCount) {
  SetUtc(utc);
  rtl::SetClock(this);
}

PinnedClock::~PinnedClock() {
  // Puts back the clock found at construction, so nested clocks must go in reverse order.
  rtl::SetClock(&previous_);
}

void PinnedClock::SetUtc(rtl::TDateTime utc) {
  utcMSecs_ = rtl::TimeStampToMSecs(rtl::DateTimeToTimeStamp(utc));
}

void PinnedClock::Advance(rtl::Cardinal ms) {
  utcMSecs_ += ms;
  tickCount_ += ms;
}

void PinnedClock::SetTickCount(rtl::Cardinal tickCount) {
  tickCount_ = tickCount;
}

rtl::TDateTime PinnedClock::UtcNow() {
  return rtl::TimeStampToDateTime(rtl::MSecsToTimeStamp(utcMSecs_));
}

rtl::Cardinal PinnedClock::TickCount() {
  return tickCount_;
}

void PinnedClock::Sleep(rtl::Cardinal ms) {
  Advance(ms);
}

}  // namespace testing
