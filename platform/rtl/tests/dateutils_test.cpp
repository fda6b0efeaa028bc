/*
 * Converts between calendar fields, TDateTime values, text, packed file dates and local time, and
 * compares the results with known values. A TDateTime counts days from 1899-12-30 with the time of
 * day as its fraction; below zero the fraction keeps its size but takes the sign of the day, so
 * -1.25 is 06:00 on 1899-12-29. Many comparisons allow a quarter of a millisecond, because most
 * day fractions have no exact double. Formatting tests pass their own settings, and clock tests
 * pin the time for one scope.
 */
#include "platform/rtl/dateutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "testing/pinnedclock.h"
#include "testing/scopedenv.h"

namespace rtl {
namespace {

// One millisecond as a TDateTime, the precision every conversion keeps.
constexpr double kMSec = 1.0 / MSecsPerDay;

// The expected value is a number worked out apart from the code under test, so encoding is not
// measured against itself.
struct CalendarCase {
  Word year, month, day, hour, min, sec, mSec;
  TDateTime expected;
};

class EncodeDecodeTest : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(EncodeDecodeTest, EncodesAndDecodesBack) {
  const CalendarCase& c = GetParam();
  const TDateTime value = EncodeDateTime(c.year, c.month, c.day, c.hour, c.min, c.sec, c.mSec);
  EXPECT_NEAR(value, c.expected, kMSec / 4);

  Word year, month, day, hour, min, sec, mSec;
  // Decoding starts from the expected number and not from the encoded one, so an error made in
  // both directions cannot cancel out.
  DecodeDateTime(c.expected, year, month, day, hour, min, sec, mSec);
  EXPECT_EQ(year, c.year);
  EXPECT_EQ(month, c.month);
  EXPECT_EQ(day, c.day);
  EXPECT_EQ(hour, c.hour);
  EXPECT_EQ(min, c.min);
  EXPECT_EQ(sec, c.sec);
  EXPECT_EQ(mSec, c.mSec);
}

// For 14:07:09.045 the fraction is 50829.045 seconds out of 86400, about 0.5883. 1800-01-01 18:00
// is day -36522 with 0.75 taken further from zero, giving -36522.75. The last two cases are the
// first and the last day of the calendar.
INSTANTIATE_TEST_SUITE_P(
    Calendar, EncodeDecodeTest,
    ::testing::Values(CalendarCase{1899, 12, 30, 0, 0, 0, 0, 0.0}, CalendarCase{1900, 1, 1, 0, 0, 0, 0, 2.0},
                      CalendarCase{1900, 3, 1, 0, 0, 0, 0, 61.0},  // 1900 is no leap year
                      CalendarCase{2000, 2, 29, 12, 0, 0, 0, 36585.5},
                      CalendarCase{2024, 3, 5, 14, 7, 9, 45, 45356 + (14 * 3600 + 7 * 60 + 9.045) / 86400},
                      // Before 1899-12-30 the time counts away from zero.
                      CalendarCase{1899, 12, 29, 6, 0, 0, 0, -1.25}, CalendarCase{1800, 1, 1, 18, 0, 0, 0, -36522.75},
                      CalendarCase{1, 1, 1, 0, 0, 0, 0, -693593.0},
                      CalendarCase{9999, 12, 31, 23, 59, 59, 999, 2958465 + 86399999.0 / 86400000}));

TEST(DecodeTest, SmallNegativeFractionIsTheTimeOfTheEpochDay) {
  Word year, month, day, hour, min, sec, mSec;
  // The day part of -0.25 is 0 and the time is the fraction without its sign, so -0.25 and 0.25
  // both mean 06:00 on 1899-12-30.
  DecodeDateTime(-0.25, year, month, day, hour, min, sec, mSec);
  EXPECT_EQ(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day), "1899-12-30");
  EXPECT_EQ(hour, 6);
}

TEST(DecodeTest, RoundsToTheMillisecondAcrossMidnight) {
  Word year, month, day, hour, min, sec, mSec;
  // A tenth of a millisecond before midnight rounds up to the full day. The carry has to reach the
  // date, giving 1899-12-31 00:00, and not an hour of 24 on the 30th.
  DecodeDateTime(1.0 - kMSec / 10, year, month, day, hour, min, sec, mSec);
  EXPECT_EQ(day, 31);
  EXPECT_EQ(hour + min + sec + mSec, 0);
}

TEST(DecodeTest, ValuesOutsideTheCalendarRaise) {
  // -693594 and 2958466 lie one day outside the two ends of the calendar. NaN compares false with
  // everything, so a check for too small or too large alone would let it through, and 1e300 fits
  // no integer type.
  for (TDateTime bad : {std::nan(""), HUGE_VAL, -693594.0, 2958466.0, 1e300}) {
    Word year, month, day;
    EXPECT_THROW(DecodeDate(bad, year, month, day), EConvertError) << bad;
  }
}

// Each case spoils either the date or the time and leaves the other half valid, so the message
// shows which half was refused.
struct InvalidEncodeCase {
  Word year, month, day, hour, min, sec, mSec;
  const char16_t* message;
};

class InvalidEncodeTest : public ::testing::TestWithParam<InvalidEncodeCase> {};

TEST_P(InvalidEncodeTest, RaisesWithTheEncodeMessage) {
  const InvalidEncodeCase& c = GetParam();
  try {
    EncodeDateTime(c.year, c.month, c.day, c.hour, c.min, c.sec, c.mSec);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, c.message);
  }
  // The Try forms answer false where EncodeDateTime raises. Only one of the two has to fail, since
  // the other half of the case is valid.
  TDateTime ignored = 0;
  const bool dateValid = TryEncodeDate(c.year, c.month, c.day, ignored);
  const bool timeValid = TryEncodeTime(c.hour, c.min, c.sec, c.mSec, ignored);
  EXPECT_FALSE(dateValid && timeValid);
}

