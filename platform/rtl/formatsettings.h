// Locale-dependent formatting settings: separators and date/time patterns.
// The process-wide settings start from the environment and are changed by the
// system settings layer and by tests; Invariant() never changes.
#pragma once

#include "platform/rtl/system.h"

namespace rtl {

struct TFormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  Char ListSeparator = u',';
  String ShortDateFormat = u"M/d/yyyy";
  String LongDateFormat = u"dddd, mmmm d, yyyy";
  String ShortTimeFormat = u"h:nn";
  String LongTimeFormat = u"h:nn:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"$";

  // Full stop as decimal separator and fixed date and time patterns: the
  // form numbers and dates are stored in files, whatever the user's locale.
  static const TFormatSettings& Invariant();
};

// The process-wide settings used by the routines that take none.
TFormatSettings& FormatSettings();

}  // namespace rtl
