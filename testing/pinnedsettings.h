// System settings pinned for a test: code pages, locales, number and time
// separators and the time zone take the given values for the object's
// lifetime and get their previous values back afterwards.
//
//   testing::PinnedSettings pinned({.AnsiCodePage = 936, .OEMCodePage = 936,
//                                   .UserLCID = 0x0804, .SystemLCID = 0x0804,
//                                   .ThreadLocale = 0x0804});
#pragma once

#include <optional>
#include <string>

#include "platform/rtl/system.h"
#include "platform/win/windows.h"

namespace testing {

class PinnedSettings {
 public:
  // Unless a test says otherwise: en-US with Western code pages, in UTC.
  struct Values {
    win::UINT AnsiCodePage = 1252;
    win::UINT OEMCodePage = 437;
    win::LCID UserLCID = 0x0409;
    win::LCID SystemLCID = 0x0409;
    win::LCID ThreadLocale = 0x0409;
    rtl::Char DecimalSeparator = u'.';
    rtl::Char ThousandSeparator = u',';
    rtl::Char TimeSeparator = u':';
    std::string TimeZone = "UTC";
  };

  PinnedSettings();
  explicit PinnedSettings(const Values& values);
  ~PinnedSettings();
  PinnedSettings(const PinnedSettings&) = delete;
  PinnedSettings& operator=(const PinnedSettings&) = delete;

 private:
  Values saved_;
  // TZ as it was; unset is not the same as empty (which means UTC).
  std::optional<std::string> savedTimeZone_;
  std::string savedCollationLocale_;
};

}  // namespace testing
