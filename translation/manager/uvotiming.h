// Timing of long runs in laps, shown to the user on request.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/rtl/lists.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"

namespace uvobase {

class TLap : public rtl::TObject {
 public:
  TLap(std::int64_t AStop, const rtl::String& AText) : FStop(AStop), FText(AText) {}

  // The tick count at which the lap ended.
  std::int64_t FStop = 0;
  // May be empty.
  rtl::String FText;
};

// Times on the system's millisecond tick count.
class TStopWatch : public rtl::TObject {
 public:
  // When idle: deletes the laps and starts; nothing while running.
  void Start();
  // While running: a lap ending now, labelled Mess or "Lap <n>".
  void Lap(const rtl::String& Mess);
  // While running: a final lap ending now (labelled as Lap labels it, or
  // unlabelled when it is the only one) and back to idle; with Display the
  // elapsed times are shown in a message box.
  void Stop(bool Display, const rtl::String& Mess);
  void ClearLaps();
  // Milliseconds: -1 for the start to the last lap's end, 0 for the start
  // to the first lap's end, else from lap Index-1's end to lap Index's.
  // -1 without laps, for an Index not below the lap count or below -1.
  std::int64_t GetTime(rtl::Integer Index) const;
  // Clears AStrings and adds each lap's time as a decimal number.
  void GetTimes(rtl::TStrings& AStrings) const;
  // "1 小时, 2 分钟, 3.5 秒", after "<label> = " for a labelled lap.
  rtl::String GetTimeStr(rtl::Integer Index) const;
  // Every lap on its line and the total; one lap alone without a total.
  rtl::String GetAllTimesStr() const;

  rtl::Integer LapCount() const { return FLaps.Count(); }
  bool Started() const { return FStarted; }

 private:
  TLap& GetLap(rtl::Integer Index) const;
  rtl::String DefaultLabel(const rtl::String& Mess) const;

  rtl::TObjectList FLaps;
  std::int64_t FStart = 0;
  bool FStarted = false;
};

// The one stop-watch; exists while the unit is started.
extern std::unique_ptr<TStopWatch> StopWatch;

namespace uvotiming {
void Initialize();
void Finalize();
}  // namespace uvotiming

}  // namespace uvobase
