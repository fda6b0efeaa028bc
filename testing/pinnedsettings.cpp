/*
 * Saves the process-wide settings, applies the pinned ones, and puts the saved ones back on
 * destruction. Apply serves both directions but leaves out the time zone and the collation locale,
 * which are handled separately.
 */
#include "testing/pinnedsettings.h"

#include <cstdlib>
#include <ctime>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/syssettings.h"

namespace testing {

namespace {

void Apply(const PinnedSettings::Values& v) {
  win::SetAnsiCodePage(v.AnsiCodePage);
  win::SetOEMCodePage(v.OEMCodePage);
  win::SetUserDefaultLCID(v.UserLCID);
  win::SetSystemDefaultLCID(v.SystemLCID);
  win::SetThreadLocale(v.ThreadLocale);
  rtl::TFormatSettings& fs = rtl::FormatSettings();
  fs.DecimalSeparator = v.DecimalSeparator;
  fs.ThousandSeparator = v.ThousandSeparator;
  fs.TimeSeparator = v.TimeSeparator;
}

}  // namespace

PinnedSettings::PinnedSettings() : PinnedSettings(Values()) {}

PinnedSettings::PinnedSettings(const Values& values) {
  // The separators and the collation first: reading the system settings for
  // the first time sets them from the environment.
  const rtl::TFormatSettings& fs = rtl::FormatSettings();
  saved_.DecimalSeparator = fs.DecimalSeparator;
  saved_.ThousandSeparator = fs.ThousandSeparator;
  saved_.TimeSeparator = fs.TimeSeparator;
  savedCollationLocale_ = rtl::CollationLocale();
  saved_.AnsiCodePage = win::GetACP();
  saved_.OEMCodePage = win::GetOEMCP();
  saved_.UserLCID = win::GetUserDefaultLCID();
  saved_.SystemLCID = win::GetSystemDefaultLCID();
  saved_.ThreadLocale = win::GetThreadLocale();
  // Copied before SetTimeZone below changes the zone. saved_.TimeZone is not filled in and keeps
  // its default, so the zone to return to is in savedTimeZone_ alone.
  if (const char* tz = std::getenv("TZ")) savedTimeZone_ = tz;
  Apply(values);
  win::SetTimeZone(values.TimeZone);
}

PinnedSettings::~PinnedSettings() {
  Apply(saved_);
  rtl::SetCollationLocale(savedCollationLocale_);
  if (savedTimeZone_) {
    win::SetTimeZone(*savedTimeZone_);
  } else {
    // TZ was unset before, which no string passed to SetTimeZone could express. The variable is
    // removed, and tzset makes the C library read the environment again.
    unsetenv("TZ");
    tzset();
  }
}

}  // namespace testing
