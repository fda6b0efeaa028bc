/*
 * Converts TDateTime values to and from calendar fields, text, Unix time, packed file dates and
 * system-time records. The exact middle form is TTimeStamp: DateTimeToTimeStamp checks the range
 * and rounds to the millisecond, and Decode splits its result into the fields that the formatter
 * and the converters read. The way back encodes date and time apart and joins them, with the sign
 * rule for days before 1899-12-30. The zone conversions count linear milliseconds instead, because
 * a TDateTime does not run evenly before that day. No results are kept between calls, but the zone
 * conversions depend on the C library's time-zone state.
 */
#include "platform/rtl/dateutils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

namespace chr = std::chrono;

// The open range of TDateTime values that decode to the years 1 to 9999.
constexpr TDateTime kBeforeFirstDay = -DateDelta;
// The first day past the range, 10000-01-01; 9999-12-31 is 2958465 and still decodes at any time
// of day up to its last millisecond.
constexpr TDateTime kAfterLastDay = 2958466;
constexpr Integer kMSecsPerHour = 3600000;
constexpr Integer kMSecsPerMinute = 60000;
constexpr Integer kMSecsPerSecond = 1000;
constexpr Word kFirstFileYear = 1980;
// The packed date has seven bits for the year, so 1980 + 127 is the last one that fits.
constexpr Word kLastFileYear = 2107;

const String kInvalidDateEncode = u"Invalid argument to date encode";
const String kInvalidTimeEncode = u"Invalid argument to time encode";

String NumberText(Int64 value) {
  return ToString(std::to_string(value));
}

// The shortest digits that read back as the same double go into the message, so a bad value shows
// exactly; a NaN shows as nan.
[[noreturn]] void RaiseInvalidDateTime(TDateTime value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  throw EConvertError(u"'" + ToString(std::string_view(buffer, result.ptr - buffer)) +
                      u"' is not a valid date and time");
}

[[noreturn]] void RaiseInvalidTimeStamp(Int64 date, Int64 time) {
  throw EConvertError(u"'" + NumberText(date) + u"." + NumberText(time) + u"' is not a valid timestamp");
}

// Time-stamp day of a civil date; the calendar is the proleptic Gregorian one.
Integer StampDateOf(const chr::year_month_day& ymd) {
  // sys_days counts from 1970-01-01, which is stamp day 719163 (25569 + 693594). So 0001-01-01,
  // 719162 days earlier, comes out as day 1.
  return static_cast<Integer>(chr::sys_days(ymd).time_since_epoch().count() + UnixDateDelta + DateDelta);
}

chr::year_month_day CivilDateOf(Integer stampDate) {
  // The inverse of StampDateOf. Widening to Int64 first keeps the subtraction from overflowing for
  // any stamp day.
  return chr::year_month_day(chr::sys_days(chr::days(Int64{stampDate} - DateDelta - UnixDateDelta)));
}

// The calendar fields of one value, all taken from the same rounded time stamp, so that date and
// time agree when rounding carries into the next day.
struct DecodedDateTime {
  Word year, month, day, hour, min, sec, mSec;
  Word dayOfWeek;  // 1 is Sunday
};

DecodedDateTime Decode(TDateTime dateTime) {
  const TTimeStamp ts = DateTimeToTimeStamp(dateTime);
  const chr::year_month_day ymd = CivilDateOf(ts.Date);
  const chr::weekday weekday(chr::sys_days{ymd});
  // The time is split by division: 21,845,678 ms gives hour 6, minute 4, second 5 and 678 ms. The
  // weekday's C encoding starts at 0 for Sunday, hence the 1 added.
  return DecodedDateTime{
      .year = static_cast<Word>(static_cast<int>(ymd.year())),
      .month = static_cast<Word>(static_cast<unsigned>(ymd.month())),
      .day = static_cast<Word>(static_cast<unsigned>(ymd.day())),
      .hour = static_cast<Word>(ts.Time / kMSecsPerHour),
      .min = static_cast<Word>(ts.Time / kMSecsPerMinute % 60),
      .sec = static_cast<Word>(ts.Time / kMSecsPerSecond % 60),
      .mSec = static_cast<Word>(ts.Time % kMSecsPerSecond),
      .dayOfWeek = static_cast<Word>(weekday.c_encoding() + 1),
  };
}

