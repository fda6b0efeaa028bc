/*
 * Expands a format string against a list of typed arguments. Run copies literal text; at each
 * specifier ParseSpec reads the fields, NextArg supplies the value, Convert turns it into text and
 * Pad appends that at its width. Parsing and argument fetching share one cursor into the text and
 * one into the arguments, so the order of the calls decides which argument is used. A malformed
 * specifier, a missing argument or an argument of the wrong type raises EConvertError.
 */
#include "platform/rtl/format.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

// One "%[index:][-][width][.precision]type" specifier with its numbers
// resolved; width and precision are nullopt when absent or negative.
struct TSpec {
  bool LeftAlign = false;
  std::optional<Integer> Width;
  bool ZeroPad = false;
  std::optional<Integer> Precision;
  Char Type = 0;
};

// Merges lambdas into one visitor. A lambda naming the exact type beats a generic one, and the
// generic one beats any conversion, so an integer given to %f is refused rather than turned into a
// double.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// Serves a single Run, since the cursors are never reset. It refers to the format text, arguments
// and settings without copying them, so they must outlive it.
class Formatter {
 public:
  Formatter(StringView fmt, std::initializer_list<TVarRec> args, const TFormatSettings& settings)
      : fmt_(fmt), args_(args), settings_(settings) {}

  String Run() {
    String out;
    while (pos_ < fmt_.size()) {
      const Char c = fmt_[pos_++];
      if (c != u'%') {
        out.push_back(c);
      } else if (pos_ < fmt_.size() && fmt_[pos_] == u'%') {
        out.push_back(u'%');
        ++pos_;
      } else {
        // Parsed in a statement of its own because an index or "*" moves the argument cursor
        // before the value is fetched: "%*d" with 5 and 42 takes 5 as the width, then prints 42
        // after three spaces.
        const TSpec spec = ParseSpec();
        Pad(out, spec, Convert(spec, NextArg()));
      }
    }
    return out;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError(u"Format '" + String(fmt_) + u"' invalid or incompatible with argument");
  }

  const TVarRec::Value& NextArg() {
    if (argIndex_ >= args_.size()) Invalid();
    return args_.begin()[argIndex_++].value();
  }

  // Digits, or "*" for the next argument, which must be an integer.
  std::optional<Int64> Number() {
    if (pos_ < fmt_.size() && fmt_[pos_] == u'*') {
      ++pos_;
      return std::visit(Overloaded{[](Integer v) -> Int64 { return v; }, [](Int64 v) -> Int64 { return v; },
                                   [this](const auto&) -> Int64 { Invalid(); }},
                        NextArg());
    }
    // Stays empty when there are no digits, which callers tell apart from a written 0.
    std::optional<Int64> n;
    for (; pos_ < fmt_.size() && fmt_[pos_] >= u'0' && fmt_[pos_] <= u'9'; ++pos_) {
      n = n.value_or(0) * 10 + (fmt_[pos_] - u'0');
      // Tested after every digit, so a long run of digits is refused before n can overflow.
      if (*n > std::numeric_limits<Integer>::max()) Invalid();
    }
    return n;
  }

  // Only "*" can bring a negative or too large value here, as Number limits written digits; such a
  // value counts as absent.
  static std::optional<Integer> NonNegative(std::optional<Int64> n) {
    if (n && *n >= 0 && *n <= std::numeric_limits<Integer>::max()) return static_cast<Integer>(*n);
    return std::nullopt;
  }

  bool AtZero() const { return pos_ < fmt_.size() && fmt_[pos_] == u'0'; }

  TSpec ParseSpec() {
    TSpec spec;
    // Looked at before Number consumes the zero. That number may be an index or a width; only a
    // following ":" tells which.
    spec.ZeroPad = AtZero();
    std::optional<Int64> n = Number();
    if (pos_ < fmt_.size() && fmt_[pos_] == u':') {
      ++pos_;
      if (!n || *n < 0) Invalid();
      // Later specifiers continue from here: "%1:s %s" prints arguments 1 and 2, counted from 0.
      argIndex_ = static_cast<std::size_t>(*n);
      n.reset();
    }
    if (!n && pos_ < fmt_.size() && fmt_[pos_] == u'-') {
      spec.LeftAlign = true;
      ++pos_;
    }
    if (!n) {
      // Read again because an earlier zero may have belonged to the index: "%0:8x" is not
      // zero-padded, "%0:08x" is.
      spec.ZeroPad = AtZero();
      n = Number();
    }
    spec.Width = NonNegative(n);
    if (pos_ < fmt_.size() && fmt_[pos_] == u'.') {
      ++pos_;
      spec.Precision = NonNegative(Number());
    }
    if (pos_ >= fmt_.size()) Invalid();
    spec.Type = fmt_[pos_++];
    if (spec.Type >= u'A' && spec.Type <= u'Z') spec.Type = static_cast<Char>(spec.Type - u'A' + u'a');
    return spec;
  }

