#include "platform/win/timezone.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"

namespace win {

namespace {

using namespace std::chrono;
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr sys_days kFileTimeEpoch{year{1601} / January / 1};
static_assert(Ticks::period::den == FileTimeTicksPerSecond);
static_assert(duration_cast<Ticks>(sys_days{} - kFileTimeEpoch).count() == FileTimeUnixEpoch);
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The ticks of a FILETIME the system accepts: below 2^63.
std::optional<std::int64_t> TicksOf(const FILETIME& fileTime) {
  const QWORD value = FileTimeToQuadWord(fileTime);
  if (value > static_cast<QWORD>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

// Has the C library take up the zone the process runs in. tzset() with TZ
// unset looks at the system's zone file at every call, once per date
// converted; a changed TZ is taken up at once, the system's zone file at
// most once a second.
void FollowZone() {
  static std::mutex mutex;
  static std::optional<std::string> lastZone;
  static std::optional<steady_clock::time_point> lastSet;
  const char* tz = std::getenv("TZ");
  const std::optional<std::string> zone = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
  const steady_clock::time_point now = steady_clock::now();
  const std::lock_guard<std::mutex> lock(mutex);
  if (lastSet && zone == lastZone && now - *lastSet < seconds{1}) return;
  tzset();
  lastZone = zone;
  lastSet = now;
}

// The local time at a Unix time; null when the C library cannot tell.
std::optional<std::tm> LocalTm(std::int64_t unixSeconds) {
  const std::time_t t = unixSeconds;
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return std::nullopt;
  return local;
}

// Seconds the zone is ahead of UTC at a Unix time.
std::optional<std::int64_t> OffsetAt(std::int64_t unixSeconds) {
  const std::optional<std::tm> local = LocalTm(unixSeconds);
  if (!local) return std::nullopt;
  return local->tm_gmtoff;
}

BOOL StoreTicks(std::int64_t ticks, FILETIME* out) {
  if (ticks < 0) return FALSE;
  *out = QuadWordToFileTime(static_cast<QWORD>(ticks));
  return TRUE;
}

// The UTC seconds of a local time, given as seconds counted as if local time
// were UTC. The offsets a day before and a day after bracket any change near
// it; a local time valid with both (the clocks went back) is the later
// instant, one valid with neither (skipped) takes the offset before.
std::optional<std::int64_t> LocalToUnix(std::int64_t localSeconds) {
  const std::optional<std::int64_t> before = OffsetAt(localSeconds - kSecondsPerDay);
  const std::optional<std::int64_t> after = OffsetAt(localSeconds + kSecondsPerDay);
  if (!before || !after) return std::nullopt;
  const auto validWith = [localSeconds](std::int64_t offset) { return OffsetAt(localSeconds - offset) == offset; };
  if (validWith(*after) && (!validWith(*before) || *after < *before)) return localSeconds - *after;
  return localSeconds - *before;
}

void CopyName(const char* name, WCHAR (&target)[32]) {
  const rtl::String text = rtl::Utf8ToString(name != nullptr ? name : "");
  const std::size_t length = std::min(text.size(), std::size(target) - 1);
  text.copy(target, length);
  target[length] = 0;
}

// A change date in the form of TIME_ZONE_INFORMATION: the n-th (5: last)
// weekday of the month, at the local time of `local`.
SYSTEMTIME RecurringDate(const std::tm& local) {
  const sys_days date{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  const bool lastOfMonth = year_month_day{date + days{7}}.month() != year_month_day{date}.month();
  return SYSTEMTIME{.wYear = 0,
                    .wMonth = static_cast<WORD>(local.tm_mon + 1),
                    .wDayOfWeek = static_cast<WORD>(local.tm_wday),
                    .wDay = static_cast<WORD>(lastOfMonth ? 5 : (local.tm_mday - 1) / 7 + 1),
                    .wHour = static_cast<WORD>(local.tm_hour),
                    .wMinute = static_cast<WORD>(local.tm_min),
                    .wSecond = static_cast<WORD>(local.tm_sec),
                    .wMilliseconds = 0};
}

bool IsDaylightAt(std::int64_t unixSeconds) {
  const std::optional<std::tm> local = LocalTm(unixSeconds);
  return local && local->tm_isdst > 0;
}

// The first second in (from, to] whose daylight-saving state is that at `to`,
// which differs from that at `from`.
std::int64_t FindChange(std::int64_t from, std::int64_t to) {
  const bool daylightAtTo = IsDaylightAt(to);
  while (to - from > 1) {
    const std::int64_t middle = from + (to - from) / 2;
    if (IsDaylightAt(middle) == daylightAtTo) {
      to = middle;
    } else {
      from = middle;
    }
  }
  return to;
}

// What the zone's rules do in one year; whether daylight saving is in force
// depends on the moment asked about.
struct ZoneYear {
  TIME_ZONE_INFORMATION info;
  bool hasDaylight = false;
};

// Walks the year a day at a time and finds each change to the second.
std::optional<ZoneYear> DescribeYear(int yearNumber) {
  const std::int64_t start = sys_seconds{sys_days{year{yearNumber} / January / 1}}.time_since_epoch().count();
  const std::int64_t end = sys_seconds{sys_days{year{yearNumber + 1} / January / 1}}.time_since_epoch().count();
  std::optional<std::tm> standard;
  std::optional<std::tm> daylight;
  std::optional<std::int64_t> toDaylight;
  std::optional<std::int64_t> toStandard;
  std::optional<std::tm> previous;
  for (std::int64_t t = start; t < end; t += kSecondsPerDay) {
    const std::optional<std::tm> local = LocalTm(t);
    if (!local) return std::nullopt;
    if (local->tm_isdst > 0) {
      if (!daylight) daylight = local;
    } else if (!standard) {
      standard = local;
    }
    if (previous && (previous->tm_isdst > 0) != (local->tm_isdst > 0)) {
      std::optional<std::int64_t>& change = local->tm_isdst > 0 ? toDaylight : toStandard;
      if (!change) change = FindChange(t - kSecondsPerDay, t);
    }
    previous = local;
  }

  ZoneYear zone;
  TIME_ZONE_INFORMATION& info = zone.info;
  if (!standard || !daylight) {
    const std::tm& only = standard ? *standard : *daylight;
    info.Bias = static_cast<LONG>(-only.tm_gmtoff / 60);
    CopyName(only.tm_zone, info.StandardName);
    return zone;
  }
  zone.hasDaylight = true;
  info.Bias = static_cast<LONG>(-standard->tm_gmtoff / 60);
  info.DaylightBias = static_cast<LONG>(-(daylight->tm_gmtoff - standard->tm_gmtoff) / 60);
  CopyName(standard->tm_zone, info.StandardName);
  CopyName(daylight->tm_zone, info.DaylightName);
  // Each change is told in the local time in force before it.
  std::tm before{};
  const std::time_t daylightStart = *toDaylight + standard->tm_gmtoff;
  gmtime_r(&daylightStart, &before);
  info.DaylightDate = RecurringDate(before);
  const std::time_t standardStart = *toStandard + daylight->tm_gmtoff;
  gmtime_r(&standardStart, &before);
  info.StandardDate = RecurringDate(before);
  return zone;
}

// The year's description is cached for the TZ value it was made under: a
// repository save asks for the zone once per entry.
std::optional<ZoneYear> CachedYear(int yearNumber) {
  static std::mutex mutex;
  // An unset TZ is not the same zone as an empty one (UTC).
  static std::optional<std::string> cachedZone;
  static int cachedYear = 0;
  static std::optional<ZoneYear> cached;
  const char* tz = std::getenv("TZ");
  const std::optional<std::string> zone = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
  const std::lock_guard<std::mutex> lock(mutex);
  if (!cached || cachedYear != yearNumber || cachedZone != zone) {
    cached = DescribeYear(yearNumber);
    cachedYear = yearNumber;
    cachedZone = zone;
  }
  return cached;
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime) {
  if (lpFileTime == nullptr || lpSystemTime == nullptr) return FALSE;
  const std::optional<std::int64_t> ticks = TicksOf(*lpFileTime);
  if (!ticks) return FALSE;
  const Ticks time{*ticks};
  const days day = floor<days>(time);
  const sys_days date = kFileTimeEpoch + day;
  const year_month_day ymd{date};
  const hh_mm_ss<Ticks> clock{time - day};
  *lpSystemTime =
      SYSTEMTIME{.wYear = static_cast<WORD>(static_cast<int>(ymd.year())),
                 .wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month())),
                 .wDayOfWeek = static_cast<WORD>(weekday{date}.c_encoding()),
                 .wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day())),
                 .wHour = static_cast<WORD>(clock.hours().count()),
                 .wMinute = static_cast<WORD>(clock.minutes().count()),
                 .wSecond = static_cast<WORD>(clock.seconds().count()),
                 .wMilliseconds = static_cast<WORD>(duration_cast<milliseconds>(clock.subseconds()).count())};
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime) {
  if (lpSystemTime == nullptr || lpFileTime == nullptr) return FALSE;
  const SYSTEMTIME& st = *lpSystemTime;
  const year_month_day date{year{st.wYear}, month{st.wMonth}, day{st.wDay}};
  if (st.wYear < 1601 || !date.ok() || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 || st.wMilliseconds > 999) {
    return FALSE;
  }
  const milliseconds time = sys_days{date} - kFileTimeEpoch + hours{st.wHour} + minutes{st.wMinute} +
                            seconds{st.wSecond} + milliseconds{st.wMilliseconds};
  std::int64_t ticks = 0;
  if (__builtin_mul_overflow(time.count(), duration_cast<Ticks>(milliseconds{1}).count(), &ticks)) return FALSE;
  return StoreTicks(ticks, lpFileTime);
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime) {
  if (lpFileTime == nullptr || lpLocalFileTime == nullptr) return FALSE;
  const std::optional<std::int64_t> ticks = TicksOf(*lpFileTime);
  if (!ticks) return FALSE;
  FollowZone();
  const std::optional<std::int64_t> offset = OffsetAt(FloorDiv(*ticks - FileTimeUnixEpoch, FileTimeTicksPerSecond));
  std::int64_t local = 0;
  if (!offset || __builtin_add_overflow(*ticks, *offset * FileTimeTicksPerSecond, &local)) return FALSE;
  return StoreTicks(local, lpLocalFileTime);
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, FILETIME* lpFileTime) {
  if (lpLocalFileTime == nullptr || lpFileTime == nullptr) return FALSE;
  const std::optional<std::int64_t> ticks = TicksOf(*lpLocalFileTime);
  if (!ticks) return FALSE;
  FollowZone();
  const std::int64_t localSeconds = FloorDiv(*ticks - FileTimeUnixEpoch, FileTimeTicksPerSecond);
  const std::optional<std::int64_t> utcSeconds = LocalToUnix(localSeconds);
  if (!utcSeconds) return FALSE;
  std::int64_t utc = 0;
  if (__builtin_sub_overflow(*ticks, (localSeconds - *utcSeconds) * FileTimeTicksPerSecond, &utc)) return FALSE;
  return StoreTicks(utc, lpFileTime);
}

BOOL FileTimeToDosDateTime(const FILETIME* lpFileTime, WORD* lpFatDate, WORD* lpFatTime) {
  if (lpFatDate == nullptr || lpFatTime == nullptr) return FALSE;
  SYSTEMTIME st;
  if (!FileTimeToSystemTime(lpFileTime, &st) || st.wYear < 1980 || st.wYear > 2107) return FALSE;
  const auto packed = static_cast<std::uint32_t>(rtl::DateTimeToFileDate(rtl::SystemTimeToDateTime(st)));
  *lpFatDate = static_cast<WORD>(packed >> 16);
  *lpFatTime = static_cast<WORD>(packed);
  return TRUE;
}

BOOL DosDateTimeToFileTime(WORD wFatDate, WORD wFatTime, FILETIME* lpFileTime) {
  rtl::TDateTime dateTime = 0;
  try {
    dateTime = rtl::FileDateToDateTime(static_cast<rtl::Integer>(std::uint32_t{wFatDate} << 16 | wFatTime));
  } catch (const rtl::EConvertError&) {
    return FALSE;
  }
  SYSTEMTIME st;
  rtl::DateTimeToSystemTime(dateTime, st);
  return SystemTimeToFileTime(&st, lpFileTime);
}

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* lpTimeZoneInformation) {
  if (lpTimeZoneInformation == nullptr) return TIME_ZONE_ID_INVALID;
  const rtl::Int64 nowMSecs = rtl::TimeStampToMSecs(rtl::DateTimeToTimeStamp(rtl::NowUTC())) - rtl::UnixEpochMSecs;
  const std::int64_t now = FloorDiv(nowMSecs, 1000);
  FollowZone();
  const std::optional<std::tm> local = LocalTm(now);
  if (!local) return TIME_ZONE_ID_INVALID;
  const std::optional<ZoneYear> zone =
      CachedYear(static_cast<int>(year_month_day{floor<days>(sys_seconds{seconds{now}})}.year()));
  if (!zone) return TIME_ZONE_ID_INVALID;
  *lpTimeZoneInformation = zone->info;
  if (!zone->hasDaylight) return TIME_ZONE_ID_UNKNOWN;
  return local->tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

}  // namespace win