// A date and a time of day joined by the rule for days before 1899-12-30.
TDateTime Combine(TDateTime date, TDateTime time) {
  // Before day 0 the time is subtracted, since the fraction there counts away from zero: day -1 at
  // 06:00 is -1 - 0.25 = -1.25, where adding would give -0.75, a time on day 0.
  return date >= 0 ? date + time : date - time;
}

TDateTime FromUnixMSecs(Int64 unixMSecs) {
  return TimeStampToDateTime(MSecsToTimeStamp(UnixEpochMSecs + unixMSecs));
}

// Division rounding down, where C++ rounds toward zero: FloorDiv(-1, 1000) is -1, not 0. Times
// before an epoch thus fall into the unit that contains them, with a remainder of zero or more. b
// must not be zero.
Int64 FloorDiv(Int64 a, Int64 b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Month and day names for the ddd/dddd/mmm/mmmm patterns.
constexpr StringView kShortMonthNames[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr StringView kLongMonthNames[12] = {u"January",   u"February", u"March",    u"April",
                                            u"May",       u"June",     u"July",     u"August",
                                            u"September", u"October",  u"November", u"December"};
constexpr StringView kShortDayNames[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr StringView kLongDayNames[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                         u"Thursday", u"Friday", u"Saturday"};

constexpr Char AsciiUpper(Char c) {
  return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c;
}

// Only text is folded, so prefix must be given in upper case. The length test comes first so that
// the loop cannot read past the end of text.
bool StartsWithIgnoringCase(StringView text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(text[i]) != prefix[i]) return false;
  }
  return true;
}

// Whether a 12-hour marker follows an hour pattern before the next hour
// pattern: the first unquoted "a" decides.
bool TwelveHourMarkerFollows(StringView rest) {
  bool quoted = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    switch (rest[i]) {
      case u'A':
      case u'a':
        // An a inside quotes is literal text and says nothing about the clock.
        if (quoted) break;
        return StartsWithIgnoringCase(rest.substr(i), u"AM/PM") || StartsWithIgnoringCase(rest.substr(i), u"A/P") ||
               StartsWithIgnoringCase(rest.substr(i), u"AMPM");
      case u'H':
      case u'h':
        return false;
      case u'\'':
      case u'"':
        quoted = !quoted;
        break;
      default:
        break;
    }
  }
  return false;
}

// Renders one value by one pattern. Append walks the pattern and adds to out_, calling itself for
// the patterns held in the settings. An object serves a single Run, which moves the text out, and
// the settings must outlive it because only a reference is kept.
class DateTimeFormatter {
 public:
  DateTimeFormatter(TDateTime dateTime, const TFormatSettings& settings) : dateTime_(dateTime), settings_(settings) {}

  String Run(StringView format) {
    Append(format.empty() ? StringView(u"C") : format, 0);
    return std::move(out_);
  }

 private:
  // Patterns nest one level deep (ddddd inside a pattern); deeper references
  // are dropped so a pattern naming itself cannot recurse.
  static constexpr int kMaxLevel = 2;

  // Decodes on first need and keeps the result for the later pattern letters. A pattern of nothing
  // but literal text therefore never decodes, and raises no error even for a value out of range.
  const DecodedDateTime& Decoded() {
    if (!decoded_) decoded_ = Decode(dateTime_);
    return decoded_.value();
  }

  // Pads with zeros on the left but never cuts: 7 with two digits gives 07, and 123 with one digit
  // stays 123.
  void Number(unsigned value, std::size_t minDigits) {
    const std::string digits = std::to_string(value);
    if (digits.size() < minDigits) out_.append(minDigits - digits.size(), u'0');
    out_ += ToString(digits);
  }

