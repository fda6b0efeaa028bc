/*
 * Parses text into a TDateTime under chosen format settings and compares the value or the refusal.
 * The order of day, month and year comes from the short date pattern in the settings, the
 * separators from their own fields. The clock is pinned for the cases that leave out the year or
 * its century, which are completed from the current year.
 */
#include <gtest/gtest.h>

#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8.h"
#include "testing/pinnedclock.h"

namespace rtl {
namespace {

TFormatSettings Settings(const String& ShortDate, Char DateSep, Char TimeSep) {
  TFormatSettings s;
  s.ShortDateFormat = ShortDate;
  s.DateSeparator = DateSep;
  s.TimeSeparator = TimeSep;
  return s;
}

struct ParseCase {
  const char16_t* Pattern;
  Char DateSep;
  Char TimeSep;
  const char16_t* Text;
  TDateTime Expected;
};

TEST(StrToDateTimeTest, ReadsDatesInTheOrderOfTheShortDatePattern) {
  const testing::PinnedClock clock(EncodeDate(2026, 6, 1));
  // With the clock in 2026, year 75 becomes 2075, 49 years ahead, while 77 would be 51 years ahead
  // and so becomes 1977. The last case is one day before day 0 plus a quarter day, counted away
  // from zero: -1.25.
  const ParseCase cases[] = {
      {u"M/d/yyyy", u'/', u':', u"3/5/2024", EncodeDate(2024, 3, 5)},
      {u"M/d/yyyy", u'/', u':', u" 3 / 5 / 2024  4:07:09 PM ", EncodeDateTime(2024, 3, 5, 16, 7, 9, 0)},
      {u"M/d/yyyy", u'/', u':', u"3/5/2024 12:00:00 AM", EncodeDate(2024, 3, 5)},
      {u"dd.MM.yyyy", u'.', u':', u"05.03.2024 23:59:58.250", EncodeDateTime(2024, 3, 5, 23, 59, 58, 250)},
      {u"yyyy-MM-dd", u'-', u'.', u"2024-03-05 08.30", EncodeDateTime(2024, 3, 5, 8, 30, 0, 0)},
      // Without a year: this year; two digits: within fifty years of it.
      {u"yyyy-MM-dd", u'-', u':', u"03-05", EncodeDate(2026, 3, 5)},
      {u"d/M/yy", u'/', u':', u"5/3/75", EncodeDate(2075, 3, 5)},
      {u"d/M/yy", u'/', u':', u"5/3/77", EncodeDate(1977, 3, 5)},
      {u"M/d/yyyy", u'/', u':', u"12/29/1899 6:00:00", -1.25},
  };
  for (const ParseCase& c : cases) {
    const TFormatSettings s = Settings(c.Pattern, c.DateSep, c.TimeSep);
    EXPECT_DOUBLE_EQ(StrToDateTime(c.Text, s), c.Expected) << StringToUtf8(c.Text);
  }
}

TEST(StrToDateTimeTest, ReadsBackWhatDateTimeToStrWrites) {
  const TDateTime value = EncodeDateTime(2031, 11, 30, 7, 8, 9, 0);
  // The second value is midnight, which is written without a time, so a date alone must read back
  // too.
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(value)), value);
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(EncodeDate(2031, 11, 30))), EncodeDate(2031, 11, 30));
}

TEST(StrToDateTimeTest, RejectsWhatIsNoDateAndTime) {
  const TFormatSettings s = Settings(u"M/d/yyyy", u'/', u':');
  for (const char16_t* text : {u"", u"today", u"13/1/2024", u"2/30/2024", u"3/5/2024 25:00", u"3/5/2024 13:00 PM",
                               u"3/5/2024 10:00 x", u"3/5/"}) {
    // The 7 is a marker: a failed parse must leave the caller's variable as it was.
    TDateTime value = 7;
    EXPECT_FALSE(TryStrToDateTime(text, value, s)) << StringToUtf8(text);
    EXPECT_EQ(value, 7);
  }
  try {
    StrToDateTime(u"soon", s);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"'soon' is not a valid date and time");
  }
}

}  // namespace
}  // namespace rtl
