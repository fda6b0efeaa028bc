// Floating-point numbers to text and back in the run-time library's formats.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

constexpr Integer kMaxPrecision = 18;
// Decimals asked for by the formats that round to significant digits only.
constexpr Integer kAllDecimals = 9999;

// A rounded decimal value: 0.Digits × 10^Exponent; Digits has no trailing
// zeros and is empty for zero (which is never negative).
struct TDecimal {
  bool Negative = false;
  Integer Exponent = 0;
  std::string Digits;
};

// Rounds Value half away from zero to at most Precision significant digits
// and at most Decimals digits after the decimal point.
TDecimal ToDecimal(double value, Integer precision, Integer decimals) {
  TDecimal d;
  if (value == 0) return d;
  // 766 digits after the first are enough to write any double exactly, so the
  // rounding below sees the true value, not an already rounded one.
  char buf[800];
  const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 766).ptr;
  const std::string_view text(buf, static_cast<std::size_t>(end - buf));
  const std::size_t e = text.find('e');
  std::string all = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
  int exp10 = 0;
  const std::size_t expDigits = e + (text[e + 1] == '+' ? 2 : 1);
  std::from_chars(text.data() + expDigits, text.data() + text.size(), exp10);

  d.Exponent = exp10 + 1;
  const Integer keep = std::min(precision, d.Exponent + decimals);
  if (keep < 0) return TDecimal{};
  std::string digits = all.substr(0, static_cast<std::size_t>(keep));
  if (all[static_cast<std::size_t>(keep)] >= '5') {
    auto it = digits.rbegin();
    for (; it != digits.rend() && *it == '9'; ++it) *it = '0';
    if (it == digits.rend()) {
      digits.insert(digits.begin(), '1');
      ++d.Exponent;
    } else {
      ++*it;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.empty()) return TDecimal{};
  d.Digits = std::move(digits);
  d.Negative = value < 0;
  return d;
}

// "d.dddE+ddd": the digits padded with zeros to padTo, the exponent to at
// least expDigits digits, "+" on positive exponents when plusSign.
String ExponentForm(const TDecimal& d, Integer padTo, Integer expDigits, bool plusSign, Char decimalSeparator) {
  std::string digits = d.Digits.empty() ? std::string("0") : d.Digits;
  if (static_cast<Integer>(digits.size()) < padTo) digits.resize(static_cast<std::size_t>(padTo), '0');
  String out = ToString(std::string_view(digits).substr(0, 1));
  if (digits.size() > 1) {
    out.push_back(decimalSeparator);
    out += ToString(std::string_view(digits).substr(1));
  }
  out.push_back(u'E');
  const Integer exponent = d.Digits.empty() ? 0 : d.Exponent - 1;
  if (exponent < 0)
    out.push_back(u'-');
  else if (plusSign)
    out.push_back(u'+');
  String magnitude = IntToStr(std::abs(exponent));
  if (static_cast<Integer>(magnitude.size()) < expDigits)
    magnitude.insert(0, static_cast<std::size_t>(expDigits) - magnitude.size(), u'0');
  return out + magnitude;
}

// "ddd,ddd.ddd": decimals < 0 writes the fraction digits there are, else
// exactly that many; no grouping when thousandSeparator is 0.
String FixedForm(const TDecimal& d, Integer decimals, Char thousandSeparator, Char decimalSeparator) {
  const std::size_t exponent = static_cast<std::size_t>(std::max(d.Exponent, 0));
  std::string whole = d.Digits.substr(0, exponent);
  whole.resize(exponent, '0');
  if (whole.empty()) whole = "0";
  String out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (thousandSeparator != 0 && i > 0 && (whole.size() - i) % 3 == 0) out.push_back(thousandSeparator);
    out.push_back(static_cast<Char>(whole[i]));
  }
  std::string fraction = d.Exponent < 0 ? std::string(static_cast<std::size_t>(-d.Exponent), '0') + d.Digits
                                        : d.Digits.substr(std::min(exponent, d.Digits.size()));
  if (decimals >= 0) fraction.resize(static_cast<std::size_t>(decimals), '0');
  if (!fraction.empty()) {
    out.push_back(decimalSeparator);
    out += ToString(fraction);
  }
  return out;
}

String FormatDecimal(double value, TFloatFormat format, Integer precision, Integer digits,
                     const TFormatSettings& settings) {
  const Char point = settings.DecimalSeparator;
  switch (format) {
    case TFloatFormat::ffGeneral: {
      const TDecimal d = ToDecimal(value, precision, kAllDecimals);
      const String sign = d.Negative ? u"-" : u"";
      if (d.Exponent > precision || d.Exponent < -3) return sign + ExponentForm(d, 0, digits, false, point);
      return sign + FixedForm(d, -1, 0, point);
    }
    case TFloatFormat::ffExponent: {
      const TDecimal d = ToDecimal(value, precision, kAllDecimals);
      return (d.Negative ? u"-" : u"") + ExponentForm(d, precision, digits, true, point);
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      const TDecimal d = ToDecimal(value, precision, digits);
      const String sign = d.Negative ? u"-" : u"";
      // More integer digits than the precision can show: exponent form.
      if (d.Exponent > precision) return sign + ExponentForm(d, precision, 3, true, point);
      const Char thousands = format == TFloatFormat::ffFixed ? Char{0} : settings.ThousandSeparator;
      const String currency = format == TFloatFormat::ffCurrency ? settings.CurrencyString : String();
      return sign + currency + FixedForm(d, digits, thousands, point);
    }
  }
  return {};
}

bool IsDigit(Char c) {
  return c >= u'0' && c <= u'9';
}

// The run-time library's float syntax, rewritten as the ASCII form that
// std::from_chars reads.
bool ParseFloat(StringView s, double& value, Char decimalSeparator) {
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
    std::string run;
    for (; i < end && IsDigit(s[i]); ++i) run.push_back(static_cast<char>(s[i]));
    return run;
  };

  const bool negative = sign();
  const std::string whole = digitRun();
  std::string fraction;
  if (i < end && s[i] == decimalSeparator) {
    ++i;
    fraction = digitRun();
  }
  if (whole.empty() && fraction.empty()) return false;
  bool negativeExponent = false;
  std::string exponent;
  if (i < end && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    negativeExponent = sign();
    exponent = digitRun();
    if (exponent.empty()) return false;
  }
  if (i != end) return false;

  const std::string text = (negative ? "-" : "") + whole + "." + fraction + "e" + (negativeExponent ? "-" : "") +
                           (exponent.empty() ? "0" : exponent);
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc::result_out_of_range) return ec == std::errc() && ptr == text.data() + text.size();

  // Out of range: too small to represent is zero, too large is an error.
  // The value is 0.ddd × 10^order with a non-zero first digit; only the sign
  // of order matters, so absurd exponents are capped.
  const std::string digits = whole + fraction;
  long long order = static_cast<long long>(whole.size()) - static_cast<long long>(digits.find_first_not_of('0'));
  long long power = 0;
  for (char c : exponent) power = std::min(power * 10 + (c - '0'), 1'000'000'000LL);
  order += negativeExponent ? -power : power;
  if (order > 0) return false;
  value = negative ? -0.0 : 0.0;
  return true;
}

}  // namespace

String FloatToStr(double Value) {
  return FloatToStr(Value, FormatSettings());
}

String FloatToStr(double Value, const TFormatSettings& Settings) {
  return FloatToStrF(Value, TFloatFormat::ffGeneral, 15, 0, Settings);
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
