/*
 * Converts string literals of Object Pascal and C++ to raw text and raw text back to literals.
 * Decoding runs one TLiteralDecoder per call: Decode picks the syntax through a member pointer,
 * the chosen method moves the cursor, collects text and stops at the first error, and Results then
 * hands everything out. ToRaw, TryToRaw and IsValid differ in which of those results they keep.
 * Encoding cannot fail. Conversions between the two syntaxes decode first and encode second, so an
 * invalid literal becomes an empty literal of the other syntax.
 */
#include "translation/model/uvoutils_literals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/rtl/sysutils.h"

namespace uvobase {

namespace {

constexpr Char kCR = 13;
constexpr Char kLF = 10;

// The escapes of C that stand for one character, in search order.
constexpr std::array<std::pair<Char, Char>, 10> kEscapes{{
    {u'a', 7},
    {u'b', 8},
    {u'f', 12},
    {u'n', 10},
    {u'r', 13},
    {u't', 9},
    {u'v', 11},
    {u'\\', u'\\'},
    {u'\'', u'\''},
    {u'"', u'"'},
}};

std::optional<Char> EscapeFor(Char C) {
  for (const auto& [escape, code] : kEscapes)
    if (code == C) return escape;
  return std::nullopt;
}

// DecodeEscape handles n and r before it asks here, so those two rows of the table serve EscapeFor
// alone.
std::optional<Char> CodeFor(Char Escape) {
  for (const auto& [escape, code] : kEscapes)
    if (escape == Escape) return code;
  return std::nullopt;
}

// The value of C as a digit of Base (8, 10 or 16), or -1.
int DigitValue(Char C, int Base) {
  int value = -1;
  if (C >= u'0' && C <= u'9')
    value = C - u'0';
  else if (C >= u'A' && C <= u'F')
    value = C - u'A' + 10;
  else if (C >= u'a' && C <= u'f')
    value = C - u'a' + 10;
  // The ranges above ignore Base, and this comparison rejects what is too large for it: 9 in base
  // 8 gives 9, which becomes -1.
  return value < Base ? value : -1;
}

// One pass over a literal: a cursor, the decoded text unless only checking,
// and the first error.
class TLiteralDecoder {
 public:
  TLiteralDecoder(const String& S, bool CheckOnly) : s_(S), checkOnly_(CheckOnly) {
    // Decoded text is never longer than its literal, so one reservation is enough: even \n, which
    // yields two characters, takes two.
    if (!checkOnly_) raw_.reserve(S.size());
  }

  bool DecodePas();
  bool DecodeCPP();

  // Position and message of the error (0 and empty on success), and the text
  // (empty on error or when only checking).
  void Results(Integer& ErrorPos, String& ErrorMessage, String& Raw) {
    ErrorPos = static_cast<Integer>(errorPos_);
    ErrorMessage = errorPos_ == 0 ? String() : message_;
    // The text is moved out, so call this once, after decoding. Whatever was decoded before an
    // error is dropped here.
    Raw = errorPos_ == 0 ? std::move(raw_) : String();
  }

 private:
  // The character at 0-based I; the end of the text reads as NUL.
  Char At(std::size_t I) const { return I < s_.size() ? s_[I] : Char(0); }
  void Put(Char C) {
    if (!checkOnly_) raw_.push_back(C);
  }
  // Records an error at the 1-based position Pos; always false.
  bool Fail(std::size_t Pos, const String& Message) {
    errorPos_ = Pos;
    message_ = Message;
    return false;
  }
  // Takes the digits of Base from pos_ on into Value and answers how many.
  // When Limited, a value above 0xFFFF stops at that digit with an error.
  std::size_t TakeDigits(int Base, std::uint32_t& Value, bool Limited);
  bool DecodeEscape();