  void Append(StringView format, int level) {
    // The caller's pattern is level 0 and a settings pattern it names is level 1; what that one
    // names in turn would be level 2 and adds nothing.
    if (level >= kMaxLevel) return;
    Char lastToken = u' ';
    bool twelveHour = false;
    std::size_t i = 0;
    while (i < format.size()) {
      const Char starter = format[i++];
      // Called at most once per token, as it moves i past the run. It has to run before anything
      // looks at the rest of the format.
      const auto count = [&] { return RunLength(format, i, starter); };
      const Char token = Token(starter, lastToken);
      switch (token) {
        case u'Y':
          AppendYear(count());
          break;
        case u'M':
          AppendMonth(count());
          break;
        case u'D':
          AppendDay(count(), level);
          break;
        case u'H': {
          // The run is counted before looking ahead. Were i still inside hh, the second h would be
          // taken for the next hour pattern and the search for a marker would end there.
          const std::size_t n = count();
          // Once set, the twelve-hour clock holds for the rest of this pattern, but each nested
          // pattern starts afresh with its own flag.
          twelveHour = twelveHour || TwelveHourMarkerFollows(format.substr(i));
          AppendHour(n, twelveHour);
          break;
        }
        case u'N':
        case u'S':
        case u'Z':
          AppendMinuteSecondOrMSec(token, count());
          break;
        case u'T':
          Append(count() == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, level + 1);
          break;
        case u'A':
          // The first letter is already consumed, so the marker is matched from i - 1 and only the
          // characters beyond that letter are added to i.
          i += AppendMarker(format.substr(i - 1), twelveHour);
          break;
        case u'C':
          // Called only to move past the run, so that ccc writes the date and time once.
          count();
          AppendDateAndTime(level);
          break;
        case u'/':
          // A separator of 0 means none is set, and the slash then writes nothing.
          if (settings_.DateSeparator != 0) out_ += settings_.DateSeparator;
          break;
        case u':':
          if (settings_.TimeSeparator != 0) out_ += settings_.TimeSeparator;
          break;
        case u'\'':
        case u'"':
          i = AppendQuoted(format, i, starter);
          break;
        default:
          out_ += starter;
          break;
      }
    }
  }

  // The letter Starter stands for, upper case: an M right after hours is
  // minutes (N). Letters are kept in LastToken.
  static Char Token(Char starter, Char& lastToken) {
    Char token = AsciiUpper(starter);
    if (token >= u'A' && token <= u'Z') {
      // Only letters update lastToken, so the colon in hh:mm leaves H in place and mm becomes
      // minutes. The token is then stored as N, so a further mm in the same pattern is the month
      // again.
      if (token == u'M' && lastToken == u'H') token = u'N';
      lastToken = token;
    }
    return token;
  }

  // The length of the run of Starter that began before i, i moved past it.
  static std::size_t RunLength(StringView format, std::size_t& i, Char starter) {
    const std::size_t start = i;
    while (i < format.size() && format[i] == starter) ++i;
    // The starter was read before start was taken, hence the 1 added.
    return i - start + 1;
  }

  void AppendYear(std::size_t n) {
    if (n <= 2) {
      // One or two letters give the year within its century, 2005 as 05; three or more give four
      // digits, so the year 33 comes out as 0033.
      Number(Decoded().year % 100, 2);
    } else {
      Number(Decoded().year, 4);
    }
  }

  void AppendMinuteSecondOrMSec(Char token, std::size_t n) {
    const DecodedDateTime& d = Decoded();
    if (token == u'N')
      Number(d.min, std::min<std::size_t>(n, 2));
    else if (token == u'S')
      Number(d.sec, std::min<std::size_t>(n, 2));
    else
      Number(d.mSec, std::min<std::size_t>(n, 3));
  }

  // The text up to the quote that closes the one before i, as it stands;
  // returns where the format goes on.
  std::size_t AppendQuoted(StringView format, std::size_t i, Char quote) {
    // Without a closing quote find gives npos, which the minimum turns into the end of the format:
    // the rest is then literal. The second minimum keeps the returned position from going past the
    // end.
    const std::size_t close = std::min(format.find(quote, i), format.size());
    out_ += format.substr(i, close - i);
    return std::min(close + 1, format.size());
  }

  // A run of n M's: the month's number, or its short or long name.
  void AppendMonth(std::size_t n) {
    const Word month = Decoded().month;
    if (n <= 2) {
      Number(month, n);
    } else {
      // Decoded months run from 1 to 12, hence the shift to index the table.
      out_ += n == 3 ? kShortMonthNames[month - 1] : kLongMonthNames[month - 1];
    }
  }

  // A run of n D's: the day's number, the weekday's short or long name, or
  // the short (five) or long (six) date pattern.
  void AppendDay(std::size_t n, int level) {
    if (n <= 2) {
      Number(Decoded().day, n);
    } else if (n == 3) {
      out_ += kShortDayNames[Decoded().dayOfWeek - 1];
    } else if (n == 4) {
      out_ += kLongDayNames[Decoded().dayOfWeek - 1];
    } else {
      Append(n == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat, level + 1);
    }
  }