constexpr const char16_t* kDateMessage = u"Invalid argument to date encode";
constexpr const char16_t* kTimeMessage = u"Invalid argument to time encode";

// Most cases go just one step past a limit. Hour 24 is not taken as the next midnight, second 60
// is not taken as a leap second, and day 0 does not roll back into the month before.
INSTANTIATE_TEST_SUITE_P(Arguments, InvalidEncodeTest,
                         ::testing::Values(InvalidEncodeCase{1900, 2, 29, 0, 0, 0, 0, kDateMessage},
                                           InvalidEncodeCase{2023, 13, 1, 0, 0, 0, 0, kDateMessage},
                                           InvalidEncodeCase{2023, 4, 31, 0, 0, 0, 0, kDateMessage},
                                           InvalidEncodeCase{2023, 1, 0, 0, 0, 0, 0, kDateMessage},
                                           InvalidEncodeCase{0, 1, 1, 0, 0, 0, 0, kDateMessage},
                                           InvalidEncodeCase{10000, 1, 1, 0, 0, 0, 0, kDateMessage},
                                           InvalidEncodeCase{2023, 1, 1, 24, 0, 0, 0, kTimeMessage},
                                           InvalidEncodeCase{2023, 1, 1, 0, 60, 0, 0, kTimeMessage},
                                           InvalidEncodeCase{2023, 1, 1, 0, 0, 60, 0, kTimeMessage},
                                           InvalidEncodeCase{2023, 1, 1, 0, 0, 0, 1000, kTimeMessage}));

TEST(CalendarTest, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  // 1900 is divisible by 100 but not by 400, so it is a common year, while 2000 is a leap year.
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(1900, 2), 28);
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_EQ(DaysInAMonth(2023, 12), 31);
  EXPECT_THROW(DaysInAMonth(2023, 13), EConvertError);
}

TEST(CalendarTest, DateOfAndTimeOfFollowTheNegativeRule) {
  // The day part is cut towards zero: rounding down would give -2. TimeOf drops the sign, so 0.25
  // means 06:00 on either side of zero.
  EXPECT_EQ(DateOf(-1.25), -1.0);
  EXPECT_DOUBLE_EQ(TimeOf(-1.25), 0.25);
  EXPECT_EQ(DateOf(36585.75), 36585.0);
  EXPECT_DOUBLE_EQ(TimeOf(36585.75), 0.75);
}

TEST(CalendarTest, SystemTimeRoundTripWithDayOfWeek) {
  const TDateTime value = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
  TSystemTime st;
  DateTimeToSystemTime(value, st);
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 5);
  EXPECT_EQ(st.wDayOfWeek, 2);  // Tuesday
  EXPECT_EQ(st.wMilliseconds, 45);
  EXPECT_NEAR(SystemTimeToDateTime(st), value, kMSec / 4);
  // Only month and day change, so the time is still valid and it is 30 February that must raise.
  st.wMonth = 2;
  st.wDay = 30;
  EXPECT_THROW(SystemTimeToDateTime(st), EConvertError);
}