  // minDigits counts digits without the sign: 5, negative, with 3 gives "-005".
  static String Decimal(UInt64 magnitude, bool negative, std::optional<Integer> minDigits) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, magnitude).ptr;
    String digits(buf, end);
    if (minDigits && static_cast<std::size_t>(*minDigits) > digits.size())
      digits.insert(0, static_cast<std::size_t>(*minDigits) - digits.size(), u'0');
    return negative ? u"-" + digits : digits;
  }

  static String Signed(Int64 v, std::optional<Integer> minDigits) {
    // Negated as unsigned, since the lowest Int64 has no positive counterpart.
    const UInt64 magnitude = v < 0 ? UInt64{0} - static_cast<UInt64>(v) : static_cast<UInt64>(v);
    return Decimal(magnitude, v < 0, minDigits);
  }

  // For e and g the precision replaces the default of 15 in the third argument; for the others it
  // is the fourth, 2 by default. Convert lets only "m" reach the default branch.
  String Float(const TSpec& spec, double v) const {
    switch (spec.Type) {
      case u'e':
        return FloatToStrF(v, TFloatFormat::ffExponent, spec.Precision.value_or(15), 3, settings_);
      case u'f':
        return FloatToStrF(v, TFloatFormat::ffFixed, 18, spec.Precision.value_or(2), settings_);
      case u'g':
        return FloatToStrF(v, TFloatFormat::ffGeneral, spec.Precision.value_or(15), 3, settings_);
      case u'n':
        return FloatToStrF(v, TFloatFormat::ffNumber, 18, spec.Precision.value_or(2), settings_);
      default:
        return FloatToStrF(v, TFloatFormat::ffCurrency, 18, spec.Precision.value_or(2), settings_);
    }
  }

  String Text(const TSpec& spec, StringView s) const {
    // Precision cuts text: "%.2s" of "abcd" gives "ab".
    if (spec.Precision && static_cast<std::size_t>(*spec.Precision) < s.size()) s = s.substr(0, *spec.Precision);
    return String(s);
  }

  // A width written with a leading zero ("%08x") pads integers with zeros to
  // that width, as the system's format strings expect of identifiers.
  static TSpec WithZeroPadding(TSpec spec, const TVarRec::Value& arg) {
    if (!spec.ZeroPad || spec.LeftAlign || !spec.Width) return spec;
    const bool negative = std::visit(
        Overloaded{[](Integer v) { return v < 0; }, [](Int64 v) { return v < 0; }, [](const auto&) { return false; }},
        arg);
    // Leaves room for the minus sign: "%05d" of -42 asks for 4 digits and gives "-0042". The u and
    // x forms print no sign, so they keep the full width.
    const Integer digits = *spec.Width - (negative && spec.Type == u'd' ? 1 : 0);
    spec.Precision = std::max(spec.Precision.value_or(0), digits);
    return spec;
  }

  String Convert(const TSpec& given, const TVarRec::Value& arg) const {
    const bool integral = given.Type == u'd' || given.Type == u'u' || given.Type == u'x';
    const TSpec spec = integral ? WithZeroPadding(given, arg) : given;
    const Integer digits = spec.Precision.value_or(0);
    const auto bad = [this](const auto&) -> String { Invalid(); };
    switch (spec.Type) {
      case u'd':
        return std::visit(Overloaded{[&](Integer v) { return Signed(v, spec.Precision); },
                                     [&](Int64 v) { return Signed(v, spec.Precision); },
                                     [&](UInt64 v) { return Decimal(v, false, spec.Precision); }, bad},
                          arg);
      case u'u':
        return std::visit(
            Overloaded{[&](Integer v) { return Decimal(static_cast<Cardinal>(v), false, spec.Precision); },
                       [&](Int64 v) { return Decimal(static_cast<UInt64>(v), false, spec.Precision); },
                       [&](UInt64 v) { return Decimal(v, false, spec.Precision); }, bad},
            arg);
      case u'x':
        return std::visit(
            Overloaded{[&](Integer v) { return IntToHex(v, digits); }, [&](Int64 v) { return IntToHex(v, digits); },
                       [&](UInt64 v) { return IntToHex(static_cast<Int64>(v), digits); }, bad},
            arg);
      case u'e':
      case u'f':
      case u'g':
      case u'n':
      case u'm':
        return std::visit(Overloaded{[&](double v) { return Float(spec, v); }, bad}, arg);
      case u'p':
        return std::visit(Overloaded{[&](const void* p) {
                                       // Pointers get 16 digits whatever the precision.
                                       return IntToHex(static_cast<Int64>(reinterpret_cast<std::uintptr_t>(p)), 16);
                                     },
                                     bad},
                          arg);
      case u's':
        return std::visit(Overloaded{[&](const String& s) { return Text(spec, s); },
                                     [&](Char c) { return Text(spec, StringView(&c, 1)); }, bad},
                          arg);
      default:
        Invalid();
    }
  }

  // Width is a minimum: longer text is appended uncut.
  static void Pad(String& out, const TSpec& spec, const String& text) {
    const std::size_t width = static_cast<std::size_t>(spec.Width.value_or(0));
    const std::size_t fill = width > text.size() ? width - text.size() : 0;
    if (!spec.LeftAlign) out.append(fill, u' ');
    out += text;
    if (spec.LeftAlign) out.append(fill, u' ');
  }

  StringView fmt_;
  std::initializer_list<TVarRec> args_;
  const TFormatSettings& settings_;
  std::size_t pos_ = 0;
  std::size_t argIndex_ = 0;
};

}  // namespace

String Format(StringView fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, args, FormatSettings());
}

String Format(StringView fmt, std::initializer_list<TVarRec> args, const TFormatSettings& settings) {
  return Formatter(fmt, args, settings).Run();
}

}  // namespace rtl
