// Inside the tokenizer: the character classes and the scan of one search,
// which steps over string literals, comments and directives character by
// character and keeps the line count. Not part of the unit's interface.
#pragma once

#include <span>
#include <string_view>

#include "translation/model/uvointlpars.h"

namespace uvobase {

namespace intlchars {

inline constexpr TAnsiCharSet Blank = TAnsiCharSet::Range(0, 32);
inline constexpr TAnsiCharSet Identifier =
    TAnsiCharSet::Range('0', '9') + TAnsiCharSet::Range('A', 'Z') + TAnsiCharSet("_") + TAnsiCharSet::Range('a', 'z');
// Word characters of the whole-word rule outside source code.
inline constexpr TAnsiCharSet AlphaNumeric =
    TAnsiCharSet::Range('0', '9') + TAnsiCharSet::Range('A', 'Z') + TAnsiCharSet::Range('a', 'z');
// After a backslash.
inline constexpr TAnsiCharSet EscapeLetter("\"\\0AaBbFfNnRrTtVvXx");
// After a percent sign.
inline constexpr TAnsiCharSet FormatLetter("%*+-.:DdEeFfGgMmNnPpSsXx");

// The characters the step acts on in source code, and outside it.
inline constexpr TAnsiCharSet SourceStep("\n'\"#({}*/");
inline constexpr TAnsiCharSet LineFeedOnly("\n");
// The first characters of escape and format pairs.
inline constexpr TAnsiCharSet PairStart("\\%");

inline AnsiChar UpCase(AnsiChar C) {
  return C >= 'a' && C <= 'z' ? static_cast<AnsiChar>(C - 'a' + 'A') : C;
}

}  // namespace intlchars

// One search over the text from Base: S[1..Len] in the 1-based terms the
// scanning rules are written in, with S[i] the NUL for every i past Len. The
// three flags start from the caller's and are stored back by Finish; the
// line count, line start and quote character are the parser's own, or those
// of a trail the caller keeps apart from the parser.
class TIntlParser::TScan {
 public:
  TScan(TIntlParser& Parser, const AnsiChar* Base, bool InQuotes, bool InComment, bool InDirective);
  TScan(TIntlParser& Parser, const AnsiChar* Base, bool InQuotes, bool InComment, bool InDirective, TScanTrail& Trail);

  AnsiChar At(Integer i) const { return i >= 1 && i <= Len ? Base[i - 1] : '\0'; }
  bool IsLead(Integer i) const { return P.FLeadBytes.Contains(At(i)); }
  PAnsiChar Position(Integer i) const { return const_cast<PAnsiChar>(Base) + (i - 1); }

  // Moves i over escape and format pairs as the switches ask.
  void SkipPairs(Integer& i) const {
    while (IsPair(i)) i += 2;
  }
  // The character step at i, which may move i over a whole literal, comment
  // or directive; then on to the next character.
  void StepAndAdvance(Integer& i) {
    // Only a character that starts nothing can be a lead byte, so the step
    // has not moved i when this is true.
    const bool lead = IsLead(i);
    Step(i);
    i += lead ? 2 : 1;
  }
  // The character step alone; most characters start nothing.
  void Step(Integer& i) {
    if (StepChars.Contains(At(i))) StepSpecial(i);
  }
  // From i, the first position (past escape and format pairs) whose
  // character Stops accepts, stepping every character before it; Len + 1
  // when the text ends first.
  template <typename Stop>
  Integer ScanTo(Integer i, Stop Stops) {
    for (;;) {
      // Most characters are no pair, no lead byte and start nothing.
      for (; i <= Len && !Special.Contains(Base[i - 1]); ++i)
        if (Stops(Base[i - 1])) return i;
      SkipPairs(i);
      // A lead byte or pair may step past the end.
      if (i > Len) return Len + 1;
      if (Stops(Base[i - 1])) return i;
      StepAndAdvance(i);
    }
  }
  // The character (with CaseSens off upper-cased) that a token's first
  // character is compared with.
  AnsiChar Key(AnsiChar C) const { return P.FCaseSens ? C : intlchars::UpCase(C); }
  // A doubled quote of the current language at i, inside a string.
  bool IsDoubledQuote(Integer i) const;
  // Whether Token occurs at i, by the whole-word rule and the comparison.
  bool Matches(Integer i, std::string_view Token) const;
  // Counts the line that the line feed at i ends.
  void LineFeed(Integer i);
  // Skips to the first of Markers (each one or two characters) after i and
  // answers its index with i on its last character; -1 when the text ends
  // first.
  Integer MarkerSkip(Integer& i, std::span<const std::string_view> Markers);
  // Stores the flags in the parser.
  void Finish();

  TIntlParser& P;
  const AnsiChar* const Base;
  const Integer Len;
  bool InQuotes;
  bool InComment;
  bool InDirective;
  Integer& LineNum;
  PAnsiChar& LineStart;
  AnsiString& Comment;
  AnsiChar& QuoteChar;
  // An unterminated string was reported (and, with ShowErrors off, passed).
  bool Reported = false;

 private:
  // The line count, line start and quote character the scan keeps up to date.
  TScan(TIntlParser& Parser, const AnsiChar* Base, bool InQuotes, bool InComment, bool InDirective, Integer& LineNum,
        PAnsiChar& LineStart, AnsiChar& QuoteChar);

  enum class TLiteral { String, Character };
  bool IsPair(Integer i) const {
    const AnsiChar c = At(i);
    if (c == '\\') return P.FSkipEscSequences && i < Len && intlchars::EscapeLetter.Contains(At(i + 1));
    return c == '%' && P.FSkipFormatSequences && intlchars::FormatLetter.Contains(At(i + 1));
  }
  void StepSpecial(Integer& i);
  void CommentStart(Integer& i, std::string_view Marker, std::string_view EndMarker);
  void DirectiveStart(Integer& i);
  void LiteralSkip(Integer& i, AnsiChar Quote, TLiteral Kind);
  void ReportUnterminatedString();
  bool WholeWord(Integer i, std::string_view Token) const;
  // Whether S[i] is the second byte of a double-byte character of the
  // system's ANSI code page, reading the text from Base.
  bool IsAnsiTrailByte(Integer i) const;

  // The characters whose step can do something.
  const TAnsiCharSet& StepChars;
  // Those, lead bytes, and the characters that can begin a pair.
  const TAnsiCharSet Special;
};

}  // namespace uvobase