// Settings unlike any default, so a pattern that ignores them shows.
TFormatSettings TestSettings() {
  TFormatSettings s;
  // The patterns below are written with / and : although the separators are - and a dot. Both
  // characters stand for the separator of the settings, so yyyy/mm/dd gives 2024-03-05 and hh:nn
  // gives 14.07.
  s.DateSeparator = u'-';
  s.TimeSeparator = u'.';
  s.ShortDateFormat = u"yyyy/mm/dd";
  s.LongDateFormat = u"dddd d mmmm yyyy";
  s.ShortTimeFormat = u"hh:nn";
  s.LongTimeFormat = u"hh:nn:ss";
  s.TimeAMString = u"vorm";
  s.TimePMString = u"nachm";
  return s;
}

struct PatternCase {
  const char16_t* pattern;
  const char16_t* expected;
};

class FormatDateTimeTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FormatDateTimeTest, Formats) {
  const TDateTime value = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);  // a Tuesday
  EXPECT_EQ(FormatDateTime(GetParam().pattern, value, TestSettings()), GetParam().expected);
}

// An m after an hour means minutes, otherwise the month: h:m:s gives 14.7.9 but yy/m/d gives
// 24-3-5. The am/pm and a/p markers are written as the pattern spells them, while ampm takes the
// strings of the settings. Quoted text is copied as it is, two quoted pieces side by side join
// without a quote between them, and a missing end quote runs to the end. An empty pattern works
// like c.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDateTimeTest,
    ::testing::Values(PatternCase{u"yyyy-mm-dd", u"2024-03-05"}, PatternCase{u"yy/m/d", u"24-3-5"},
                      PatternCase{u"y yyy", u"24 2024"}, PatternCase{u"ddd dddd", u"Tue Tuesday"},
                      PatternCase{u"mmm mmmm", u"Mar March"}, PatternCase{u"MMMM d, YYYY", u"March 5, 2024"},
                      PatternCase{u"h:m:s", u"14.7.9"}, PatternCase{u"hh:mm:ss.zzz", u"14.07.09.045"},
                      PatternCase{u"h 'o''clock' m", u"14 oclock 7"}, PatternCase{u"nn z", u"07 45"},
                      PatternCase{u"h am/pm", u"2 pm"}, PatternCase{u"hh AM/PM", u"02 PM"},
                      PatternCase{u"h a/p", u"2 p"}, PatternCase{u"h ampm", u"2 nachm"},
                      PatternCase{u"aaa aaaa", u"Tue Tuesday"}, PatternCase{u"ddddd", u"2024-03-05"},
                      PatternCase{u"dddddd", u"Tuesday 5 March 2024"}, PatternCase{u"t|tt", u"14.07|14.07.09"},
                      PatternCase{u"c", u"2024-03-05 14.07.09"}, PatternCase{u"", u"2024-03-05 14.07.09"},
                      PatternCase{u"\"yyyy\" 'mm' yyyy", u"yyyy mm 2024"},
                      PatternCase{u"'unterminated", u"unterminated"}, PatternCase{u"x#!", u"x#!"}));

TEST(FormatDateTimeTest, TwelveHourClockAroundMidnightAndNoon) {
  const TFormatSettings s = TestSettings();
  // On the twelve-hour clock hour 0 is written as 12 with the morning marker and hour 12 stays 12
  // with the afternoon one. Without a marker in the pattern, hh keeps to 24 hours and gives 00.
  EXPECT_EQ(FormatDateTime(u"h:nn am/pm", EncodeTime(0, 30, 0, 0), s), u"12.30 am");
  EXPECT_EQ(FormatDateTime(u"h:nn AMPM", EncodeTime(12, 5, 0, 0), s), u"12.05 nachm");
  EXPECT_EQ(FormatDateTime(u"hh:nn", EncodeTime(0, 30, 0, 0), s), u"00.30");
}

TEST(FormatDateTimeTest, DatesBeforeTheEpoch) {
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", -1.25, TestSettings()), u"1899-12-29 06.00");
}

