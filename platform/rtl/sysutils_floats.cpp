// Floating-point numbers to text and back in the run-time library's formats.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

constexpr Integer kMaxPrecision = 18;
// The most significant digits whose rounding the shortest form of a double
// always gets right.
constexpr Integer kShortestPrecision = 15;
// The significant digits FloatToStr writes.
constexpr Integer kGeneralPrecision = 15;
// Decimals asked for by the formats that round to significant digits only.
constexpr Integer kAllDecimals = 9999;

// A rounded decimal value: 0.Digits × 10^Exponent; Digits has no trailing
// zeros and is empty for zero (which is never negative).
struct TDecimal {
  bool Negative = false;
  Integer Exponent = 0;
  std::string Digits;
};

// The digits of Text ("d.ddde-ddd" or "de+ddd") into Digits; returns the
// exponent.
int SplitScientific(std::string_view text, char* digits) {
  const std::size_t e = text.find('e');
  digits[0] = text[0];
  if (e > 1) std::copy(text.begin() + 2, text.begin() + static_cast<std::ptrdiff_t>(e), digits + 1);
  int exp10 = 0;
  const std::size_t expDigits = e + (text[e + 1] == '+' ? 2 : 1);
  std::from_chars(text.data() + expDigits, text.data() + text.size(), exp10);
  return exp10;
}

// The significant digits of |Value| as to_chars writes it in scientific form
// with Fraction digits after the first, into Digits (Fraction + 1 of them);
// returns the power of ten of the first digit.
int ScientificDigits(double value, int fraction, char* digits) {
  // 766 digits after the first are the most any double needs.
  char buf[800];
  const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, fraction).ptr;
  return SplitScientific(std::string_view(buf, static_cast<std::size_t>(end - buf)), digits);
}

// The first Keep of Digits into D, one unit in the last place more with
// RoundUp, without trailing zeros; a carry past the first digit raises
// D's exponent.
void KeepDigits(std::string_view digits, std::size_t keep, bool roundUp, TDecimal& d) {
  std::string kept(digits.substr(0, keep));
  if (roundUp) {
    auto it = kept.rbegin();
    for (; it != kept.rend() && *it == '9'; ++it) *it = '0';
    if (it == kept.rend()) {
      kept.insert(kept.begin(), '1');
      ++d.Exponent;
    } else {
      ++*it;
    }
  }
  kept.erase(kept.find_last_not_of('0') + 1);
  d.Digits = std::move(kept);
}

// The powers of ten a double holds exactly.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, kMaxPrecision + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// Rounds Value half away from zero to Precision significant digits exactly,
// in integers, when 1 <= |Value| < 10^Precision: |Value| is then M × 2^-K
// with M below 2^53 and K at most 52, and M times the power of ten that
// moves the last kept digit before the point stays below 2^110. False for
// any other value. Dates and times lie in this range, and this costs far
// less than writing their digits out.
bool ToDecimalInteger(double value, Integer precision, TDecimal& d) {
  const double magnitude = std::fabs(value);
  const auto limit = kPowersOfTen[static_cast<std::size_t>(precision)];
  if (!(magnitude >= 1 && magnitude < static_cast<double>(limit))) return false;
  Integer whole = 1;
  while (magnitude >= static_cast<double>(kPowersOfTen[static_cast<std::size_t>(whole)])) ++whole;
  int exp2 = 0;
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(std::frexp(magnitude, &exp2), 53));
  const int shift = 53 - exp2;
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(mantissa) * kPowersOfTen[static_cast<std::size_t>(precision - whole)];
  std::uint64_t rounded = 0;
  if (shift <= 0) {
    rounded = static_cast<std::uint64_t>(scaled << -shift);
  } else {
    rounded = static_cast<std::uint64_t>(scaled >> shift);
    const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
    if (rest >= static_cast<unsigned __int128>(1) << (shift - 1)) ++rounded;
  }
  // Rounded up to the next power of ten.
  if (rounded == limit) {
    rounded /= 10;
    ++whole;
  }
  char digits[kMaxPrecision + 1] = {};
  char* end = std::to_chars(digits, digits + sizeof digits, rounded).ptr;
  while (end[-1] == '0') --end;
  d.Digits.assign(digits, end);
  d.Exponent = whole;
  d.Negative = value < 0;
  return true;
}

