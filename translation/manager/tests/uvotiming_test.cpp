/*
 * Tests the stop watch against a clock that moves only when told, so every expected time is exact.
 * Run performs one measurement: it starts the watch, advances the clock before each lap, and
 * stops. Times are then read per lap, as the total under index -1, or as text.
 */
#include "translation/manager/uvotiming.h"

#include <gtest/gtest.h>

#include "testing/answerer.h"
#include "testing/pinnedclock.h"
#include "translation/model/uvoconst.h"

namespace uvobase {
namespace {

using rtl::String;

class UvotimingTest : public ::testing::Test {
 protected:
  // One run: Start, a lap after each of Laps milliseconds, Stop after Last.
  void Run(std::initializer_list<std::pair<rtl::Cardinal, String>> Laps, rtl::Cardinal Last) {
    watch_.Start();
    for (const auto& [ms, label] : Laps) {
      clock_.Advance(ms);
      watch_.Lap(label);
    }
    clock_.Advance(Last);
    // Stopping records the time since the last lap as a lap of its own, so two laps give a
    // LapCount of 3.
    watch_.Stop(false, u"");
  }

  testing::PinnedClock clock_{0.0, 5000};
  TStopWatch watch_;
};

TEST_F(UvotimingTest, TimeText) {
  struct Case {
    rtl::Cardinal Ms;
    String Expected;
  };
  // Zero parts are left out except the seconds, and only exactly 1 takes the singular. 3723040 ms
  // is 1 hour, 2 minutes and 3040 ms, shown as 3.04.
  const Case cases[] = {
      {1000, u"1 " + sSecond},
      {2500, u"2.5 " + sSeconds},
      {0, u"0 " + sSeconds},
      {600000, u"10 " + sMinutes + u", 0 " + sSeconds},
      {61001, u"1 " + sMinute + u", 1.001 " + sSeconds},
      {3723040, u"1 " + sHour + u", 2 " + sMinutes + u", 3.04 " + sSeconds},
      {7200000, u"2 " + sHours + u", 0 " + sSeconds},
  };
  for (const auto& c : cases) {
    // The same watch is reused, so each start must drop the laps of the run before.
    Run({}, c.Ms);
    EXPECT_EQ(watch_.GetTimeStr(-1), c.Expected) << c.Ms;
    EXPECT_EQ(watch_.GetAllTimesStr(), u"  " + c.Expected) << c.Ms;
  }
}

TEST_F(UvotimingTest, LapsAndTotal) {
  Run({{100, u"Laden"}, {250, u""}}, 1650);
  ASSERT_EQ(watch_.LapCount(), 3);
  EXPECT_EQ(watch_.GetTime(0), 100);
  EXPECT_EQ(watch_.GetTime(1), 250);
  EXPECT_EQ(watch_.GetTime(2), 1650);
  EXPECT_EQ(watch_.GetTime(-1), 2000);
  // An index out of range yields -1 ms, which as text becomes -0.001 seconds.
  for (rtl::Integer bad : {3, 100, -2, -1000}) {
    EXPECT_EQ(watch_.GetTime(bad), -1) << bad;
    EXPECT_EQ(watch_.GetTimeStr(bad), u"-0.001 " + sSeconds) << bad;
  }

  // A lap without a label is named by its number, counted from 1. The total, 0.1 + 0.25 + 1.65 =
  // 2, is added only when there is more than one lap.
  EXPECT_EQ(watch_.GetAllTimesStr(), u"  Laden = 0.1 " + sSeconds + u"\r\n  " + sLap + u"2 = 0.25 " + sSeconds +
                                         u"\r\n  " + sLap + u"3 = 1.65 " + sSeconds + u"\r\n\r\n" + sTotal + u"2 " +
                                         sSeconds);

  rtl::TStringList times;
  times.Add(u"stale");
  watch_.GetTimes(times);
  // GetTimes replaces what the list held, so "stale" is gone.
  EXPECT_EQ(times.CommaText(), u"100,250,1650");
}

TEST_F(UvotimingTest, IdleWatchIgnoresLapAndStopAndStartRunsOnce) {
  watch_.Lap(u"x");
  watch_.Stop(false, u"y");
  EXPECT_EQ(watch_.LapCount(), 0);
  EXPECT_EQ(watch_.GetTime(-1), -1);

  watch_.Start();
  clock_.Advance(300);
  // Starting a running watch changes nothing: the total below is 300 + 200 = 500, not 200.
  watch_.Start();
  clock_.Advance(200);
  watch_.Stop(false, u"Ende");
  EXPECT_FALSE(watch_.Started());
  EXPECT_EQ(watch_.GetTime(-1), 500);
  EXPECT_EQ(watch_.GetTimeStr(0), u"0.5 " + sSeconds);

  watch_.ClearLaps();
  EXPECT_EQ(watch_.LapCount(), 0);
}

TEST_F(UvotimingTest, StopCanShowTheTimes) {
  testing::ApplicationScope app;
  // Stop shows the times in a modal message, so the answer must be ready before it is called.
  testing::ModalAnswerer answerer({pantil::mrOk});
  watch_.Start();
  clock_.Advance(1500);
  watch_.Stop(true, u"");
  ASSERT_EQ(answerer.Questions().size(), 1u);
  const String shown = u"\"" + sElapsedTime + u"\r\n  1.5 " + sSeconds + u"\"";
  EXPECT_NE(answerer.Questions()[0].find(shown), String::npos) << rtl::StringToUtf8(answerer.Questions()[0]);
}

TEST(UvotimingUnitTest, StartUpCreatesTheStopWatch) {
  // Creates the global watch without starting it; Finalize sets the pointer back to null.
  uvotiming::Initialize();
  ASSERT_NE(StopWatch, nullptr);
  EXPECT_FALSE(StopWatch->Started());
  uvotiming::Finalize();
  EXPECT_EQ(StopWatch, nullptr);
}

}  // namespace
}  // namespace uvobase
