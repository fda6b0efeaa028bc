// Classification of texts: numbers, quoted literals, bracketed texts.
#include "translation/manager/uvocontrols_validation.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

String NewString;

namespace {

constexpr auto npos = StringView::npos;

bool IsDigit(Char C) {
  return C >= u'0' && C <= u'9';
}

bool IsQuoteChar(Char C) {
  return std::ranges::find(QuoteChars, C) != QuoteChars.end();
}

// Characters that carry on a number after its first digits: a fraction, an
// exponent or its sign.
bool ContinuesNumber(Char C) {
  return IsDigit(C) || C == u'+' || C == u'-' || C == u'.' || C == u'E' || C == u'e';
}

// The type suffixes that make a number floating-point.
bool IsFloatSuffix(Char C) {
  return StringView(u"CcDdSs").find(C) != npos;
}

// What may end the digits of a character code: the next quoted part or
// code, a blank or control character, or a "+" joining the next part.
bool EndsCharCode(Char C, Char Quote) {
  return C == Quote || C <= u' ' || C == u'+' || C == u'#';
}

// Digits of a character code that names a character of the string type.
bool IsCharCode(StringView Digits) {
  Integer code = 0;
  return TryStrToInt(Digits, code) && code <= 0xFFFF;
}

// The index of the quote that closes a quoted part whose text begins at
// From; npos when the text ends first. With AllowEscapes a backslash hides
// a following double quote or backslash.
std::size_t ClosingQuote(StringView T, std::size_t From, Char Quote, bool AllowEscapes) {
  for (std::size_t i = From; i < T.size(); ++i) {
    if (T[i] == Quote) return i;
    if (AllowEscapes && T[i] == u'\\' && i + 1 < T.size() && (T[i + 1] == u'"' || T[i + 1] == u'\\')) ++i;
  }
  return npos;
}

// Empty when T is a valid literal for Quote, else the error text. BareText
// tells that T is text without any quoted part or character code, which
// quoting could turn into a literal.
String ScanLiteral(StringView T, Char Quote, bool AllowEscapes, bool& BareText) {
  BareText = false;
  if (T.empty()) return SValidateQuotesError;
  const bool cStyle = Quote == u'"';
  bool quotedPartSeen = false;
  bool bareTextSeen = false;
  String result;
  std::size_t i = 0;
  while (i < T.size()) {
    const Char c = T[i];
    if (c == Quote) {
      i = ClosingQuote(T, i + 1, Quote, AllowEscapes);
      if (i == npos) return SValidateQuotesError;
      quotedPartSeen = true;
      bareTextSeen = false;
      ++i;
    } else if (IsQuoteChar(c)) {
      ++i;
    } else if (c == u'#') {
      if (cStyle) return SValidateQuotesError;
      quotedPartSeen = true;
      bareTextSeen = false;
      const std::size_t digits = ++i;
      while (i < T.size() && IsDigit(T[i])) ++i;
      if (i < T.size() && !EndsCharCode(T[i], Quote)) return SValidateAsciiValueError;
      if (!IsCharCode(T.substr(digits, i - digits))) result = SValidateAsciiValueError;
      // A quote or "#" begins the next part; a blank or "+" only separates.
      if (i < T.size() && T[i] != Quote && T[i] != u'#') ++i;
    } else {
      bareTextSeen = true;
      ++i;
    }
  }
  if (bareTextSeen) {
    BareText = !quotedPartSeen;
    return SValidateQuotesError;
  }
  return result;
}

bool IsLiteral(const String& S, Char Quote) {
  bool bareText = false;
  return ScanLiteral(Trim(S), Quote, Quote == u'"', bareText).empty();
}

bool IsBooleanText(const String& S) {
  const String t = Trim(S);
  return SameText(t, u"True") || SameText(t, u"False");
}

}  // namespace

Integer NumericTypeOf(const String& S, pantil::TFont*) {
  const String t = Trim(S);
  Integer kind = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    const Char c = t[i];
    if (c == u'+' || c == u'-') {
      ++i;
      while (i < t.size() && t[i] == u' ') ++i;
    } else if (IsDigit(c)) {
      while (i < t.size() && IsDigit(t[i])) ++i;
      kind = 1;
      for (; i < t.size() && ContinuesNumber(t[i]); ++i) kind = 2;
      if (i < t.size() && IsFloatSuffix(t[i])) {
        kind = 2;
        ++i;
      }
    } else {
      break;
    }
  }
  // The scan only guesses the kind; the conversions decide. Integers wider
  // than 32 bits are integers all the same.
  Int64 integer = 0;
  double floating = 0;
  if (kind == 1) return TryStrToInt64(t, integer) ? 1 : 0;
  if (kind == 2) return TryStrToFloat(t, floating) ? 2 : 0;
  return 0;
}

bool HasOpenAndCloseChars(const String& S, Char Open, Char Close, pantil::TFont*) {
  return S.size() >= 2 && S.front() == Open && S.back() == Close;
}

String IsValidString(const String& S, Char Quote, pantil::TFont*, bool AllowEscapes, bool AutoQuote) {
  NewString = S;
  bool bareText = false;
  const String error = ScanLiteral(Trim(S), Quote, AllowEscapes, bareText);
  if (!bareText || !AutoQuote) return error;
  // Quoting bare text that ends in an escaping backslash would escape the
  // closing quote: such text cannot be quoted as it stands.
  const String quoted = Quote + S + Quote;
  if (!ScanLiteral(quoted, Quote, AllowEscapes, bareText).empty()) return error;
  NewString = quoted;
  return {};
}

TTextKind ClassifyText(const String& S) {
  TTextKind kind;
  kind.NumericType = NumericTypeOf(S, nullptr);
  if (kind.NumericType != 0) {
    kind.Class = TTextKindClass::Number;
    return kind;
  }
  if (IsBooleanText(S)) {
    kind.Class = TTextKindClass::Boolean;
    return kind;
  }
  const String t = Trim(S);
  for (const TBracketPair& pair : BracketPairs) {
    if (HasOpenAndCloseChars(t, pair.Open, pair.Close, nullptr)) {
      kind.Class = TTextKindClass::Bracketed;
      kind.Brackets = pair;
      return kind;
    }
  }
  for (const Char quote : QuoteChars) {
    if (IsLiteral(S, quote)) {
      kind.Class = TTextKindClass::Quoted;
      kind.Quote = quote;
      return kind;
    }
  }
  return kind;
}

bool IsOfTextKind(const String& S, const TTextKind& Kind) {
  const Integer numericType = NumericTypeOf(S, nullptr);
  if (Kind.Class == TTextKindClass::Number) return numericType == Kind.NumericType;
  if (numericType != 0) return false;
  switch (Kind.Class) {
    case TTextKindClass::Boolean:
      return IsBooleanText(S);
    case TTextKindClass::Bracketed:
      return HasOpenAndCloseChars(Trim(S), Kind.Brackets.Open, Kind.Brackets.Close, nullptr);
    case TTextKindClass::Quoted:
      return IsLiteral(S, Kind.Quote);
    case TTextKindClass::Plain:
    case TTextKindClass::Number:
      break;
  }
  return std::ranges::none_of(QuoteChars, [&](Char quote) { return IsLiteral(S, quote); });
}

bool SameTextKind(const String& Text1, const String& Text2) {
  return IsOfTextKind(Text2, ClassifyText(Text1));
}

}  // namespace uvobase
