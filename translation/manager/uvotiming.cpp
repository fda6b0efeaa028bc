/*
 * Times a run in laps and turns the result into text. Start notes the current tick and drops old
 * laps, Lap and Stop each append a TLap holding its end tick, and durations are worked out only on
 * request, as differences between neighbouring ticks. Laps stay readable after Stop until the next
 * Start or ClearLaps. The shared StopWatch exists between Initialize and Finalize.
 */
#include "translation/manager/uvotiming.h"

#include "platform/pantil/dialogs.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

using rtl::Char;
using rtl::Integer;
using rtl::String;

std::unique_ptr<TStopWatch> StopWatch;

namespace {

std::int64_t Now() {
  return static_cast<std::int64_t>(rtl::GetTickCount());
}

// "<n> <unit>" with the singular unit for 1.
String CountPiece(std::int64_t N, const String& One, const String& Many) {
  return rtl::IntToStr(static_cast<rtl::Int64>(N)) + u" " + (N == 1 ? One : Many);
}

// Seconds with up to three decimals, without trailing zeros.
String SecondsFigure(std::int64_t Millis) {
  // Three decimals are fixed first and then trimmed: 3500 becomes 3.500 and then 3.5, while 2000
  // loses the separator too and gives 2.
  String S = rtl::FloatToStrF(static_cast<double>(Millis) / 1000.0, rtl::TFloatFormat::ffFixed, 5, 3);
  const Char Separator = rtl::FormatSettings().DecimalSeparator;
  // Zeros are cut only after a decimal separator; otherwise a whole 10 would turn into 1.
  if (S.find(Separator) != String::npos) {
    while (!S.empty() && S.back() == u'0') S.pop_back();
    if (!S.empty() && S.back() == Separator) S.pop_back();
  }
  return S.empty() ? String(u"0") : S;
}

}  // namespace

TLap& TStopWatch::GetLap(Integer Index) const {
  return *static_cast<TLap*>(FLaps.Items(Index));
}

String TStopWatch::DefaultLabel(const String& Mess) const {
  // The new lap isn't in the list yet, so the count plus one is its number, starting at 1.
  return Mess.empty() ? sLap + rtl::IntToStr(FLaps.Count() + 1) : Mess;
}

void TStopWatch::Start() {
  if (FStarted) return;
  FStarted = true;
  ClearLaps();
  FStart = Now();
}

void TStopWatch::Lap(const String& Mess) {
  if (!FStarted) return;
  FLaps.Add(new TLap(Now(), DefaultLabel(Mess)));
}

void TStopWatch::Stop(bool Display, const String& Mess) {
  if (!FStarted) return;
  FStarted = false;
  // With no earlier lap, Mess is ignored and the label stays empty, so the message shows just the
  // time.
  FLaps.Add(new TLap(Now(), FLaps.Count() > 0 ? DefaultLabel(Mess) : String()));
  if (Display) pantil::ShowMessage(sElapsedTime + u"\r\n" + GetAllTimesStr());
}

void TStopWatch::ClearLaps() {
  FLaps.Clear();
}

// With a start at 1000 and laps ending at 1500 and 2300, index -1 gives 1300, index 0 gives 500
// and index 1 gives 800.
std::int64_t TStopWatch::GetTime(Integer Index) const {
  const Integer Count = FLaps.Count();
  if (Count == 0 || Index < -1 || Index >= Count) return -1;
  if (Index == -1) return GetLap(Count - 1).FStop - FStart;
  if (Index == 0) return GetLap(0).FStop - FStart;
  return GetLap(Index).FStop - GetLap(Index - 1).FStop;
}

void TStopWatch::GetTimes(rtl::TStrings& AStrings) const {
  AStrings.Clear();
  for (Integer i = 0; i < FLaps.Count(); ++i) AStrings.Add(rtl::IntToStr(static_cast<rtl::Int64>(GetTime(i))));
}

String TStopWatch::GetTimeStr(Integer Index) const {
  const std::int64_t T = GetTime(Index);
  // 3723500 ms splits into 500 ms and 3723 s, then 62 min and 3 s, then 1 h and 2 min, shown with
  // 3.5 seconds.
  const std::int64_t Millis = T % 1000;
  std::int64_t Seconds = T / 1000;
  std::int64_t Minutes = Seconds / 60;
  Seconds %= 60;
  const std::int64_t Hours = Minutes / 60;
  Minutes %= 60;

  String Result;
  const auto Append = [&Result](const String& Piece) { Result += (Result.empty() ? u"" : u", ") + Piece; };
  if (Hours > 0) Append(CountPiece(Hours, sHour, sHours));
  if (Minutes > 0) Append(CountPiece(Minutes, sMinute, sMinutes));
  // Seconds and milliseconds are joined again so that only exactly 1000 takes the singular; 1500
  // is plural. This piece is added even when it is 0, so the text is never without a figure.
  const std::int64_t SecondMillis = Seconds * 1000 + Millis;
  Append(SecondsFigure(SecondMillis) + u" " + (SecondMillis == 1000 ? sSecond : sSeconds));

  // An index outside the laps has no label; its time is the -1 of GetTime.
  if (Index >= 0 && Index < FLaps.Count() && !GetLap(Index).FText.empty())
    Result = GetLap(Index).FText + u" = " + Result;
  if (!Result.empty() && Result.back() == u'.') Result.pop_back();
  return Result;
}

String TStopWatch::GetAllTimesStr() const {
  // For one lap the total would repeat the same time.
  if (FLaps.Count() == 1) return u"  " + GetTimeStr(0);
  String Result;
  for (Integer i = 0; i < FLaps.Count(); ++i) Result += u"  " + GetTimeStr(i) + u"\r\n";
  // Index -1 asks for the whole span, and GetTimeStr adds no lap label to it.
  return Result + u"\r\n" + sTotal + GetTimeStr(-1);
}

namespace uvotiming {

void Initialize() {
  StopWatch = std::make_unique<TStopWatch>();
}

void Finalize() {
  StopWatch.reset();
}

}  // namespace uvotiming

}  // namespace uvobase
