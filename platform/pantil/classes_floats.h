// Floating-point text of the form converters: the shortest digits that read
// back into the same value, and the reading, both independent of the locale.
// Subnormal values read back too (std::from_chars refuses them as out of
// range).
#pragma once

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <clocale>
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

}  // namespace pantil
