// Checks of a translation against its source text. Translations of string
// literals, numbers, comments and format strings taken from program sources
// and forms must keep what the program built from them relies on: the
// literal syntax (Object Pascal 'text' with doubled quotes and #nn codes, or
// C "text" with backslash escapes), the format specifiers, the kind of
// number, enclosing brackets and comment markers. Where the fix is
// unambiguous the checks repair the translation; every refusal tells the user
// why in an error box or a dialog.
//
// The font arguments are handed to the format-specifier parser and are
// otherwise not used.
#pragma once

#include <array>

#include "platform/pantil/graphics.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"

namespace uvobase {

using namespace rtl;

class TUVOGrid;

// clang-format off
inline const String SNumericTypeMismatch = u"数值类型不匹配: 需要%s，但找到的是'%s'。";
inline const String SInvalidOpeningChars = u"打开字符无效:\r\n他们和原始值不匹配。";
inline const String SInvalidClosingChars = u"关闭字符无效。";
inline const String SInteger = u"整数";
inline const String SFloat = u"浮动";
// clang-format on

// --- Constant tables ---

// The Object Pascal quote (no backslash escapes), then the C quote (with them).
inline constexpr std::array<Char, 2> QuoteChars = {u'\'', u'"'};

struct TBracketPair {
  Char Open;
  Char Close;
};
inline constexpr std::array<TBracketPair, 3> BracketPairs = {{{u'[', u']'}, {u'(', u')'}, {u'{', u'}'}}};

// A comment with an empty Close runs to the end of its line.
struct TCommentMarkers {
  StringView Open;
  StringView Close;
};
inline constexpr std::array<TCommentMarkers, 4> CommentMarkerPairs = {
    {{u"//", u""}, {u"/*", u"*/"}, {u"(*", u"*)"}, {u"{", u"}"}}};

// The names of the numeric kinds NumericTypeOf answers, by kind - 1.
inline const std::array<const String*, 2> NumericKindNames = {&SInteger, &SFloat};

// What may follow a backslash in a C literal.
inline constexpr StringView ValidEscapeChars = u"\"0\\AaBbFfNnRrTtVvXx";

// --- Globals ---

// The text IsValidString accepted last, with the quotes it added; read it
// right after a successful call.
extern String NewString;

// --- Classification ---

// 0: not a number; 1: an integer; 2: a floating-point number (with the
// user's decimal separator). Blanks around S are ignored.
Integer NumericTypeOf(const String& S, pantil::TFont* Font);

// S has at least two characters, the first Open and the last Close.
bool HasOpenAndCloseChars(const String& S, Char Open, Char Close, pantil::TFont* Font);

// Empty when S (blanks around it ignored) is a valid literal for Quote, else
// the error text. Quoted parts may be joined by character codes (#nn, a
// character of the string type: 0 to 65535), blanks and "+"; a C literal
// (Quote the double quote) may hold no "#" outside its quotes. AllowEscapes
// lets a backslash escape a double quote or a backslash inside them. Bare
// text is accepted only with AutoQuote, when S holds no quoted part or
// character code and quoting it gives a valid literal: NewString then
// becomes S in quotes. NewString is S otherwise.
String IsValidString(const String& S, Char Quote, pantil::TFont* Font, bool AllowEscapes, bool AutoQuote);

// The kind of a cell's text, for telling whether two cells hold the same
// kind of value.
enum class TTextKindClass { Number, Boolean, Bracketed, Quoted, Plain };

struct TTextKind {
  TTextKindClass Class = TTextKindClass::Plain;
  // Number: NumericTypeOf's answer (1 or 2).
  Integer NumericType = 0;
  // Bracketed: the enclosing pair.
  TBracketPair Brackets{};
  // Quoted: the quote character the text is a valid literal for; escapes are
  // allowed exactly for the double quote.
  Char Quote = 0;
};

// The first that fits of: a number, "True" or "False" (any case, blanks
// around ignored), a text enclosed by a bracket pair (the first in
// BracketPairs), a valid Object Pascal literal, a valid C literal, plain.
// Leaves NewString alone.
TTextKind ClassifyText(const String& S);
// Whether S is of Kind. Only a number is of a numeric kind, and never of
// another; a plain kind takes any text that is not a number and no valid
// literal.
bool IsOfTextKind(const String& S, const TTextKind& Kind);
// IsOfTextKind(Text2, ClassifyText(Text1)).
bool SameTextKind(const String& Text1, const String& Text2);

// --- Checks ---

// Whether Xlat is acceptable as the translation of Orig; may repair Xlat. A
// numeric Orig needs a number of the same kind and nothing else. Otherwise,
// in this order: the format specifiers (with CheckFormat; a mismatch is
// shown and may be ignored), the escape sequences of a C literal (with
// CheckEscapes), the blanks inside the quotes (the user chooses whose),
// the literal syntax when Orig is a valid literal for Quote (not for a
// null Quote; bare text quoted when the option to quote strings
// automatically is on), the brackets enclosing Orig (added when missing;
// blanks around Xlat are dropped). Sender is not used.
bool ValidateEntry(TObject* Sender, const String& Orig, String& Xlat, pantil::TFont* OrigFont, pantil::TFont* XlatFont,
                   bool CheckFormat, bool CheckEscapes, Char Quote);

// ValidateEntry on cells (OrigCol, Row) and (XlatCol, Row) with the fonts of
// the two columns' definitions; a repaired translation is written back to
// its cell, whatever the answer.
bool ValidateGridEntry(TUVOGrid* Grid, Integer OrigCol, Integer XlatCol, Integer Row, bool CheckFormat,
                       bool CheckEscapes, Char Quote);

// Xlat must keep the comment markers that enclose Orig (blanks around both
// ignored; Xlat is trimmed then). A source without markers imposes nothing.
bool ValidateComment(const String& Orig, String& Xlat);

}  // namespace uvobase
