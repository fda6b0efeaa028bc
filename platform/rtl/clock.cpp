/*
 * Reads time from the standard chrono clocks and sends the free functions through the installed
 * Clock. An atomic pointer holds the replacement, and null selects the built-in one.
 */
#include "platform/rtl/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/rtl/dateutils.h"

namespace rtl {

namespace {

Clock& SystemClock() {
  static Clock clock;
  return clock;
}

std::atomic<Clock*> installedClock{nullptr};

}  // namespace

TDateTime Clock::UtcNow() {
  using namespace std::chrono;
  const Int64 unixMSecs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return TimeStampToDateTime(MSecsToTimeStamp(UnixEpochMSecs + unixMSecs));
}

TDateTime Clock::Now() {
  // UtcNow is virtual, so a replacement that overrides only it moves local time as well.
  return UtcToLocal(UtcNow());
}

Cardinal Clock::TickCount() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits; unsigned subtraction still works across the wrap: 0x10 -
  // 0xFFFFFFF0 gives 32.
  return static_cast<Cardinal>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Clock::Sleep(Cardinal ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& CurrentClock() {
  Clock* clock = installedClock.load();
  return clock != nullptr ? *clock : SystemClock();
}

void SetClock(Clock* clock) {
  installedClock.store(clock);
}

TDateTime Now() {
  return CurrentClock().Now();
}
TDateTime NowUTC() {
  return CurrentClock().UtcNow();
}
Cardinal GetTickCount() {
  return CurrentClock().TickCount();
}
void Sleep(Cardinal ms) {
  CurrentClock().Sleep(ms);
}

}  // namespace rtl
