// Format with the run-time library's semantics (not printf's):
//   %[index:][-][width][.precision]type, types d u x e f g n m p s, and %%.
// "*" takes width or precision from the next argument; "n:" sets the running
// argument index; %x writes upper-case hexadecimal; precision on d, u and x is
// a minimum digit count. A specifier that does not fit its argument raises
// EConvertError.
#pragma once

#include <initializer_list>
#include <variant>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/system.h"

namespace rtl {

// One argument of Format: integers of up to 32 bits, 64-bit integers,
// floating point, text, a character, a pointer.
class TVarRec {
 public:
  using Value = std::variant<Integer, Int64, UInt64, double, String, Char, const void*>;

  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> &&
           !std::is_same_v<T, char>) TVarRec(T v) {  // NOLINT: implicit, as arguments are written inline
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      value_ = static_cast<Integer>(v);
    } else if constexpr (sizeof(T) < 8) {
      value_ = static_cast<Int64>(v);
    } else if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<Int64>(v);
    } else {
      value_ = static_cast<UInt64>(v);
    }
  }
  template <typename E>
  requires std::is_enum_v<E> TVarRec(E v) : TVarRec(static_cast<std::underlying_type_t<E>>(v)) {}
  TVarRec(bool v) : value_(static_cast<Integer>(v)) {}
  TVarRec(double v) : value_(v) {}
  TVarRec(float v) : value_(static_cast<double>(v)) {}
  TVarRec(long double v) : value_(static_cast<double>(v)) {}
  TVarRec(Char c) : value_(c) {}
  TVarRec(String s) : value_(std::move(s)) {}
  TVarRec(StringView s) : value_(String(s)) {}
  TVarRec(const Char* s) : value_(String(s)) {}
  // 8-bit text is taken as UTF-8.
  TVarRec(const std::string& s) : value_(Utf8ToString(s)) {}
  TVarRec(const char* s) : value_(Utf8ToString(s)) {}
  TVarRec(const void* p) : value_(p) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

String Format(StringView fmt, std::initializer_list<TVarRec> args);
String Format(StringView fmt, std::initializer_list<TVarRec> args, const TFormatSettings& settings);

}  // namespace rtl