TEST(FormatDateTimeTest, SelfReferringSettingsDoNotRecurse) {
  TFormatSettings s = TestSettings();
  s.ShortDateFormat = u"[ddddd]";
  // ddddd inserts ShortDateFormat, which here holds ddddd again. The inner one yields nothing and
  // only the brackets remain; expanding it as well would never end.
  EXPECT_EQ(FormatDateTime(u"ddddd", EncodeDate(2024, 3, 5), s), u"[]");
}

TEST(FormatDateTimeTest, DateTimeToStrLeavesOutMidnight) {
  const TFormatSettings s = TestSettings();
  // A time of exactly midnight is left out, and one second more brings the whole time back.
  // DateToStr and TimeToStr each write their own half whatever the other holds.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5), s), u"2024-03-05");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 3, 5, 0, 0, 1, 0), s), u"2024-03-05 00.00.01");
  EXPECT_EQ(DateToStr(EncodeDateTime(2024, 3, 5, 8, 0, 0, 0), s), u"2024-03-05");
  EXPECT_EQ(TimeToStr(EncodeDateTime(2024, 3, 5, 8, 0, 0, 0), s), u"08.00.00");
}

TEST(FileDateTest, PacksLocalTimeInDosFormat) {
  // Odd seconds round down to even and milliseconds are dropped.
  const Integer packed = DateTimeToFileDate(EncodeDateTime(2024, 3, 5, 14, 7, 9, 999));
  // The high half holds the date as years since 1980 (44), month and day; the low half holds hour,
  // minute and seconds divided by two. 9 / 2 is 4, which unpacks as second 8.
  EXPECT_EQ(static_cast<std::uint32_t>(packed), (44u << 9 | 3u << 5 | 5u) << 16 | (14u << 11 | 7u << 5 | 4u));
  EXPECT_EQ(FileDateToDateTime(packed), EncodeDateTime(2024, 3, 5, 14, 7, 8, 0));

  // Year 0, month 1 and day 1 make 1 << 5 | 1 = 0x21 in the high half, with a time of zero below.
  EXPECT_EQ(DateTimeToFileDate(EncodeDate(1980, 1, 1)), 0x00210000);
  // The last representable moment sets the top bit.
  const Integer last = DateTimeToFileDate(EncodeDateTime(2107, 12, 31, 23, 59, 59, 0));
  // 2107 - 1980 = 127 fills all seven year bits, so a valid packed date can be negative and the
  // sign must not be read as an error.
  EXPECT_LT(last, 0);
  EXPECT_EQ(FileDateToDateTime(last), EncodeDateTime(2107, 12, 31, 23, 59, 58, 0));
}

// Zero can stand for failure because no valid date packs to it: its month and day would both be 0,
// and unpacking it raises.
TEST(FileDateTest, YearsOutsideTheDosRangeGiveZero) {
  EXPECT_EQ(DateTimeToFileDate(EncodeDateTime(1979, 12, 31, 23, 59, 59, 0)), 0);
  EXPECT_EQ(DateTimeToFileDate(EncodeDate(2108, 1, 1)), 0);
}

TEST(FileDateTest, InvalidPackedValuesRaise) {
  // Each field has room for more than its valid range: five bits hold 31 two-second units or hour
  // 24. Unpacking therefore has to test the ranges itself.
  const std::uint32_t jan1 = (44u << 9 | 1u << 5 | 1u) << 16;
  EXPECT_THROW(FileDateToDateTime(0), EConvertError);                                       // month 0
  EXPECT_THROW(FileDateToDateTime(static_cast<Integer>(jan1 | 31u)), EConvertError);        // 62 seconds
  EXPECT_THROW(FileDateToDateTime(static_cast<Integer>(jan1 | 24u << 11)), EConvertError);  // hour 24
}