  void AppendHour(std::size_t n, bool twelveHour) {
    unsigned hour = Decoded().hour;
    // Midnight shows as 12, 1 to 12 stay, and 13 to 23 become 1 to 11.
    if (twelveHour) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    Number(hour, std::min<std::size_t>(n, 2));
  }

  // The marker that starts marker: AM/PM, A/P and AMPM (which make the hours
  // twelve), AAAA and AAA (weekday names), else the letter as it stands.
  // Returns the characters it takes past the first.
  std::size_t AppendMarker(StringView marker, bool& twelveHour) {
    const bool pm = Decoded().hour >= 12;
    if (StartsWithIgnoringCase(marker, u"AM/PM")) {
      // Copies the letters from the pattern itself, so their case is kept: am/pm writes pm where
      // AM/PM writes PM.
      out_ += marker.substr(pm ? 3 : 0, 2);
      twelveHour = true;
      return 4;
    }
    if (StartsWithIgnoringCase(marker, u"A/P")) {
      out_ += marker[pm ? 2 : 0];
      twelveHour = true;
      return 2;
    }
    if (StartsWithIgnoringCase(marker, u"AMPM")) {
      out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
      twelveHour = true;
      return 3;
    }
    // AAAA must be tried before AAA, which is a prefix of it and would leave the last letter to be
    // read as a new token.
    if (StartsWithIgnoringCase(marker, u"AAAA")) {
      out_ += kLongDayNames[Decoded().dayOfWeek - 1];
      return 3;
    }
    if (StartsWithIgnoringCase(marker, u"AAA")) {
      out_ += kShortDayNames[Decoded().dayOfWeek - 1];
      return 2;
    }
    out_ += marker[0];
    return 0;
  }

  // The short date, and the long time unless it is midnight.
  void AppendDateAndTime(int level) {
    Append(settings_.ShortDateFormat, level + 1);
    const DecodedDateTime& d = Decoded();
    // Tests the fields after rounding, so a time less than half a millisecond from midnight counts
    // as midnight and is left out.
    if (d.hour != 0 || d.min != 0 || d.sec != 0 || d.mSec != 0) {
      out_ += u' ';
      Append(settings_.LongTimeFormat, level + 1);
    }
  }

  TDateTime dateTime_;
  const TFormatSettings& settings_;
  std::optional<DecodedDateTime> decoded_;
  String out_;
};

}  // namespace

TTimeStamp DateTimeToTimeStamp(TDateTime dateTime) {
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused too; llround could not convert it.
  if (!(dateTime > kBeforeFirstDay && dateTime < kAfterLastDay)) RaiseInvalidDateTime(dateTime);
  // Rounding the whole value at once lets a time just before midnight carry into the next day
  // instead of yielding 86,400,000 ms.
  const Int64 mSecs = std::llround(dateTime * MSecsPerDay);
  // For -1.25, mSecs is -108,000,000. Division toward zero gives day -1, so Date is 693593, and
  // the remainder of the absolute value is 21,600,000 ms, or 06:00. Flooring would put it on the
  // wrong day.
  return TTimeStamp{.Time = static_cast<Integer>(std::abs(mSecs) % MSecsPerDay),
                    .Date = static_cast<Integer>(DateDelta + mSecs / MSecsPerDay)};
}

TDateTime TimeStampToDateTime(const TTimeStamp& timeStamp) {
  if (timeStamp.Date <= 0 || timeStamp.Time < 0 || timeStamp.Time >= MSecsPerDay) {
    RaiseInvalidTimeStamp(timeStamp.Date, timeStamp.Time);
  }
  // Date 693593 with 21,600,000 ms gives -1 and 0.25, joined to -1.25, the reverse of
  // DateTimeToTimeStamp.
  return Combine(timeStamp.Date - DateDelta, static_cast<TDateTime>(timeStamp.Time) / MSecsPerDay);
}

Int64 TimeStampToMSecs(const TTimeStamp& timeStamp) {
  return Int64{timeStamp.Date} * MSecsPerDay + timeStamp.Time;
}

