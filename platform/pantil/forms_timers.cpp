// Application's timer clock.
#include <algorithm>

#include "platform/pantil/extctrls_timer.h"
#include "platform/pantil/forms.h"

namespace pantil {

// The slot starts unarmed with no due time, and ArmTimer then fills in both. The fresh serial
// tells this registration from an earlier one that had the same timer address.
void TApplication::RegisterTimer(TTimer* Timer) {
  timers_.push_back({Timer, ++timerSerial_, 0, false});
  ArmTimer(Timer);
}

void TApplication::UnregisterTimer(TTimer* Timer) {
  std::erase_if(timers_, [Timer](const TTimerSlot& slot) { return slot.Timer == Timer; });
}

// Restarts the wait from the current clock: at clock 100 an interval of 50 is due at 150. A zero
// interval leaves the slot unarmed, because a due time that does not move forward would be picked
// again and again. An unregistered timer is ignored.
void TApplication::ArmTimer(TTimer* Timer) {
  if (TTimerSlot* slot = FindTimer(Timer)) {
    slot->Armed = Timer->Enabled() && Timer->Interval() > 0;
    slot->Due = clock_ + Timer->Interval();
  }
}

// The pointer refers into timers_, so it holds only until a timer is registered or unregistered.
TApplication::TTimerSlot* TApplication::FindTimer(const TTimer* Timer) {
  const auto found =
      std::find_if(timers_.begin(), timers_.end(), [Timer](const TTimerSlot& s) { return s.Timer == Timer; });
  return found == timers_.end() ? nullptr : &*found;
}

TApplication::TTimerSlot* TApplication::NextDueTimer(rtl::Int64 Limit) {
  TTimerSlot* next = nullptr;
  for (TTimerSlot& slot : timers_) {
    if (slot.Armed && slot.Due <= Limit && (!next || slot.Due < next->Due)) next = &slot;
  }
  return next;
}

void TApplication::AdvanceTime(rtl::Cardinal Milliseconds) {
  FireTimersAt(clock_ + Milliseconds, true);
}

void TApplication::FireTimersAt(rtl::Int64 Target, bool EveryDueTime) {
  if (EveryDueTime) {
    // Timers are registered in creation order and NextDueTimer keeps the
    // first of equal due times, so ties fire in creation order.
    while (TTimerSlot* slot = NextDueTimer(Target)) {
      // The timer is copied out and the due time moved on before the handler runs, because the
      // handler may change timers_ and leave slot dangling.
      TTimer* timer = slot->Timer;
      clock_ = std::max(clock_, slot->Due);
      // Counting from the due time rather than the clock keeps the rhythm: with interval 10, first
      // due at 10, a target of 35 fires at 10, 20 and 30 and leaves 40.
      slot->Due += timer->Interval();
      FireTimer(timer);
    }
    clock_ = std::max(clock_, Target);
    return;
  }
  clock_ = std::max(clock_, Target);
  // In this mode a timer fires at most once per call, however many intervals have passed. The
  // slots are copied because handlers may change timers_ during the loop.
  std::vector<TTimerSlot> due;
  for (const TTimerSlot& slot : timers_) {
    if (slot.Armed && slot.Due <= clock_) due.push_back(slot);
  }
  std::stable_sort(due.begin(), due.end(), [](const TTimerSlot& a, const TTimerSlot& b) { return a.Due < b.Due; });
  for (const TTimerSlot& fired : due) {
    // An earlier handler may have freed, stopped or re-armed this timer.
    TTimerSlot* slot = FindTimer(fired.Timer);
    if (!slot || slot->Serial != fired.Serial || !slot->Armed || slot->Due > clock_) continue;
    // The next wait starts at the present clock, so missed intervals are dropped.
    slot->Due = clock_ + fired.Timer->Interval();
    FireTimer(fired.Timer);
  }
}

// An exception from a handler goes to HandleException, so the remaining due timers still get their
// turn.
void TApplication::FireTimer(TTimer* Timer) {
  try {
    Timer->Timer();
  } catch (...) {
    HandleException(Timer);
  }
}

void TApplication::SyncTickClock() {
  const rtl::Clock* source = &rtl::CurrentClock();
  const rtl::Cardinal tick = rtl::GetTickCount();
  // Unsigned subtraction gives the right distance even when the tick count wraps: from 0xFFFFFFF0
  // to 0x10 is 32. Ticks of a different source are not comparable, so a change of source only sets
  // a new baseline.
  if (source == tickSource_) clock_ += static_cast<rtl::Cardinal>(tick - lastTick_);
  tickSource_ = source;
  lastTick_ = tick;
}

}  // namespace pantil
