/*
 * Hands out two function-local statics, each built on its first call: a constant set filled in
 * field by field, and a shared one that starts from the member defaults.
 */
#include "platform/rtl/formatsettings.h"

namespace rtl {

const TFormatSettings& TFormatSettings::Invariant() {
  // The lambda lets the object be const although its fields are assigned one by one.
  static const TFormatSettings invariant = [] {
    TFormatSettings s;
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ListSeparator = u',';
    s.ShortDateFormat = u"MM/dd/yyyy";
    s.LongDateFormat = u"dddd, dd MMMM yyyy";
    s.ShortTimeFormat = u"hh:nn";
    s.LongTimeFormat = u"hh:nn:ss";
    s.TimeAMString = u"AM";
    s.TimePMString = u"PM";
    s.CurrencyString = u"\u00A4";
    return s;
  }();
  return invariant;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace rtl