TTimeStamp MSecsToTimeStamp(Int64 mSecs) {
  // Rounding down keeps time within 0 to 86,399,999 for negative counts too. Day 0 and earlier are
  // refused, so mSecs has to be at least one full day.
  const Int64 date = FloorDiv(mSecs, MSecsPerDay);
  const Int64 time = mSecs - date * MSecsPerDay;
  if (date <= 0 || date > std::numeric_limits<Integer>::max()) RaiseInvalidTimeStamp(date, time);
  return TTimeStamp{.Time = static_cast<Integer>(time), .Date = static_cast<Integer>(date)};
}

bool IsLeapYear(Word year) {
  return chr::year(year).is_leap();
}

Word DaysInAMonth(Word year, Word month) {
  if (month < 1 || month > 12) throw EConvertError(u"'" + NumberText(month) + u"' is not a valid month");
  return static_cast<Word>(static_cast<unsigned>((chr::year(year) / chr::month(month) / chr::last).day()));
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
  // The month is tested before DaysInAMonth is reached, because that function raises for a bad
  // month while this one has to return false. On failure date is left alone.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
  date = StampDateOf(chr::year(year) / chr::month(month) / chr::day(day)) - DateDelta;
  return true;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word mSec, TDateTime& time) {
  if (hour >= 24 || min >= 60 || sec >= 60 || mSec >= 1000) return false;
  // At most 86,399,999, so the sum fits an Integer. Neither 24:00 nor a leap second 60 gets this
  // far.
  const Integer mSecs = hour * kMSecsPerHour + min * kMSecsPerMinute + sec * kMSecsPerSecond + mSec;
  time = static_cast<TDateTime>(mSecs) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError(kInvalidDateEncode);
  return date;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word mSec) {
  TDateTime time = 0;
  if (!TryEncodeTime(hour, min, sec, mSec, time)) throw EConvertError(kInvalidTimeEncode);
  return time;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word mSec) {
  return Combine(EncodeDate(year, month, day), EncodeTime(hour, min, sec, mSec));
}

void DecodeDate(TDateTime dateTime, Word& year, Word& month, Word& day) {
  const DecodedDateTime d = Decode(dateTime);
  year = d.year, month = d.month, day = d.day;
}

void DecodeTime(TDateTime dateTime, Word& hour, Word& min, Word& sec, Word& mSec) {
  const DecodedDateTime d = Decode(dateTime);
  hour = d.hour, min = d.min, sec = d.sec, mSec = d.mSec;
}

void DecodeDateTime(TDateTime dateTime, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& mSec) {
  DecodeDate(dateTime, year, month, day);
  DecodeTime(dateTime, hour, min, sec, mSec);
}

TDateTime Date() {
  // Date and Time each call Now, so a pair of calls around midnight may not belong together; take
  // one Now and split it when both parts are needed.
  return DateOf(Now());
}
TDateTime Time() {
  return TimeOf(Now());
}
TDateTime DateOf(TDateTime dateTime) {
  // Truncating toward zero gives the right day on both sides of day 0: -1.25 becomes -1,
  // 1899-12-29. Unlike TimeOf, this checks no range and does not round.
  return std::trunc(dateTime);
}
TDateTime TimeOf(TDateTime dateTime) {
  return static_cast<TDateTime>(DateTimeToTimeStamp(dateTime).Time) / MSecsPerDay;
}

String FormatDateTime(StringView format, TDateTime dateTime) {
  return FormatDateTime(format, dateTime, FormatSettings());
}

String FormatDateTime(StringView format, TDateTime dateTime, const TFormatSettings& settings) {
  return DateTimeFormatter(dateTime, settings).Run(format);
}

String DateTimeToStr(TDateTime dateTime) {
  return DateTimeToStr(dateTime, FormatSettings());
}
String DateTimeToStr(TDateTime dateTime, const TFormatSettings& settings) {
  // An empty pattern makes the formatter use c, which leaves the time out at midnight.
  return FormatDateTime(u"", dateTime, settings);
}
String DateToStr(TDateTime dateTime) {
  return DateToStr(dateTime, FormatSettings());
}
String DateToStr(TDateTime dateTime, const TFormatSettings& settings) {
  return FormatDateTime(u"ddddd", dateTime, settings);
}
String TimeToStr(TDateTime dateTime) {
  return TimeToStr(dateTime, FormatSettings());
}
String TimeToStr(TDateTime dateTime, const TFormatSettings& settings) {
  return FormatDateTime(u"tt", dateTime, settings);
}

