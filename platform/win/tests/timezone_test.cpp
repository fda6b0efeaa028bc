/*
 * Tests the conversions between FILETIME, SYSTEMTIME, DOS dates and local file times, and the
 * description of a time zone. FromUnix and At build the instants, and the Show functions turn
 * results into text, so that a failure prints a readable date. Tests that depend on the zone pin
 * TZ to a POSIX rule, and the zone description also pins the clock, which makes the results
 * independent of the machine and the day. A pin has to be in place before the call it is meant
 * for.
 */
#include "platform/win/timezone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/pinnedclock.h"
#include "testing/pinnedsettings.h"

namespace win {
namespace {

// POSIX offsets count westwards, so CET-1 is one hour ahead of UTC. M3.5.0 is the last Sunday in
// March, at 02:00 when no time is given; M10.5.0/3 is the last Sunday in October at 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC, with summer time from the second Sunday in March to the first Sunday in
// November, both at 02:00.
constexpr const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";

// FILETIME of a Unix time plus extra ticks.
FILETIME FromUnix(std::int64_t seconds, std::int64_t ticks = 0) {
  // The sum is signed, so times before 1970 work too; it must not fall below zero, which is the
  // start of 1601.
  return QuadWordToFileTime(static_cast<QWORD>(FileTimeUnixEpoch + seconds * FileTimeTicksPerSecond + ticks));
}

FILETIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0) {
  const SYSTEMTIME st{.wYear = year, .wMonth = month, .wDay = day, .wHour = hour, .wMinute = minute, .wSecond = second};
  FILETIME ft;
  // An invalid date is reported but does not stop the test, since a function that returns a value
  // cannot use ASSERT_TRUE.
  EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
  return ft;
}

std::string Show(const SYSTEMTIME& st) {
  char text[96];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u (%u) %02u:%02u:%02u.%03u", st.wYear, st.wMonth, st.wDay,
                st.wDayOfWeek, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  return text;
}

std::string Show(const FILETIME& ft) {
  SYSTEMTIME st;
  if (!FileTimeToSystemTime(&ft, &st)) return "(invalid)";
  // A millisecond has 10000 ticks, so the remainder is the part a SYSTEMTIME cannot hold. Showing
  // it reveals conversions that lose or change it.
  return Show(st) + " +" + std::to_string(FileTimeToQuadWord(ft) % 10000) + " ticks";
}

TEST(FileTimeTest, SystemTimeConversionsAgreeWithUnixTime) {
  // The number in parentheses is the weekday, with 0 for Sunday. The 2024-02-29 case is one tick
  // short of midnight and has to be cut to .999, not rounded into March. The last row is the
  // largest time accepted, 2^63 - 1 ticks.
  const struct {
    FILETIME fileTime;
    const char* systemTime;
  } cases[] = {
      {QuadWordToFileTime(0), "1601-01-01 (1) 00:00:00.000"},
      {FromUnix(0), "1970-01-01 (4) 00:00:00.000"},
      {FromUnix(1709251199, 9'999'999), "2024-02-29 (4) 23:59:59.999"},
      {FromUnix(1721051131, 5'000'000), "2024-07-15 (1) 13:45:31.500"},
      {QuadWordToFileTime(0x7FFFFFFFFFFFFFFF), "30828-09-14 (4) 02:48:05.477"},
  };
  for (const auto& c : cases) {
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&c.fileTime, &st));
    EXPECT_EQ(Show(st), c.systemTime);
    // Back again, less what a millisecond cannot hold.
    FILETIME back;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &back));
    // The integer division drops the ticks below a millisecond, which the way through SYSTEMTIME
    // has lost.
    EXPECT_EQ(FileTimeToQuadWord(back), FileTimeToQuadWord(c.fileTime) / 10000 * 10000) << c.systemTime;
  }
}

