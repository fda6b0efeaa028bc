// Reading a date and time typed in the user's date and time format.
#include <array>

#include "platform/rtl/clock.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

// Years of one or two digits fall within this many years of the current one.
constexpr Integer kTwoDigitYearWindow = 50;

enum class TDateOrder { MDY, DMY, YMD };

// The first d, m or y decides and the rest of the pattern is not looked at: yyyy-mm-dd gives YMD.
// A pattern with none of them counts as month first.
TDateOrder DateOrderOf(StringView Pattern) {
  for (const Char c : Pattern) {
    switch (c) {
      case u'd':
      case u'D':
        return TDateOrder::DMY;
      case u'y':
      case u'Y':
        return TDateOrder::YMD;
      case u'm':
      case u'M':
        return TDateOrder::MDY;
      default:
        break;
    }
  }
  return TDateOrder::MDY;
}

// A cursor over the typed text. Its public methods skip blanks first and then move on only over
// what they match, so after a failed Skip the caller can try something else at the same place.
class TScanner {
 public:
  explicit TScanner(StringView Text) : text_(Text) {}

  // A number of at most five digits; Digits counts them.
  bool Number(Integer& Value, Integer& Digits) {
    SkipBlanks();
    Value = 0;
    Digits = 0;
    // Five digits keep Value at 99999 or less, so it cannot overflow. A sixth digit stays unread
    // and makes whatever is expected next fail.
    while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9' && Digits < 5) {
      Value = Value * 10 + (text_[pos_++] - u'0');
      ++Digits;
    }
    return Digits > 0;
  }
  bool Skip(Char C) {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != C) return false;
    ++pos_;
    return true;
  }
  // Text, ignoring the case of ASCII letters.
  bool Skip(StringView Text) {
    SkipBlanks();
    // An empty text never matches, so an empty AM string in the settings does not turn every time
    // into a morning one.
    if (Text.empty() || text_.size() - pos_ < Text.size()) return false;
    for (std::size_t i = 0; i < Text.size(); ++i)
      if (Upper(text_[pos_ + i]) != Upper(Text[i])) return false;
    pos_ += Text.size();
    return true;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

 private:
  static Char Upper(Char C) { return C >= u'a' && C <= u'z' ? static_cast<Char>(C - 32) : C; }
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == u' ') ++pos_;
  }

  StringView text_;
  std::size_t pos_ = 0;
};

// Reads two or three numbers first and assigns them to day, month and year afterwards by the order
// of the short date pattern.
bool ScanDate(TScanner& Scan, const TFormatSettings& Settings, TDateTime& Date) {
  std::array<Integer, 3> n{};
  std::array<Integer, 3> digits{};
  if (!Scan.Number(n[0], digits[0]) || !Scan.Skip(Settings.DateSeparator) || !Scan.Number(n[1], digits[1]))
    return false;
  // A second separator commits to a year: 3/4/ fails instead of passing as a date in the current
  // year.
  const bool withYear = Scan.Skip(Settings.DateSeparator);
  if (withYear && !Scan.Number(n[2], digits[2])) return false;
  Word currentYear = 0;
  Word unusedMonth = 0;
  Word unusedDay = 0;
  DecodeDate(Now(), currentYear, unusedMonth, unusedDay);
  // Where day, month and year stand among the numbers; without a year the
  // first two of the order remain.
  std::array<std::size_t, 3> at{};  // day, month, year
  switch (DateOrderOf(Settings.ShortDateFormat)) {
    case TDateOrder::MDY:
      at = {1, 0, 2};
      break;
    case TDateOrder::DMY:
      at = {0, 1, 2};
      break;
    case TDateOrder::YMD:
      // With the year missing, a year-first order leaves month and day, so 3-15 is 15 March.
      at = withYear ? std::array<std::size_t, 3>{2, 1, 0} : std::array<std::size_t, 3>{1, 0, 2};
      break;
  }
  const Integer day = n[at[0]];
  const Integer month = n[at[1]];
  Integer year = withYear ? n[at[2]] : currentYear;
  // The current year counts as four digits so that the century rule below passes it by.
  const Integer yearDigits = withYear ? digits[at[2]] : 4;
  if (yearDigits <= 2) {
    const Integer start = currentYear - kTwoDigitYearWindow;
    // In 2024 the window starts at 1974, whose century is 1900: 80 becomes 1980, while 30 becomes
    // 1930, lies before the start and moves to 2030. The result runs from 1974 to 2073.
    year += start / 100 * 100;
    if (year < start) year += 100;
  }
  // The upper limits are tested before the casts, because a number such as 65537 would wrap to 1
  // in a Word and pass as valid.
  return year <= 9999 && month <= 12 && day <= 31 &&
         TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), Date);
}

// Only the hour is required, so 5 PM is a complete time. Each separator found makes the number
// after it mandatory.
bool ScanTime(TScanner& Scan, const TFormatSettings& Settings, TDateTime& Time) {
  Integer hour = 0;
  Integer min = 0;
  Integer sec = 0;
  Integer mSec = 0;
  Integer digits = 0;
  if (!Scan.Number(hour, digits)) return false;
  if (Scan.Skip(Settings.TimeSeparator)) {
    if (!Scan.Number(min, digits)) return false;
    if (Scan.Skip(Settings.TimeSeparator)) {
      if (!Scan.Number(sec, digits)) return false;
      if (Scan.Skip(Settings.DecimalSeparator) && !Scan.Number(mSec, digits)) return false;
    }
  }
  // The marker from the settings is tried before the plain English one, and PM only when no AM was
  // found.
  const bool am = Scan.Skip(Settings.TimeAMString) || Scan.Skip(u"AM");
  const bool pm = !am && (Scan.Skip(Settings.TimePMString) || Scan.Skip(u"PM"));
  if (am || pm) {
    if (hour == 0 || hour > 12) return false;
    // 12 AM becomes 0, and 12 PM goes through 0 to 12; 1 PM becomes 13.
    if (hour == 12) hour = 0;
    if (pm) hour += 12;
  }
  return hour < 24 && min < 60 && sec < 60 && mSec < 1000 &&
         TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(min), static_cast<Word>(sec), static_cast<Word>(mSec),
                       Time);
}

}  // namespace

// A date must come first, a time may follow, and nothing else may remain. Value is written only on
// success.
bool TryStrToDateTime(StringView S, TDateTime& Value, const TFormatSettings& settings) {
  TScanner scan(S);
  TDateTime date = 0;
  TDateTime time = 0;
  if (!ScanDate(scan, settings, date)) return false;
  if (!scan.AtEnd() && !ScanTime(scan, settings, time)) return false;
  if (!scan.AtEnd()) return false;
  // The sign rule for early days: 1899-12-29 06:00 is -1 - 0.25 = -1.25.
  Value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime StrToDateTime(StringView S, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToDateTime(S, value, settings)) throw EConvertError(u"'" + String(S) + u"' is not a valid date and time");
  return value;
}

TDateTime StrToDateTime(StringView S) {
  return StrToDateTime(S, FormatSettings());
}

}  // namespace rtl