  // A reference, not a copy: the caller's string must stay unchanged until decoding is over.
  const String& s_;
  const bool checkOnly_;
  // Counts from 0, while errorPos_ counts from 1, which leaves 0 free to mean that no error
  // occurred.
  std::size_t pos_ = 0;
  String raw_;
  std::size_t errorPos_ = 0;
  String message_;
};

std::size_t TLiteralDecoder::TakeDigits(int Base, std::uint32_t& Value, bool Limited) {
  std::size_t count = 0;
  for (int digit = DigitValue(At(pos_), Base); digit >= 0; digit = DigitValue(At(pos_), Base)) {
    // Unsigned arithmetic wraps, as the 32-bit accumulator of the Object
    // Pascal syntax does; the C++ syntax stops before it could.
    Value = Value * static_cast<std::uint32_t>(Base) + static_cast<std::uint32_t>(digit);
    ++pos_;
    ++count;
    if (Limited && Value > 0xFFFF) {
      // The digit that went over the limit has been counted by now, so the result is not 0 even on
      // failure. Callers have to look at errorPos_ as well.
      Fail(pos_ + 1, sLiteralNumberTooLarge);
      break;
    }
  }
  return count;
}

bool TLiteralDecoder::DecodePas() {
  while (pos_ < s_.size()) {
    const Char c = s_[pos_];
    if (c == u'\'') {
      ++pos_;
      for (;;) {
        const Char q = At(pos_);
        // At gives NUL at the end of the text, so an unclosed run ends here too: 'ab without its
        // closing quote fails at position 4.
        if (q == 0 || q == kLF || q == kCR) return Fail(pos_ + 1, sLiteralInvalidChar);
        ++pos_;
        if (q != u'\'') {
          // A quote needs a look at the next character: a second one makes the pair a single quote
          // of text, anything else closes the run. In '''' the first quote opens, the middle two
          // give one quote and the last closes.
          Put(q);
        } else if (At(pos_) == u'\'') {
          Put(q);
          ++pos_;
        } else {
          break;
        }
      }
    } else if (c == u'#') {
      ++pos_;
      int base = 10;
      if (At(pos_) == u'$') {
        base = 16;
        ++pos_;
      }
      std::uint32_t value = 0;
      if (TakeDigits(base, value, false) == 0) return Fail(pos_ + 1, sLiteralNumberExpected);
      // The cut to 16 bits turns #65601, which is 0x10041, into 0x41, the letter A.
      Put(static_cast<Char>(value & 0xFFFF));
    } else {
      return Fail(pos_ + 1, sLiteralInvalidChar);
    }
  }
  return true;
}

bool TLiteralDecoder::DecodeEscape() {
  // pos_ stands on the backslash.
  if (pos_ + 1 >= s_.size()) return Fail(s_.size() + 1, sLiteralUnterminated);
  const Char e = s_[pos_ + 1];
  // The 1-based position of the character after the backslash, kept because pos_ moves past it
  // next.
  const std::size_t escapePos = pos_ + 2;
  pos_ += 2;
  if (e == u'n') {
    Put(kCR);
    Put(kLF);
  } else if (e == u'r') {
    Put(kCR);
    // Looks ahead so that \r\n gives one CR LF. Taken separately, \n would add a CR of its own and
    // the result would be CR CR LF.
    if (At(pos_) == u'\\' && At(pos_ + 1) == u'n') {
      Put(kLF);
      pos_ += 2;
    }
  } else if (DigitValue(e, 8) >= 0) {
    // The first digit is already consumed as e, so the value starts from it and further digits are
    // optional: \101 goes 1, 8, 65, the letter A.
    std::uint32_t value = static_cast<std::uint32_t>(DigitValue(e, 8));
    TakeDigits(8, value, true);
    if (errorPos_ != 0) return false;
    Put(static_cast<Char>(value));
  } else if (e == u'x' || e == u'u' || e == u'U') {
    std::uint32_t value = 0;
    // No digits and too many digits are told apart by the count. An overflow returns more than 0
    // and leaves through the next line, which keeps the message TakeDigits recorded.
    if (TakeDigits(16, value, true) == 0) return Fail(pos_ + 1, sLiteralInvalidEscape);
    if (errorPos_ != 0) return false;
    Put(static_cast<Char>(value));
  } else if (const auto code = CodeFor(e)) {
    Put(*code);
  } else {
    return Fail(escapePos, sLiteralInvalidEscape);
  }
  return true;
}

bool TLiteralDecoder::DecodeCPP() {
  while (pos_ < s_.size()) {
    const Char c = s_[pos_];
    if (c == 9 || c == kLF || c == kCR || c == u' ') {
      ++pos_;
      continue;
    }
    if (c != u'"') return Fail(pos_ + 1, sLiteralInvalidChar);
    ++pos_;
    for (;;) {
      // Tests the length instead of reading NUL through At, so a NUL or a line break between the
      // quotes is ordinary text, unlike in DecodePas.
      if (pos_ >= s_.size()) return Fail(s_.size() + 1, sLiteralUnterminated);
      const Char q = s_[pos_];
      if (q == u'"') {
        ++pos_;
        break;
      }
      if (q == u'\\') {
        if (!DecodeEscape()) return false;
      } else {
        Put(q);
        ++pos_;
      }
    }
  }
  return true;
}

using TDecode = bool (TLiteralDecoder::*)();

bool Decode(TDecode Syntax, const String& S, Integer& ErrorPos, String& ErrorMessage, String& Raw, bool CheckOnly) {
  TLiteralDecoder decoder(S, CheckOnly);
  const bool valid = (decoder.*Syntax)();
  decoder.Results(ErrorPos, ErrorMessage, Raw);
  return valid;
}

String ToRaw(TDecode Syntax, const String& S) {
  Integer pos = 0;
  String message;
  String raw;
  Decode(Syntax, S, pos, message, raw, false);
  return raw;
}

bool TryToRaw(TDecode Syntax, String& S) {
  Integer pos = 0;
  String message;
  String raw;
  const bool valid = Decode(Syntax, S, pos, message, raw, false);
  // Assigned only now because the decoder reads S by reference while it works.
  S = std::move(raw);
  return valid;
}

bool IsValid(TDecode Syntax, const String& S, Integer& ErrorPos, String& ErrorMessage) {
  String raw;
  return Decode(Syntax, S, ErrorPos, ErrorMessage, raw, true);
}

bool IsPlainPas(Char C) {
  return C >= 32 && C != u'\'';
}

// The C++ encoder; FoldLineBreaks writes CR LF as \n.
String RawToQuoted(const String& S, bool FoldLineBreaks) {
  String result = u"\"";
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c >= 32 && c != u'"' && c != u'\\') {
      result += c;
    } else if (FoldLineBreaks && c == kCR && i + 1 < S.size() && S[i + 1] == kLF) {
      result += u"\\n";
      // Skips the LF, which the \n just written already covers. Without folding, CR and LF each go
      // through the table and come out as \r\n.
      ++i;
    } else if (const auto escape = EscapeFor(c)) {
      result += u'\\';
      result += *escape;
    } else {
      // Code 1 followed by the letter A becomes "\x1""A": closing and reopening the string ends
      // the escape, where \x1A would read as the single code 26.
      result += u"\\x" + IntToHex(c, 1);
      // A hexadecimal escape would swallow a digit that follows it.
      if (i + 1 < S.size() && DigitValue(S[i + 1], 16) >= 0) result += u"\"\"";
    }
  }
  result += u'"';
  return result;
}

}  // namespace

