// Integers and booleans to text and back, with the run-time library's syntax.
#include <charconv>
#include <limits>
#include <type_traits>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

// Writes the shortest uppercase hexadecimal form and pads it with zeros on the left to at least
// digits characters. It never cuts: Hex(0x1234, 2) gives "1234", Hex(0xA, 4) gives "000A".
String Hex(UInt64 value, Integer digits) {
  char buf[16];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, 16).ptr;
  String out = ToString(std::string_view(buf, static_cast<std::size_t>(end - buf)));
  for (Char& c : out)
    if (c >= u'a') c = static_cast<Char>(c - u'a' + u'A');
  // The signed comparison comes first, so a zero or negative digits adds nothing and the
  // subtraction cannot wrap.
  if (static_cast<Int64>(out.size()) < digits) out.insert(0, static_cast<std::size_t>(digits) - out.size(), u'0');
  return out;
}

// Answers 16 for anything that is no digit, which the caller's digit >= base test refuses in both
// bases.
unsigned DigitValue(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return 16;
}

// Decimal values must fit T; hexadecimal ones fill all of T's bits, so
// "$FFFFFFFF" is -1 as an Integer.
template <typename T>
bool ParseInteger(StringView s, T& value) {
  using U = std::make_unsigned_t<T>;
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  unsigned base = 10;
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // Blanks, a sign or a prefix without digits after them are no number.
  if (i == s.size()) return false;
  constexpr U kMax = static_cast<U>(std::numeric_limits<T>::max());
  // A negative decimal may reach one further than a positive one: -2147483648 fits an Integer,
  // 2147483648 does not.
  const U limit = base == 16 ? std::numeric_limits<U>::max() : (negative ? kMax + 1 : kMax);
  U magnitude = 0;
  for (; i < s.size(); ++i) {
    const unsigned digit = DigitValue(s[i]);
    // Tests before multiplying, so magnitude never overflows: with a limit of 2147483647 and
    // 214748364 read so far, the digit 7 passes, while 8 lowers the bound to 214748363 and is
    // refused. Characters outside the base, trailing blanks included, fail here too.
    if (digit >= base || magnitude > (limit - digit) / base) return false;
    magnitude = static_cast<U>(magnitude * base + digit);
  }
  // Negating in the unsigned type is defined even for the lowest value, whose magnitude T cannot
  // hold.
  value = static_cast<T>(negative ? static_cast<U>(U{0} - magnitude) : magnitude);
  return true;
}

template <typename T>
T StrToIntOf(StringView s) {
  T value;
  if (!ParseInteger(s, value)) throw EConvertError(u"'" + String(s) + u"' is not a valid integer value");
  return value;
}

template <typename T>
T StrToIntOr(StringView s, T fallback) {
  T value;
  return ParseInteger(s, value) ? value : fallback;
}

}  // namespace

String IntToStr(Integer Value) {
  return IntToStr(static_cast<Int64>(Value));
}

String IntToStr(Int64 Value) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, Value).ptr;
  return ToString(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

String IntToHex(Integer Value, Integer Digits) {
  // Going through Cardinal keeps a negative value at 32 bits: -1 gives "FFFFFFFF", not sixteen
  // digits.
  return Hex(static_cast<Cardinal>(Value), Digits);
}

String IntToHex(Int64 Value, Integer Digits) {
  return Hex(static_cast<UInt64>(Value), Digits);
}

Integer StrToInt(StringView S) {
  return StrToIntOf<Integer>(S);
}
Integer StrToIntDef(StringView S, Integer Default) {
  return StrToIntOr(S, Default);
}
bool TryStrToInt(StringView S, Integer& Value) {
  return ParseInteger(S, Value);
}
Int64 StrToInt64(StringView S) {
  return StrToIntOf<Int64>(S);
}
Int64 StrToInt64Def(StringView S, Int64 Default) {
  return StrToIntOr(S, Default);
}
bool TryStrToInt64(StringView S, Int64& Value) {
  return ParseInteger(S, Value);
}

String BoolToStr(bool B, bool UseBoolStrs) {
  if (UseBoolStrs) return B ? u"True" : u"False";
  return B ? u"-1" : u"0";
}

bool TryStrToBool(StringView S, bool& Value) {
  double number;
  // Numbers are tried before the words, so the "-1" and "0" that BoolToStr writes by default read
  // back as true and false.
  if (TryStrToFloat(S, number)) {
    Value = number != 0;
    return true;
  }
  if (SameText(S, u"True") || SameText(S, u"False")) {
    Value = SameText(S, u"True");
    return true;
  }
  return false;
}

bool StrToBool(StringView S) {
  bool value;
  if (!TryStrToBool(S, value)) throw EConvertError(u"'" + String(S) + u"' is not a valid boolean value");
  return value;
}

}  // namespace rtl
