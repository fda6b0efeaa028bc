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
  String LongDateFormat = u"dddd, MMMM d, yyyy";
  String ShortTimeFormat = u"h:mm";
  String LongTimeFormat = u"h:mm:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"$";

  // Full stop as decimal separator, no thousand separator in output, ISO-like
  // dates: the form numbers are stored in files.
  static const TFormatSettings& Invariant();
};

// The process-wide settings used by the routines that take none.
TFormatSettings& FormatSettings();

}  // namespace rtl