String PasStringToRaw(const String& S) {
  return ToRaw(&TLiteralDecoder::DecodePas, S);
}

bool TryPasStringToRaw(String& S) {
  return TryToRaw(&TLiteralDecoder::DecodePas, S);
}

bool IsValidPasString(const String& S) {
  Integer pos = 0;
  String message;
  return IsValidPasString(S, pos, message);
}

bool IsValidPasString(const String& S, Integer& ErrorPos, String& ErrorMessage) {
  return IsValid(&TLiteralDecoder::DecodePas, S, ErrorPos, ErrorMessage);
}

String CPPStringToRaw(const String& S) {
  return ToRaw(&TLiteralDecoder::DecodeCPP, S);
}

String RCStringToRaw(const String& S) {
  return CPPStringToRaw(S);
}

bool TryCPPStringToRaw(String& S) {
  return TryToRaw(&TLiteralDecoder::DecodeCPP, S);
}

bool IsValidCPPString(const String& S) {
  Integer pos = 0;
  String message;
  return IsValidCPPString(S, pos, message);
}

bool IsValidCPPString(const String& S, Integer& ErrorPos, String& ErrorMessage) {
  return IsValid(&TLiteralDecoder::DecodeCPP, S, ErrorPos, ErrorMessage);
}

String RawToPasString(const String& S) {
  // The loop below would write nothing at all for empty text.
  if (S.empty()) return u"''";
  String result;
  for (std::size_t i = 0; i < S.size();) {
    // Takes the longest plain run each time, so two quoted runs never touch; touching quotes would
    // read back as a quote character. The text it's followed by CR LF becomes 'it'#39's'#13#10.
    if (IsPlainPas(S[i])) {
      const std::size_t start = i;
      while (i < S.size() && IsPlainPas(S[i])) ++i;
      result += u'\'' + S.substr(start, i - start) + u'\'';
    } else {
      result += u'#' + IntToStr(S[i]);
      ++i;
    }
  }
  return result;
}

String RawToCPPString(const String& S) {
  return RawToQuoted(S, true);
}

String RawToRCString(const String& S) {
  return RawToQuoted(S, false);
}

String PasStringToCPPString(const String& S) {
  return RawToCPPString(PasStringToRaw(S));
}

String CPPStringToPasString(const String& S) {
  return RawToPasString(CPPStringToRaw(S));
}

}  // namespace uvobase