// Rounds Value half away from zero to Precision significant digits from its
// correctly rounded form with two digits more, which decides unless those
// two digits are "50": the exact value may then lie on either side of the
// half, and the result is false with D untouched. Rounding to 20 digits
// costs far less than writing a double out exactly, and dates are written
// this way by the thousand.
bool ToDecimalFast(double value, Integer precision, TDecimal& d) {
  if (ToDecimalInteger(value, precision, d)) return true;
  // The shortest digits that read back as Value lie within half a unit in
  // the last place of it, and the unit of a normal double is below half a
  // unit in the 15th significant digit: up to 15 of them are the rounded
  // value itself, as for any number read from a file written this way.
  if (precision <= kShortestPrecision && std::fabs(value) >= std::numeric_limits<double>::min()) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t count = text.find('e') - (text[1] == '.' ? 1 : 0);
    if (count <= static_cast<std::size_t>(precision)) {
      char digits[kMaxPrecision + 2];
      d.Exponent = SplitScientific(text, digits) + 1;
      d.Digits.assign(digits, count);
      d.Negative = value < 0;
      return true;
    }
  }
  char digits[kMaxPrecision + 2];
  const int exp10 = ScientificDigits(value, precision + 1, digits);
  const std::string_view all(digits, static_cast<std::size_t>(precision) + 2);
  const std::string_view next = all.substr(static_cast<std::size_t>(precision));
  if (next == "50") return false;
  d.Exponent = exp10 + 1;
  KeepDigits(all, static_cast<std::size_t>(precision), next > "50", d);
  d.Negative = value < 0;
  return true;
}

// Rounds Value half away from zero to at most Precision significant digits
// and at most Decimals digits after the decimal point.
TDecimal ToDecimal(double value, Integer precision, Integer decimals) {
  TDecimal d;
  if (value == 0) return d;
  if (decimals == kAllDecimals && ToDecimalFast(value, precision, d)) return d;
  // Written out exactly, so the rounding sees the true value, not an already
  // rounded one.
  char digits[767];
  const int exp10 = ScientificDigits(value, 766, digits);
  const std::string_view all(digits, sizeof digits);
  d.Exponent = exp10 + 1;
  const Integer keep = std::min(precision, d.Exponent + decimals);
  if (keep < 0) return TDecimal{};
  KeepDigits(all, static_cast<std::size_t>(keep), all[static_cast<std::size_t>(keep)] >= '5', d);
  if (d.Digits.empty()) return TDecimal{};
  d.Negative = value < 0;
  return d;
}

void AppendDigits(String& out, std::string_view digits) {
  out.append(digits.begin(), digits.end());
}

// "d.dddE+ddd": the digits padded with zeros to padTo, the exponent to at
// least expDigits digits, "+" on positive exponents when plusSign.
void AppendExponentForm(String& out, const TDecimal& d, Integer padTo, Integer expDigits, bool plusSign,
                        Char decimalSeparator) {
  std::string digits = d.Digits.empty() ? std::string("0") : d.Digits;
  if (static_cast<Integer>(digits.size()) < padTo) digits.resize(static_cast<std::size_t>(padTo), '0');
  out.push_back(static_cast<Char>(digits[0]));
  if (digits.size() > 1) {
    out.push_back(decimalSeparator);
    AppendDigits(out, std::string_view(digits).substr(1));
  }
  out.push_back(u'E');
  const Integer exponent = d.Digits.empty() ? 0 : d.Exponent - 1;
  if (exponent < 0)
    out.push_back(u'-');
  else if (plusSign)
    out.push_back(u'+');
  const std::string magnitude = std::to_string(std::abs(exponent));
  if (static_cast<Integer>(magnitude.size()) < expDigits)
    out.append(static_cast<std::size_t>(expDigits) - magnitude.size(), u'0');
  AppendDigits(out, magnitude);
}

