// The character step every search applies: string literals, character
// literals, comments and directives are stepped over whole (or entered, when
// the switches say so), line feeds are counted, and candidates are tested by
// the whole-word rule and the locale's comparison.
#include "translation/model/uvointlpars_scan.h"

#include <cstring>

#include "platform/win/codepages.h"
#include "platform/win/collation.h"
#include "platform/win/nls.h"

namespace uvobase {

using namespace intlchars;

TIntlParser::TScan::TScan(TIntlParser& Parser, const AnsiChar* ABase, bool AInQuotes, bool AInComment,
                          bool AInDirective)
    : TScan(Parser, ABase, AInQuotes, AInComment, AInDirective, Parser.FTokenLineNum, Parser.FPTokenLine,
            Parser.QuoteCharType) {}

TIntlParser::TScan::TScan(TIntlParser& Parser, const AnsiChar* ABase, bool AInQuotes, bool AInComment,
                          bool AInDirective, TScanTrail& Trail)
    : TScan(Parser, ABase, AInQuotes, AInComment, AInDirective, Trail.LineNum, Trail.LineStart, Trail.QuoteChar) {}

TIntlParser::TScan::TScan(TIntlParser& Parser, const AnsiChar* ABase, bool AInQuotes, bool AInComment,
                          bool AInDirective, Integer& ALineNum, PAnsiChar& ALineStart, AnsiChar& AQuoteChar)
    : P(Parser),
      Base(ABase),
      Len(Parser.ScanLength(ABase)),
      InQuotes(AInQuotes),
      InComment(AInComment),
      InDirective(AInDirective),
      LineNum(ALineNum),
      LineStart(ALineStart),
      Comment(Parser.FCurrComment),
      QuoteChar(AQuoteChar),
      StepChars(Parser.FIsSourceCode ? SourceStep : LineFeedOnly),
      Special(StepChars + Parser.FLeadBytes + PairStart) {}

void TIntlParser::TScan::Finish() {
  P.FIsInQuotes = InQuotes;
  P.FIsInComment = InComment;
  P.FIsInDirective = InDirective;
}

bool TIntlParser::TScan::IsDoubledQuote(Integer i) const {
  if (i >= Len) return false;
  const AnsiChar quote = P.FIsPascal ? '\'' : P.FIsCPP ? '"' : '\0';
  return quote != '\0' && At(i) == quote && At(i + 1) == quote;
}

void TIntlParser::TScan::LineFeed(Integer i) {
  if (Comment == "//") {
    InComment = false;
    Comment.clear();
  }
  InDirective = false;
  ++LineNum;
  LineStart = Position(i + 1);
}

void TIntlParser::TScan::ReportUnterminatedString() {
  Reported = true;
  P.ReportUnterminatedString(true, LineNum, LineStart);
}

void TIntlParser::TScan::StepSpecial(Integer& i) {
  const AnsiChar c = At(i);
  if (!P.FIsSourceCode) {
    if (c == '\n') LineFeed(i);
    return;
  }
  const bool pascal = P.FIsPascal;
  const bool cpp = P.FIsCPP;
  const bool hasNext = i < Len;
  const AnsiChar next = At(i + 1);
  const bool outside = !InQuotes && !InComment;
  switch (c) {
    case '\n':
      if (InQuotes && !P.FSearchInQuotes)
        ReportUnterminatedString();
      else
        LineFeed(i);
      break;
    case '\'':
      if (outside)
        LiteralSkip(i, '\'', pascal ? TLiteral::String : TLiteral::Character);
      else if (InQuotes && QuoteChar == '\'')
        InQuotes = false;
      break;
    case '"':
      if (!cpp) break;
      if (outside)
        LiteralSkip(i, '"', TLiteral::String);
      else if (InQuotes && QuoteChar == '"')
        InQuotes = false;
      break;
    case '#':
      if (cpp && outside) DirectiveStart(i);
      break;
    case '(':
      if (pascal && hasNext && next == '*' && outside) CommentStart(i, "(*", "*)");
      break;
    case '{':
      if (pascal && outside) CommentStart(i, "{", "}");
      break;
    case '}':
      if (pascal && InComment && Comment == "{") InComment = false;
      break;
    case '*':
      if (!InComment || !hasNext) break;
      if (pascal ? next == ')' && Comment == "(*" : next == '/' && Comment == "/*") InComment = false;
      break;
    case '/':
      if (!hasNext || !outside) break;
      if (cpp && next == '*')
        CommentStart(i, "/*", "*/");
      else if (next == '/')
        CommentStart(i, "//", "\n");
      break;
    default:
      break;
  }
}

void TIntlParser::TScan::CommentStart(Integer& i, std::string_view Marker, std::string_view EndMarker) {
  InDirective = false;
  if (P.FSearchInComments) {
    InComment = true;
    Comment = AnsiString(Marker);
    return;
  }
  // The end marker is looked for after the whole opening marker, so "/*/"
  // does not close itself.
  i += static_cast<Integer>(Marker.size()) - 1;
  // A closing brace or line feed is stepped normally next: the line feed
  // must be counted.
  if (MarkerSkip(i, std::span(&EndMarker, 1)) >= 0 && EndMarker.size() == 1) --i;
}

void TIntlParser::TScan::DirectiveStart(Integer& i) {
  if (P.FSearchInDirectives) {
    InDirective = true;
    return;
  }
  // The line end or the comment that ends the directive is stepped normally
  // next.
  static constexpr std::string_view kEnds[] = {"\n", "/*", "//"};
  const Integer found = MarkerSkip(i, kEnds);
  if (found >= 0) i -= static_cast<Integer>(kEnds[found].size());
}

Integer TIntlParser::TScan::MarkerSkip(Integer& i, std::span<const std::string_view> Markers) {
  // The characters at which the step below can do more than move on.
  TAnsiCharSet stops("\n\\");
  for (std::string_view marker : Markers) stops.Include(marker[0]);
  do {
    while (i + 1 < Len && !P.FLeadBytes.Contains(Base[i - 1]) && !stops.Contains(Base[i])) ++i;
    if (IsLead(i)) ++i;
    ++i;
    Integer index = 0;
    for (std::string_view marker : Markers) {
      if (index > 0 && At(i) == '\\' && At(i + 1) == '\r') {
        // A continued line.
        while (i <= Len && At(i) != '\n') ++i;
      }
      if (marker.size() == 1 && At(i) == marker[0]) return index;
      if (marker.size() == 2 && i < Len && At(i) == marker[0] && At(i + 1) == marker[1]) {
        ++i;
        return index;
      }
      ++index;
    }
    if (At(i) == '\n') LineFeed(i);
  } while (i < Len);
  return -1;
}

void TIntlParser::TScan::LiteralSkip(Integer& i, AnsiChar Quote, TLiteral Kind) {
  if (P.FSearchInQuotes) {
    QuoteChar = Quote;
    InQuotes = true;
    return;
  }
  const bool isString = Kind == TLiteral::String;
  for (;;) {
    if (At(i) == '\n') {
      if (InDirective)
        LineFeed(i);
      else
        ReportUnterminatedString();
      return;
    }
    ++i;
    for (;;) {
      const AnsiChar c = At(i);
      const AnsiChar next = At(i + 1);
      const bool pair = (i < Len && IsLead(i)) || (c == Quote && next == Quote) ||
                        (isString ? (P.FSkipEscSequences && c == '\\' && EscapeLetter.Contains(next)) ||
                                        (P.FSkipFormatSequences && c == '%' && FormatLetter.Contains(next))
                                  : c == '\\');
      if (!pair) break;
      i += 2;
    }
    if (i > Len || At(i) == Quote) return;
  }
}

namespace {

// Whether B is a lead byte of the system's ANSI code page. No code page has
// one in ASCII: most bytes are answered without looking the code page up.
bool IsLeadByte(AnsiChar B) {
  const auto b = static_cast<win::BYTE>(B);
  return b >= 0x80 && win::IsDBCSLeadByte(b);
}

}  // namespace

bool TIntlParser::TScan::IsAnsiTrailByte(Integer i) const {
  // The nearest byte before i that cannot be a lead byte ends a character;
  // from there on lead bytes pair with the byte after them, so S[i] is a
  // trail byte when an odd number of lead-byte values come right before it.
  Integer leads = 0;
  for (Integer k = i - 1; k >= 1 && IsLeadByte(At(k)); --k) ++leads;
  return leads % 2 == 1;
}

namespace {

// Whether the last byte of Token belongs to a double-byte character of the
// system's ANSI code page.
bool EndsInDoubleByte(std::string_view Token) {
  for (std::size_t k = 0; k < Token.size(); ++k) {
    if (!IsLeadByte(Token[k])) continue;
    if (k + 1 >= Token.size() - 1) return true;
    ++k;
  }
  return false;
}

bool IsAscii(std::string_view S) {
  for (AnsiChar c : S)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool SameAsciiText(std::string_view A, std::string_view B) {
  for (std::size_t k = 0; k < A.size(); ++k)
    if (UpCase(A[k]) != UpCase(B[k])) return false;
  return true;
}

// The user locale's comparison of 8-bit text. Its equality is byte equality
// with case counting, and ASCII case folding for ASCII text without.
bool SameAnsiText(std::string_view A, std::string_view B, bool CaseSensitive) {
  if (A == B) return true;
  if (IsAscii(A) && IsAscii(B)) return !CaseSensitive && SameAsciiText(A, B);
  return win::CompareStringA(win::LOCALE_USER_DEFAULT, CaseSensitive ? 0 : win::NORM_IGNORECASE, A.data(),
                             static_cast<int>(A.size()), B.data(), static_cast<int>(B.size())) == win::CSTR_EQUAL;
}

}  // namespace

bool TIntlParser::TScan::WholeWord(Integer i, std::string_view Token) const {
  const TAnsiCharSet& word = P.FIsSourceCode ? Identifier : AlphaNumeric;
  const bool startOk = !word.Contains(Token.front()) || i == 1 || !word.Contains(At(i - 1)) || IsAnsiTrailByte(i - 1);
  if (!startOk) return false;
  const auto last = static_cast<Integer>(Token.size());
  return !word.Contains(Token.back()) || EndsInDoubleByte(Token) || i == Len || !word.Contains(At(i + last));
}

bool TIntlParser::TScan::Matches(Integer i, std::string_view Token) const {
  if (P.FWholeWords && !WholeWord(i, Token)) return false;
  if (static_cast<std::size_t>(Len - i + 1) < Token.size()) return false;
  return SameAnsiText(std::string_view(Position(i), Token.size()), Token, P.FCaseSens);
}

}  // namespace uvobase