// Sets TZ for one test and puts the previous value back.
class TimeZoneTest : public ::testing::Test {
 protected:
  // In this notation the sign is reversed: -1 is one hour ahead of UTC. Summer time runs from the
  // last Sunday of March to the last Sunday of October, ending at 03:00. Spelling out the rules
  // makes the test independent of the zone files installed on the machine.
  void SetUp() override { env_.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"); }
  void TearDown() override { tzset(); }

 private:
  ::testing::ScopedEnv env_;
};

TEST_F(TimeZoneTest, ConvertsBothWaysByTheZoneRules) {
  struct Case {
    TDateTime utc, local;
  };
  // On 2024-03-31 local time jumps from 01:59:59 to 03:00:00. No case uses the repeated hour in
  // October, where one local time means two moments in UTC. In the last case, 1899-12-29 23:30 is
  // about -1.9792; simply adding 1/24 gives -1.9375, which is 22:30 and an hour too early, so the
  // shift has to be made on a scale that runs evenly through zero.
  const Case cases[] = {
      {EncodeDateTime(2024, 1, 15, 12, 0, 0, 250), EncodeDateTime(2024, 1, 15, 13, 0, 0, 250)},
      {EncodeDateTime(2024, 7, 1, 12, 0, 0, 0), EncodeDateTime(2024, 7, 1, 14, 0, 0, 0)},
      {EncodeDateTime(2024, 3, 31, 0, 59, 59, 0), EncodeDateTime(2024, 3, 31, 1, 59, 59, 0)},
      {EncodeDateTime(2024, 3, 31, 1, 0, 0, 0), EncodeDateTime(2024, 3, 31, 3, 0, 0, 0)},
      // Before 1970 the C library applies the zone's standard time only.
      {EncodeDateTime(1950, 1, 1, 12, 0, 0, 0), EncodeDateTime(1950, 1, 1, 13, 0, 0, 0)},
      // Across TDateTime 0, where the fraction changes its meaning.
      {EncodeDateTime(1899, 12, 29, 23, 30, 0, 0), EncodeDateTime(1899, 12, 30, 0, 30, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(UtcToLocal(c.utc), c.local, kMSec / 4) << StringToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn", c.utc));
    EXPECT_NEAR(LocalToUtc(c.local), c.utc, kMSec / 4) << StringToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn", c.local));
  }
}

TEST_F(TimeZoneTest, NowIsTheClocksUtcInLocalTime) {
  // 23:30 UTC in July is 01:30 local time on the next day, so a Date taken from UTC would be one
  // day behind.
  testing::PinnedClock clock(EncodeDateTime(2024, 7, 1, 23, 30, 0, 0));
  EXPECT_DOUBLE_EQ(NowUTC(), EncodeDateTime(2024, 7, 1, 23, 30, 0, 0));
  EXPECT_NEAR(Now(), EncodeDateTime(2024, 7, 2, 1, 30, 0, 0), kMSec / 4);
  EXPECT_EQ(Date(), EncodeDate(2024, 7, 2));
  EXPECT_NEAR(Time(), EncodeTime(1, 30, 0, 0), kMSec / 4);
}

TEST(ClockTest, PinnedClockAdvancesTimeAndTicksAndRestoresTheSystemClock) {
  Clock& system = CurrentClock();
  {
    // The tick count starts 16 below its 32-bit limit, so the day slept below carries it past the
    // end. Sleep moves the pinned clock on and does not wait.
    testing::PinnedClock clock(EncodeDate(2024, 2, 28), 0xFFFFFFF0u);
    EXPECT_EQ(&CurrentClock(), &clock);
    Sleep(86400000);  // returns at once
    EXPECT_EQ(NowUTC(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(GetTickCount(), 86400000u - 0x10u);  // wrapped
    clock.Advance(1);
    EXPECT_NEAR(NowUTC(), EncodeDateTime(2024, 2, 29, 0, 0, 0, 1), kMSec / 4);
    // Time and ticks can be set separately: SetUtc leaves the tick count at 7.
    clock.SetTickCount(7);
    clock.SetUtc(-1.25);
    EXPECT_EQ(GetTickCount(), 7u);
    EXPECT_EQ(NowUTC(), -1.25);
  }
  EXPECT_EQ(&CurrentClock(), &system);
}

TEST(ClockTest, SystemClockReadsTheRealTime) {
  // std::time gives whole seconds and the clock is read a little later, hence the five seconds
  // allowed.
  const TDateTime expected = std::time(nullptr) / 86400.0 + UnixDateDelta;
  EXPECT_NEAR(NowUTC(), expected, 5.0 / 86400);
  const Cardinal start = GetTickCount();
  Sleep(20);
  // Unsigned subtraction gives the right distance even if the count wraps in between. There is no
  // upper bound, since a sleep may last longer than asked.
  EXPECT_GE(GetTickCount() - start, 20u);
}

}  // namespace
}  // namespace rtl