// "ddd,ddd.ddd": decimals < 0 writes the fraction digits there are, else
// exactly that many; no grouping when thousandSeparator is 0.
void AppendFixedForm(String& out, const TDecimal& d, Integer decimals, Char thousandSeparator, Char decimalSeparator) {
  const std::size_t exponent = static_cast<std::size_t>(std::max(d.Exponent, 0));
  const std::string_view digits = d.Digits;
  // The whole part: the digits before the point, zeros past the last one,
  // "0" when there are none.
  const std::size_t whole = std::max<std::size_t>(exponent, 1);
  const std::size_t separators = thousandSeparator != 0 ? (whole - 1) / 3 : 0;
  // The fraction: zeros up to the first digit, then the digits after the
  // point, cut or padded with zeros to Decimals.
  const std::size_t leading = d.Exponent < 0 ? static_cast<std::size_t>(-d.Exponent) : 0;
  const std::string_view rest = d.Exponent < 0 ? digits : digits.substr(std::min(exponent, digits.size()));
  const std::size_t length = decimals >= 0 ? static_cast<std::size_t>(decimals) : leading + rest.size();
  // Written in place: the length is known.
  const std::size_t start = out.size();
  out.resize(start + whole + separators + (length == 0 ? 0 : 1 + length));
  Char* at = out.data() + start;
  for (std::size_t i = 0; i < whole; ++i) {
    if (separators != 0 && i > 0 && (whole - i) % 3 == 0) *at++ = thousandSeparator;
    *at++ = i < exponent && i < digits.size() ? static_cast<Char>(digits[i]) : u'0';
  }
  if (length == 0) return;
  *at++ = decimalSeparator;
  for (std::size_t i = 0; i < length; ++i)
    *at++ = i < leading || i - leading >= rest.size() ? u'0' : static_cast<Char>(rest[i - leading]);
}

String FormatDecimal(double value, TFloatFormat format, Integer precision, Integer digits,
                     const TFormatSettings& settings) {
  const Char point = settings.DecimalSeparator;
  String out;
  // Room for every digit a double shows and its signs and separators, so the
  // text is not moved while it grows.
  out.reserve(32);
  switch (format) {
    case TFloatFormat::ffGeneral: {
      const TDecimal d = ToDecimal(value, precision, kAllDecimals);
      if (d.Negative) out.push_back(u'-');
      if (d.Exponent > precision || d.Exponent < -3)
        AppendExponentForm(out, d, 0, digits, false, point);
      else
        AppendFixedForm(out, d, -1, 0, point);
      break;
    }
    case TFloatFormat::ffExponent: {
      const TDecimal d = ToDecimal(value, precision, kAllDecimals);
      if (d.Negative) out.push_back(u'-');
      AppendExponentForm(out, d, precision, digits, true, point);
      break;
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      const TDecimal d = ToDecimal(value, precision, digits);
      if (d.Negative) out.push_back(u'-');
      // More integer digits than the precision can show: exponent form.
      if (d.Exponent > precision) {
        AppendExponentForm(out, d, precision, 3, true, point);
        break;
      }
      if (format == TFloatFormat::ffCurrency) out += settings.CurrencyString;
      AppendFixedForm(out, d, digits, format == TFloatFormat::ffFixed ? Char{0} : settings.ThousandSeparator, point);
      break;
    }
  }
  return out;
}

bool IsDigit(Char c) {
  return c >= u'0' && c <= u'9';
}

