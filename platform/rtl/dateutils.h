// Dates and times as TDateTime: encoding and decoding, formatting, local and
// UTC time, packed DOS file dates and system-time records.
//
// A TDateTime counts days since 1899-12-30; the fraction is the time of day.
// Before that day the integer part is negative and the time is the ABSOLUTE
// value of the fraction: -1.25 is 1899-12-29 06:00. Conversions round to the
// millisecond. Values outside the years 1 to 9999 and non-finite values raise
// EConvertError wherever a date has to be decoded.
#pragma once

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/system.h"

namespace rtl {

constexpr Integer MSecsPerDay = 86400000;
// Days from 0001-01-01 (time-stamp day 1) to 1899-12-30 (TDateTime 0).
constexpr Integer DateDelta = 693594;
// Days from 1899-12-30 to 1970-01-01, the start of Unix time.
constexpr Integer UnixDateDelta = 25569;
// Milliseconds from time-stamp day 0 to 1970-01-01 00:00.
constexpr Int64 UnixEpochMSecs = Int64{DateDelta + UnixDateDelta} * MSecsPerDay;

// The exact form of a TDateTime: Date counts days with 0001-01-01 as day 1,
// Time the milliseconds since midnight.
struct TTimeStamp {
  Integer Time = 0;
  Integer Date = 0;
};

TTimeStamp DateTimeToTimeStamp(TDateTime dateTime);
TDateTime TimeStampToDateTime(const TTimeStamp& timeStamp);
// Milliseconds since time-stamp day 0: a linear count, also before 1899.
Int64 TimeStampToMSecs(const TTimeStamp& timeStamp);
TTimeStamp MSecsToTimeStamp(Int64 mSecs);

// Raise EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word mSec);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word mSec);
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
bool TryEncodeTime(Word hour, Word min, Word sec, Word mSec, TDateTime& time);

void DecodeDate(TDateTime dateTime, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime dateTime, Word& hour, Word& min, Word& sec, Word& mSec);
void DecodeDateTime(TDateTime dateTime, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& mSec);

bool IsLeapYear(Word year);
// Raises EConvertError for a month outside 1 to 12.
Word DaysInAMonth(Word year, Word month);

// Today and the time of day, from the installed clock.
TDateTime Date();
TDateTime Time();
// The day (truncated) and the time of day (always positive) of a TDateTime.
TDateTime DateOf(TDateTime dateTime);
TDateTime TimeOf(TDateTime dateTime);

// Pattern letters, case-insensitive: c, d dd ddd dddd ddddd (short date)
// dddddd (long date), m mm mmm mmmm (minutes right after h or hh), y yy yyyy,
// h hh, n nn, s ss, z zzz, t (short time) tt (long time), am/pm a/p ampm
// (12-hour clock), aaa aaaa (day names), / and : (the separators), text in
// "double" or 'single' quotes. An empty pattern means c.
String FormatDateTime(StringView format, TDateTime dateTime);
String FormatDateTime(StringView format, TDateTime dateTime, const TFormatSettings& settings);
// Short date and long time; the time is left out at exactly midnight.
String DateTimeToStr(TDateTime dateTime);
String DateTimeToStr(TDateTime dateTime, const TFormatSettings& settings);
String DateToStr(TDateTime dateTime);
String DateToStr(TDateTime dateTime, const TFormatSettings& settings);
String TimeToStr(TDateTime dateTime);
String TimeToStr(TDateTime dateTime, const TFormatSettings& settings);

// The reverse of DateTimeToStr: a date of numbers in the order the short
// date pattern gives (day, month and year as its first letter of d, m or y
// says: month first, day first or year first), separated by the date
// separator, optionally followed by a time: hours, minutes and seconds
// separated by the time separator, milliseconds after the decimal
// separator, and an AM or PM marker. A date of two numbers is in the current
// year; a year of one or two digits is the one within fifty years of the
// current year. Blanks around the parts are ignored. StrToDateTime raises
// EConvertError "'<S>' is not a valid date and time".
TDateTime StrToDateTime(StringView S);
TDateTime StrToDateTime(StringView S, const TFormatSettings& settings);
bool TryStrToDateTime(StringView S, TDateTime& Value, const TFormatSettings& settings);

// By the C library's time-zone rules, which follow the TZ environment
// variable as it is at the time of the call.
TDateTime UtcToLocal(TDateTime utc);
TDateTime LocalToUtc(TDateTime local);

// Local time packed as a DOS file date: the date in the high word
// ((year-1980) << 9 | month << 5 | day), the time in the low word
// (hour << 11 | minute << 5 | second / 2). Milliseconds are dropped and odd
// seconds rounded down; years outside 1980 to 2107 give 0.
Integer DateTimeToFileDate(TDateTime dateTime);
// Raises EConvertError when the packed value is not a valid date and time.
TDateTime FileDateToDateTime(Integer fileDate);

struct TSystemTime {
  Word wYear = 0;
  Word wMonth = 0;
  Word wDayOfWeek = 0;  // 0 is Sunday
  Word wDay = 0;
  Word wHour = 0;
  Word wMinute = 0;
  Word wSecond = 0;
  Word wMilliseconds = 0;
};

void DateTimeToSystemTime(TDateTime dateTime, TSystemTime& systemTime);
// wDayOfWeek is ignored; raises EConvertError on an invalid date or time.
TDateTime SystemTimeToDateTime(const TSystemTime& systemTime);

}  // namespace rtl