TEST(FileTimeTest, RefusesWhatItCannotRepresent) {
  FILETIME ft;
  SYSTEMTIME st;
  // 2^63 is the first value refused, one tick above the largest accepted in the test before.
  const FILETIME tooLarge = QuadWordToFileTime(0x8000000000000000);
  EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
  EXPECT_FALSE(FileTimeToSystemTime(nullptr, &st));
  EXPECT_FALSE(FileTimeToLocalFileTime(&tooLarge, &ft));
  EXPECT_FALSE(LocalFileTimeToFileTime(&tooLarge, &ft));

  // Each row breaks one limit. 2023 has no 29 February, and 1600-12-31 is the day before the
  // FILETIME epoch. The row for 30828 is valid as a date but lies one millisecond after the last
  // that fits, .477, so its tick count overflows.
  const SYSTEMTIME invalid[] = {
      {.wYear = 2023, .wMonth = 13, .wDay = 1},
      {.wYear = 2023, .wMonth = 2, .wDay = 29},
      {.wYear = 2023, .wMonth = 4, .wDay = 0},
      {.wYear = 1600, .wMonth = 12, .wDay = 31},
      {.wYear = 30828, .wMonth = 9, .wDay = 14, .wHour = 2, .wMinute = 48, .wSecond = 5, .wMilliseconds = 478},
      {.wYear = 2023, .wMonth = 1, .wDay = 1, .wHour = 24},
      {.wYear = 2023, .wMonth = 1, .wDay = 1, .wMinute = 60},
      {.wYear = 2023, .wMonth = 1, .wDay = 1, .wSecond = 60},
      {.wYear = 2023, .wMonth = 1, .wDay = 1, .wMilliseconds = 1000},
  };
  for (const SYSTEMTIME& s : invalid) EXPECT_FALSE(SystemTimeToFileTime(&s, &ft)) << Show(s);
  EXPECT_FALSE(SystemTimeToFileTime(nullptr, &ft));
}

TEST(FileTimeTest, DosDatesHaveTwoSecondsAndTheYears1980To2107) {
  WORD date = 0;
  WORD time = 0;
  const FILETIME summer = FromUnix(1721051131, 5'000'000);  // 2024-07-15 13:45:31.5
  ASSERT_TRUE(FileTimeToDosDateTime(&summer, &date, &time));
  // The year counts from 1980, so 2024 is stored as 44 above four bits of month and five of day.
  EXPECT_EQ(date, (44 << 9) | (7 << 5) | 15);
  // Seconds are stored halved: 31 becomes 15, which reads back as 30, and the half second is lost
  // as well.
  EXPECT_EQ(time, (13 << 11) | (45 << 5) | 15);
  FILETIME back;
  ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
  EXPECT_EQ(Show(back), "2024-07-15 (1) 13:45:30.000 +0 ticks");

  // The last second before the range and the first moment after it. Seven bits of year hold 0 to
  // 127, hence 1980 to 2107.
  for (const FILETIME& outside : {At(1979, 12, 31, 23, 59, 59), At(2108, 1, 1, 0, 0)}) {
    EXPECT_FALSE(FileTimeToDosDateTime(&outside, &date, &time)) << Show(outside);
  }
  const FILETIME first = At(1980, 1, 1, 0, 0);
  ASSERT_TRUE(FileTimeToDosDateTime(&first, &date, &time));
  EXPECT_EQ(date, (1 << 5) | 1);
  EXPECT_EQ(time, 0);

  // 29 February 2024 is valid; with the year field one lower, the same day must be refused below.
  const WORD day = (44 << 9) | (2 << 5) | 29;
  EXPECT_TRUE(DosDateTimeToFileTime(day, 0, &back));
  EXPECT_FALSE(DosDateTimeToFileTime((44 << 9) | (0 << 5) | 1, 0, &back));   // month 0
  EXPECT_FALSE(DosDateTimeToFileTime((43 << 9) | (2 << 5) | 29, 0, &back));  // 2023-02-29
  EXPECT_FALSE(DosDateTimeToFileTime(day, 24 << 11, &back));
  EXPECT_FALSE(DosDateTimeToFileTime(day, 30, &back));  // 60 seconds
}