// "[-]digits[.digits]" of at most 15 digits in all: such a number is a whole
// number below 2^53 divided by a power of ten up to 10^22, both exact in a
// double, and one division rounds it correctly, as from_chars would. False,
// with Value untouched, for any other text. The times of translation files
// are written so and read by the thousand.
bool ParseShortDecimal(StringView s, double& value, Char decimalSeparator) {
  constexpr std::size_t kMostDigits = 15;
  constexpr double kExactPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = s.size() > 0 && s[0] == u'-' ? 1 : 0;
  const bool negative = i == 1;
  const std::size_t start = i;
  std::uint64_t number = 0;
  std::size_t decimals = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const Char c = s[i];
    if (IsDigit(c)) {
      number = number * 10 + static_cast<std::uint64_t>(c - u'0');
      if (point) ++decimals;
    } else if (c == decimalSeparator && !point && i > start) {
      point = true;
    } else {
      return false;
    }
  }
  const std::size_t digits = i - start - (point ? 1 : 0);
  if (digits == 0 || digits > kMostDigits) return false;
  const double magnitude = static_cast<double>(number) / kExactPowers[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

// A number of the run-time library's float syntax, in its parts.
struct TFloatParts {
  bool Negative = false;
  StringView Whole;
  StringView Fraction;
  bool NegativeExponent = false;
  StringView Exponent;
};

// Splits S, blanks around it allowed; false when it is not a number.
bool SplitFloat(StringView s, Char decimalSeparator, TFloatParts& parts) {
  std::size_t i = 0;
  std::size_t end = s.size();
  while (i < end && s[i] == u' ') ++i;
  while (end > i && s[end - 1] == u' ') --end;
  auto sign = [&] {
    const bool minus = i < end && s[i] == u'-';
    if (i < end && (s[i] == u'+' || minus)) ++i;
    return minus;
  };
  auto digitRun = [&] {
    const std::size_t start = i;
    while (i < end && IsDigit(s[i])) ++i;
    return s.substr(start, i - start);
  };

  parts.Negative = sign();
  parts.Whole = digitRun();
  if (i < end && s[i] == decimalSeparator) {
    ++i;
    parts.Fraction = digitRun();
  }
  if (parts.Whole.empty() && parts.Fraction.empty()) return false;
  if (i < end && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    parts.NegativeExponent = sign();
    parts.Exponent = digitRun();
    if (parts.Exponent.empty()) return false;
  }
  return i == end;
}

// Whether a number std::from_chars found out of range is zero (too small to
// represent, set in value) rather than too large. The value is 0.ddd ×
// 10^order with a non-zero first digit; only the sign of order matters, so
// absurd exponents are capped.
bool UnderflowsToZero(const TFloatParts& parts, double& value) {
  const StringView whole = parts.Whole;
  const std::size_t zerosInWhole = std::min(whole.find_first_not_of(u'0'), whole.size());
  const std::size_t leadingZeros =
      zerosInWhole < whole.size() ? zerosInWhole : whole.size() + parts.Fraction.find_first_not_of(u'0');
  long long order = static_cast<long long>(whole.size()) - static_cast<long long>(leadingZeros);
  long long power = 0;
  for (const Char c : parts.Exponent) power = std::min(power * 10 + (c - u'0'), 1'000'000'000LL);
  order += parts.NegativeExponent ? -power : power;
  if (order > 0) return false;
  value = parts.Negative ? -0.0 : 0.0;
  return true;
}

// The run-time library's float syntax, rewritten as the ASCII form that
// std::from_chars reads.
bool ParseFloat(StringView s, double& value, Char decimalSeparator) {
  if (ParseShortDecimal(s, value, decimalSeparator)) return true;
  TFloatParts parts;
  if (!SplitFloat(s, decimalSeparator, parts)) return false;

  // The text from_chars reads: "-whole.fraction" and "e-exponent" ("e0"
  // without one). Numbers are short, so it is mostly built on the stack.
  const std::size_t length = (parts.Negative ? 1 : 0) + parts.Whole.size() + 1 + parts.Fraction.size() + 1 +
                             (parts.NegativeExponent ? 1 : 0) + std::max<std::size_t>(parts.Exponent.size(), 1);
  char onStack[64];
  std::string onHeap(length > sizeof onStack ? length : 0, '\0');
  char* const text = length > sizeof onStack ? onHeap.data() : onStack;
  char* at = text;
  const auto append = [&](StringView digits) {
    for (const Char c : digits) *at++ = static_cast<char>(c);
  };
  if (parts.Negative) *at++ = '-';
  append(parts.Whole);
  *at++ = '.';
  append(parts.Fraction);
  *at++ = 'e';
  if (parts.NegativeExponent) *at++ = '-';
  if (parts.Exponent.empty()) *at++ = '0';
  append(parts.Exponent);
  const auto [ptr, ec] = std::from_chars(text, at, value);
  if (ec != std::errc::result_out_of_range) return ec == std::errc() && ptr == at;
  return UnderflowsToZero(parts, value);
}

}  // namespace

String FloatToStr(double Value) {
  return FloatToStr(Value, FormatSettings());
}

String FloatToStr(double Value, const TFormatSettings& Settings) {
  return FloatToStrF(Value, TFloatFormat::ffGeneral, kGeneralPrecision, 0, Settings);
}

bool SameFloatToStr(double A, double B, const TFormatSettings& Settings) {
  // The general form is written from the rounded digits alone: values that
  // round alike are written alike. Others are written out and compared.
  if (std::isfinite(A) && std::isfinite(B)) {
    const TDecimal a = ToDecimal(A, kGeneralPrecision, kAllDecimals);
    const TDecimal b = ToDecimal(B, kGeneralPrecision, kAllDecimals);
    if (a.Negative == b.Negative && a.Exponent == b.Exponent && a.Digits == b.Digits) return true;
  }
  return FloatToStr(A, Settings) == FloatToStr(B, Settings);
}

String FloatToStrF(double Value, TFloatFormat Format, Integer Precision, Integer Digits) {
  return FloatToStrF(Value, Format, Precision, Digits, FormatSettings());
}

String FloatToStrF(double Value, TFloatFormat Format, Integer Precision, Integer Digits,
                   const TFormatSettings& Settings) {
  if (std::isnan(Value)) return u"NAN";
  if (std::isinf(Value)) return Value > 0 ? u"INF" : u"-INF";
  const Integer precision = std::clamp(Precision, 1, kMaxPrecision);
  const bool fixedFamily =
      Format == TFloatFormat::ffFixed || Format == TFloatFormat::ffNumber || Format == TFloatFormat::ffCurrency;
  // Digits is a decimal count in the fixed formats, else an exponent width.
  const Integer digits = fixedFamily ? std::clamp(Digits, 0, kMaxPrecision) : std::clamp(Digits, 0, 4);
  return FormatDecimal(Value, Format, precision, digits, Settings);
}

double StrToFloat(StringView S) {
  return StrToFloat(S, FormatSettings());
}

double StrToFloat(StringView S, const TFormatSettings& Settings) {
  double value;
  if (!TryStrToFloat(S, value, Settings))
    throw EConvertError(u"'" + String(S) + u"' is not a valid floating point value");
  return value;
}

double StrToFloatDef(StringView S, double Default) {
  return StrToFloatDef(S, Default, FormatSettings());
}

double StrToFloatDef(StringView S, double Default, const TFormatSettings& Settings) {
  double value;
  return TryStrToFloat(S, value, Settings) ? value : Default;
}

bool TryStrToFloat(StringView S, double& Value) {
  return TryStrToFloat(S, Value, FormatSettings());
}

bool TryStrToFloat(StringView S, double& Value, const TFormatSettings& Settings) {
  double parsed;
  if (!ParseFloat(S, parsed, Settings.DecimalSeparator)) return false;
  Value = parsed;
  return true;
}

}  // namespace rtl
