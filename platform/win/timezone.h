// Time zones and file times: conversions between FILETIME, SYSTEMTIME and
// packed DOS dates, between UTC and local file times, and the description of
// the time zone the process runs in.
//
// Local time follows the C library's zone rules (the TZ environment variable
// as it is at the time of the call). Unlike the system these functions stand
// in for, local and UTC file times convert with the offset in force AT THAT
// TIME, not with today's: a file written in summer keeps its summer time of
// day when read in winter.
//
// Every function answers FALSE (and writes nothing) for a null pointer
// argument or a value it cannot represent.
#pragma once

#include <cstdint>

#include "platform/rtl/dateutils.h"
#include "platform/win/windows.h"

namespace win {

// wYear, wMonth, wDayOfWeek (0 is Sunday), wDay, wHour, wMinute, wSecond,
// wMilliseconds: the run-time library's record has the system's layout.
using SYSTEMTIME = rtl::TSystemTime;

// FILETIME ticks (100 nanoseconds) in a second, and at 1970-01-01 00:00 UTC,
// where the C library's time starts.
inline constexpr std::int64_t FileTimeTicksPerSecond = 10'000'000;
inline constexpr std::int64_t FileTimeUnixEpoch = 116'444'736'000'000'000;

// A FILETIME as one 64-bit count, and back.
constexpr QWORD FileTimeToQuadWord(const FILETIME& fileTime) {
  return QWORD{fileTime.dwHighDateTime} << 32 | fileTime.dwLowDateTime;
}
constexpr FILETIME QuadWordToFileTime(QWORD value) {
  return FILETIME{.dwLowDateTime = static_cast<DWORD>(value), .dwHighDateTime = static_cast<DWORD>(value >> 32)};
}

// Times from 1601 to 30828-09-14 02:48:05.477, the last that a FILETIME
// below 2^63 holds; larger FILETIME values are refused.
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime);
// wDayOfWeek is ignored; FALSE for a field out of range or a day the month
// does not have.
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime);

// UTC to local time and back, each with the zone offset in force at the
// instant converted. A local time that a change to daylight saving skips is
// taken with the offset in force before the change; one that occurs twice
// when the clocks go back is taken as the later of the two.
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, FILETIME* lpFileTime);

// The file time as a DOS date and time, as rtl::DateTimeToFileDate packs
// them (two-second resolution, the years 1980 to 2107); no zone conversion.
BOOL FileTimeToDosDateTime(const FILETIME* lpFileTime, WORD* lpFatDate, WORD* lpFatTime);
// FALSE when the words hold no valid date and time.
BOOL DosDateTimeToFileTime(WORD wFatDate, WORD wFatTime, FILETIME* lpFileTime);

// Results of GetTimeZoneInformation.
inline constexpr DWORD TIME_ZONE_ID_UNKNOWN = 0;
inline constexpr DWORD TIME_ZONE_ID_STANDARD = 1;
inline constexpr DWORD TIME_ZONE_ID_DAYLIGHT = 2;
inline constexpr DWORD TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

// Biases are minutes to add to local time to get UTC: UTC = local + Bias +
// StandardBias in standard time, local + Bias + DaylightBias in daylight time.
// A change date has wYear 0, the month, the day of the week and in wDay the
// week of the month (1 to 4, 5 for the last), and the local time of day at
// which the change happens, told in the time in force before it.
struct TIME_ZONE_INFORMATION {
  LONG Bias = 0;
  WCHAR StandardName[32] = {};
  SYSTEMTIME StandardDate;
  LONG StandardBias = 0;
  WCHAR DaylightName[32] = {};
  SYSTEMTIME DaylightDate;
  LONG DaylightBias = 0;
};

// Describes the zone by the changes its rules make in the current year (by
// the run-time library's clock). A zone without daylight saving this year
// answers TIME_ZONE_ID_UNKNOWN, with only Bias and StandardName set; any
// other answers whether daylight saving is in force now. The names are the
// zone's abbreviations ("CET", "CEST"). TIME_ZONE_ID_INVALID for a null
// pointer or a clock outside the years the C library can describe.
DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* lpTimeZoneInformation);

}  // namespace win