TDateTime UtcToLocal(TDateTime utc) {
  const Int64 unixMSecs = TimeStampToMSecs(DateTimeToTimeStamp(utc)) - UnixEpochMSecs;
  // Rounded down, so 1 ms before 1970 belongs to second -1 and gets the zone offset in force then.
  const std::time_t seconds = FloorDiv(unixMSecs, kMSecsPerSecond);
  std::tm local{};
  // localtime_r, unlike localtime, need not read TZ itself, so a changed variable might otherwise
  // go unnoticed.
  tzset();
  if (localtime_r(&seconds, &local) == nullptr) RaiseInvalidDateTime(utc);
  // Adding the offset to the milliseconds keeps the fraction of the second, which std::tm cannot
  // hold. Two hours east of UTC adds 7,200,000.
  return FromUnixMSecs(unixMSecs + Int64{local.tm_gmtoff} * kMSecsPerSecond);
}

TDateTime LocalToUtc(TDateTime local) {
  const DecodedDateTime d = Decode(local);
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0.
  fields.tm_year = d.year - 1900;
  fields.tm_mon = d.month - 1;
  fields.tm_mday = d.day;
  fields.tm_hour = d.hour;
  fields.tm_min = d.min;
  fields.tm_sec = d.sec;
  // A negative value makes mktime find out from the zone rules whether daylight saving time
  // applies at that moment.
  fields.tm_isdst = -1;
  tzset();
  errno = 0;
  const std::time_t seconds = mktime(&fields);
  // -1 is also one second before 1970 in UTC; only errno tells them apart.
  if (seconds == -1 && errno != 0) RaiseInvalidDateTime(local);
  // mktime works in whole seconds, so the milliseconds are put back here.
  return FromUnixMSecs(Int64{seconds} * kMSecsPerSecond + d.mSec);
}

Integer DateTimeToFileDate(TDateTime dateTime) {
  const DecodedDateTime d = Decode(dateTime);
  if (d.year < kFirstFileYear || d.year > kLastFileYear) return 0;
  // For 2024-03-15 this is 44 << 9 | 3 << 5 | 15 = 22639; 14:30:45 then packs as 14 << 11 | 30 <<
  // 5 | 22 = 29654.
  const std::uint32_t date = static_cast<std::uint32_t>(d.year - kFirstFileYear) << 9 | d.month << 5 | d.day;
  const std::uint32_t time = d.hour << 11 | d.min << 5 | d.sec / 2;
  // From 2044 on the year offset reaches 64 and sets the top bit, so the result is negative. Later
  // dates therefore do not compare greater as signed numbers.
  return static_cast<Integer>(date << 16 | time);
}

TDateTime FileDateToDateTime(Integer fileDate) {
  // Unsigned, so that the right shift of a negative file date brings in no sign bits.
  const auto packed = static_cast<std::uint32_t>(fileDate);
  const auto date = static_cast<Word>(packed >> 16);
  const auto time = static_cast<Word>(packed & 0xFFFF);
  // The fields can hold more than a date allows, such as month 15 or second 62, and the encoders
  // raise on those. Plain addition is enough because dates from 1980 on are positive.
  return EncodeDate(static_cast<Word>((date >> 9) + kFirstFileYear), (date >> 5) & 0x0F, date & 0x1F) +
         EncodeTime(time >> 11, (time >> 5) & 0x3F, static_cast<Word>((time & 0x1F) * 2), 0);
}

void DateTimeToSystemTime(TDateTime dateTime, TSystemTime& systemTime) {
  const DecodedDateTime d = Decode(dateTime);
  // The record counts weekdays from 0 for Sunday, one less than DecodedDateTime.
  systemTime = TSystemTime{.wYear = d.year,
                           .wMonth = d.month,
                           .wDayOfWeek = static_cast<Word>(d.dayOfWeek - 1),
                           .wDay = d.day,
                           .wHour = d.hour,
                           .wMinute = d.min,
                           .wSecond = d.sec,
                           .wMilliseconds = d.mSec};
}

TDateTime SystemTimeToDateTime(const TSystemTime& systemTime) {
  return EncodeDateTime(systemTime.wYear, systemTime.wMonth, systemTime.wDay, systemTime.wHour, systemTime.wMinute,
                        systemTime.wSecond, systemTime.wMilliseconds);
}

}  // namespace rtl