// Local file times in the zone's own rules, with the offset of the instant
// converted: a summer time converts with the summer offset whatever today is.
TEST(FileTimeTest, LocalTimeUsesTheOffsetInForceAtThatTime) {
  // One second apart in UTC, the two March rows jump from 01:59:59 to 03:00. The two October rows
  // are an hour apart and both read 02:30, which is why the way back needs a rule for repeated
  // times.
  const struct {
    const char* zone;
    FILETIME utc;
    const char* local;
  } cases[] = {
      {kCentralEurope, At(2023, 7, 15, 12, 0), "2023-07-15 (6) 14:00:00.000"},
      {kCentralEurope, At(2023, 1, 15, 12, 0), "2023-01-15 (0) 13:00:00.000"},
      {kCentralEurope, At(2023, 3, 26, 0, 59, 59), "2023-03-26 (0) 01:59:59.000"},
      {kCentralEurope, At(2023, 3, 26, 1, 0), "2023-03-26 (0) 03:00:00.000"},
      {kCentralEurope, At(2023, 10, 29, 0, 30), "2023-10-29 (0) 02:30:00.000"},
      {kCentralEurope, At(2023, 10, 29, 1, 30), "2023-10-29 (0) 02:30:00.000"},
      {kUsEastern, At(2023, 7, 4, 3, 0), "2023-07-03 (1) 23:00:00.000"},
      {kUsEastern, At(2023, 12, 1, 3, 0), "2023-11-30 (4) 22:00:00.000"},
      {"UTC", At(2023, 7, 15, 12, 0), "2023-07-15 (6) 12:00:00.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + Show(c.utc));
    testing::PinnedSettings pinned({.TimeZone = c.zone});
    // The extra ticks are less than a millisecond. The offset is looked up in whole seconds but
    // added to the full tick count, so they have to come through unchanged.
    const FILETIME utc = QuadWordToFileTime(FileTimeToQuadWord(c.utc) + 1234);
    FILETIME local;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(Show(local), std::string(c.local) + " +1234 ticks");
  }
}

TEST(FileTimeTest, LocalTimesConvertBackToUtc) {
  // The way back tries the offsets of a day before and a day after. For 02:30 on 26 March these
  // are +1 and +2 hours; neither is in force at the instant it gives, so the earlier offset yields
  // 01:30 UTC. For 02:30 on 29 October both +2 and +1 fit, and the smaller one gives the later
  // instant, 01:30 UTC.
  const struct {
    const char* zone;
    FILETIME local;
    FILETIME utc;
  } cases[] = {
      {kCentralEurope, At(2023, 7, 15, 14, 0), At(2023, 7, 15, 12, 0)},
      {kCentralEurope, At(2023, 1, 15, 13, 0), At(2023, 1, 15, 12, 0)},
      // Skipped in spring: the offset before the change.
      {kCentralEurope, At(2023, 3, 26, 2, 30), At(2023, 3, 26, 1, 30)},
      {kUsEastern, At(2023, 3, 12, 2, 30), At(2023, 3, 12, 7, 30)},
      // Twice in autumn: the later instant.
      {kCentralEurope, At(2023, 10, 29, 2, 30), At(2023, 10, 29, 1, 30)},
      {kUsEastern, At(2023, 11, 5, 1, 30), At(2023, 11, 5, 6, 30)},
      {kUsEastern, At(2023, 7, 3, 23, 0), At(2023, 7, 4, 3, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + Show(c.local));
    testing::PinnedSettings pinned({.TimeZone = c.zone});
    const FILETIME local = QuadWordToFileTime(FileTimeToQuadWord(c.local) + 1234);
    FILETIME utc;
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    EXPECT_EQ(FileTimeToQuadWord(utc), FileTimeToQuadWord(c.utc) + 1234) << Show(utc);
  }
}

// The day field of a change date is not a day of the month but the occurrence of the weekday, with
// 5 for the last. 26 March 2023 is the fourth Sunday, yet it shows as week 5 because the Sunday
// after it falls in April.
std::string ShowChange(const SYSTEMTIME& st) {
  char text[96];
  std::snprintf(text, sizeof text, "month %u, week %u of day %u, %02u:%02u", st.wMonth, st.wDay, st.wDayOfWeek,
                st.wHour, st.wMinute);
  return text;
}

TEST(TimeZoneInformationTest, DescribesTheZoneRulesOfTheCurrentYear) {
  // Biases are minutes to add to local time to reach UTC, so a zone ahead of UTC has a negative
  // one. Changes are given in the local time before them: Central Europe leaves summer time at
  // 03:00. In the Australian zone the year begins in summer time, so January reports daylight.
  // Zones without summer time report TIME_ZONE_ID_UNKNOWN, with an empty daylight name and zeroed
  // dates.
  const struct {
    const char* zone;
    rtl::TDateTime now;  // UTC
    DWORD result;
    LONG bias;
    LONG daylightBias;
    std::u16string standardName;
    std::u16string daylightName;
    const char* standardDate;
    const char* daylightDate;
  } cases[] = {
      {kCentralEurope, rtl::EncodeDate(2023, 7, 1), TIME_ZONE_ID_DAYLIGHT, -60, -60, u"CET", u"CEST",
       "month 10, week 5 of day 0, 03:00", "month 3, week 5 of day 0, 02:00"},
      {kCentralEurope, rtl::EncodeDate(2023, 1, 1), TIME_ZONE_ID_STANDARD, -60, -60, u"CET", u"CEST",
       "month 10, week 5 of day 0, 03:00", "month 3, week 5 of day 0, 02:00"},
      {kUsEastern, rtl::EncodeDate(2023, 1, 1), TIME_ZONE_ID_STANDARD, 300, -60, u"EST", u"EDT",
       "month 11, week 1 of day 0, 02:00", "month 3, week 2 of day 0, 02:00"},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", rtl::EncodeDate(2023, 1, 1), TIME_ZONE_ID_DAYLIGHT, -600, -60, u"AEST", u"AEDT",
       "month 4, week 1 of day 0, 03:00", "month 10, week 1 of day 0, 02:00"},
      {"UTC", rtl::EncodeDate(2023, 7, 1), TIME_ZONE_ID_UNKNOWN, 0, 0, u"UTC", u"", "month 0, week 0 of day 0, 00:00",
       "month 0, week 0 of day 0, 00:00"},
      {"<+0530>-5:30", rtl::EncodeDate(2023, 7, 1), TIME_ZONE_ID_UNKNOWN, -330, 0, u"+0530", u"",
       "month 0, week 0 of day 0, 00:00", "month 0, week 0 of day 0, 00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    testing::PinnedSettings pinned({.TimeZone = c.zone});
    // The pinned time selects the year to describe and decides between standard and daylight. The
    // first two rows share one zone and differ just in the result.
    testing::PinnedClock clock(c.now);
    TIME_ZONE_INFORMATION info;
    EXPECT_EQ(GetTimeZoneInformation(&info), c.result);
    EXPECT_EQ(info.Bias, c.bias);
    EXPECT_EQ(info.StandardBias, 0);
    EXPECT_EQ(info.DaylightBias, c.daylightBias);
    EXPECT_EQ(std::u16string(info.StandardName), c.standardName);
    EXPECT_EQ(std::u16string(info.DaylightName), c.daylightName);
    EXPECT_EQ(ShowChange(info.StandardDate), c.standardDate);
    EXPECT_EQ(ShowChange(info.DaylightDate), c.daylightDate);
  }
  EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
}

}  // namespace
}  // namespace win
