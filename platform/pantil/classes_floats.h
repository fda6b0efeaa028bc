// Floating-point text of the form converters: the shortest digits that read
// back into the same value, and the reading, both independent of the locale.
// Subnormal values read back too (std::from_chars refuses them as out of
// range).
#pragma once

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pantil {

inline locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// False unless the whole of Text is a finite number.
template <class Float>
bool TextToFloat(std::string_view Text, Float& Value) {
  const std::string text(Text);
  char* end = nullptr;
  if constexpr (sizeof(Float) == sizeof(float))
    Value = strtof_l(text.c_str(), &end, CLocale());
  else if constexpr (sizeof(Float) == sizeof(double))
    Value = strtod_l(text.c_str(), &end, CLocale());
  else
    Value = strtold_l(text.c_str(), &end, CLocale());
  return !text.empty() && end == text.c_str() + text.size() && Value - Value == 0;
}

template <class Float>
std::string FloatToText(Float Value) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, Value).ptr);
}

// A floating-point value as form text writes it: FloatToText, with ".0"
// after a whole number, which would otherwise read back as an integer.
template <class Float>
std::string FloatLiteralText(Float Value) {
  std::string text = FloatToText(Value);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// A currency value as form text writes it: the amount, a ten-thousandth of
// the stored integer ("12.345" for 123450), without trailing zeros.
inline std::string CurrencyText(std::int64_t Value) {
  const std::uint64_t magnitude = Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
  std::string text = Value < 0 ? "-" : "";
  char buf[24];
  text.append(buf, std::to_chars(buf, buf + sizeof buf, magnitude / 10000).ptr);
  if (std::uint64_t fraction = magnitude % 10000; fraction != 0) {
    char digits[5] = {'.', '0', '0', '0', '0'};
    for (int i = 4; i >= 1; --i, fraction /= 10) digits[i] = static_cast<char>('0' + fraction % 10);
    std::size_t length = 5;
    while (digits[length - 1] == '0') --length;
    text.append(digits, length);
  }
  return text;
}

}  // namespace pantil
