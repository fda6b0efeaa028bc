// Searching the text for one token or the first of several, stepping from
// token to token, character, string literal or comment, and what the
// current token is. Every search reads the buffer in place from its start
// position, so walking a text token by token costs time in proportion to it.
#include <algorithm>
#include <array>

#include "platform/rtl/scopeguard.h"
#include "translation/model/uvointlpars_scan.h"

namespace uvobase {

using namespace intlchars;

bool TIntlParser::SearchAllowed(bool InComment) {
  if (!InComment) FCurrComment.clear();
  if (FInitCalled) return true;
  ShowError(sInitParserNotCalled, std::make_exception_ptr(EInitNotCalled(sInitParserNotCalled)));
  return false;
}

PAnsiChar TIntlParser::SearchStart(PAnsiChar PSt) {
  FTokenIndex = 0;
  FCurrToken.clear();
  if (!FMem) return nullptr;
  PAnsiChar start = CheckInText(PSt ? PSt : FMem);
  if (!FPTokenLine) FPTokenLine = start;
  FPTokenLineOrig = start;
  return start;
}

void TIntlParser::ReportEmptyToken() {
  ShowError(sSearchArrayHasEmptyString, std::make_exception_ptr(EEmptyString(sSearchArrayHasEmptyString)));
}

PAnsiChar TIntlParser::FindSingleToken(const AnsiString& FindSt, PAnsiChar PSt, bool InQuotes, bool InComment,
                                       bool InDirective) {
  if (!SearchAllowed(InComment)) return nullptr;
  PAnsiChar start = SearchStart(PSt);
  if (!start) return nullptr;
  if (FindSt.empty()) {
    ReportEmptyToken();
    FMem = nullptr;
    return nullptr;
  }
  TScan scan(*this, start, InQuotes, InComment, InDirective);
  const AnsiChar first = scan.Key(FindSt[0]);
  PAnsiChar result = nullptr;
  for (Integer i = 1; i <= scan.Len;) {
    scan.SkipPairs(i);
    if (i > scan.Len) break;
    if (scan.Key(scan.At(i)) != first) {
      scan.StepAndAdvance(i);
    } else if (scan.InQuotes && scan.IsDoubledQuote(i)) {
      i += 2;
    } else if (scan.Matches(i, FindSt)) {
      FTokenIndex = i;
      result = scan.Position(i);
      if (FindSt == "\n") scan.LineFeed(i);
      break;
    } else {
      scan.Step(i);
      ++i;
    }
  }
  FMem = result;
  if (result) FCurrToken = FindSt;
  scan.Finish();
  return result;
}

PAnsiChar TIntlParser::FindToken(const std::vector<AnsiString>& Tokens, PAnsiChar PSt, bool InQuotes, bool InComment,
                                 bool InDirective, TEmptySetAction EmptySetAction) {
  if (!SearchAllowed(InComment)) return nullptr;
  if (Tokens.size() == 1) {
    PAnsiChar result = FindSingleToken(Tokens.front(), PSt, InQuotes, InComment, InDirective);
    FArrayIndex = result ? 0 : -1;
    return result;
  }
  // Skipping an identifier skips all of it.
  if (Tokens.empty() && EmptySetAction == esaSkipToken && !FCurrToken.empty() && Identifier.Contains(FCurrToken[0]))
    EmptySetAction = esaSkipID;
  FArrayIndex = -1;
  PAnsiChar start = SearchStart(PSt);
  if (!start) return nullptr;

  std::array<bool, 256> firsts{};
  for (const AnsiString& token : Tokens) {
    if (token.empty())
      ReportEmptyToken();
    else
      firsts[static_cast<unsigned char>(FCaseSens ? token[0] : UpCase(token[0]))] = true;
  }

  TScan scan(*this, start, InQuotes, InComment, InDirective);
  PAnsiChar result = nullptr;
  const AnsiString* matched = nullptr;
  for (Integer i = 1; i <= scan.Len && !result;) {
    scan.SkipPairs(i);
    if (i > scan.Len) break;
    const AnsiChar key = scan.Key(scan.At(i));
    if (firsts[static_cast<unsigned char>(key)]) {
      if (scan.InQuotes && scan.IsDoubledQuote(i)) {
        i += 2;
        continue;
      }
      for (std::size_t k = 0; k < Tokens.size() && !matched; ++k) {
        const AnsiString& token = Tokens[k];
        if (token.empty() || scan.Key(token[0]) != key || !scan.Matches(i, token)) continue;
        matched = &token;
        result = scan.Position(i);
        FTokenIndex = i;
        FArrayIndex = static_cast<Integer>(k);
        if (token == "\n") scan.LineFeed(i);
      }
    } else if (Tokens.empty()) {
      result = AcceptEmptySet(scan, i, EmptySetAction);
    }
    if (!result) scan.StepAndAdvance(i);
  }
  FMem = result;
  if (matched) FCurrToken = *matched;
  scan.Finish();
  return result;
}

PAnsiChar TIntlParser::AcceptEmptySet(TScan& Scan, Integer i, TEmptySetAction Action) {
  const AnsiChar c = Scan.At(i);
  switch (Action) {
    case esaNextToken:
      if (Blank.Contains(c)) return nullptr;
      FCurrToken = TokenAt(Scan.Position(i), Scan.Position(Scan.Len + 1));
      return Scan.Position(i);
    case esaSkipToken:
      if (!Identifier.Contains(c) && !Blank.Contains(c)) return nullptr;
      FCurrToken = AnsiString(1, c);
      return Scan.Position(i);
    case esaSkipID:
      if (Identifier.Contains(c)) return nullptr;
      FCurrToken = AnsiString(1, c);
      return Scan.Position(i);
    case esaNextChar:
      if (c == '\n') Scan.LineFeed(i);
      FCurrToken = i < Scan.Len ? AnsiString(1, Scan.At(i + 1)) : AnsiString();
      return Scan.Position(i + 1);
  }
  return nullptr;
}

AnsiString TIntlParser::TokenAt(PAnsiChar At, const AnsiChar* End) {
  // The skip runs as a search of its own, which leaves nothing behind.
  TState saved;
  CopyState(saved);
  PAnsiChar after = nullptr;
  {
    rtl::TScopeExit cleanUp([&] { SetState(saved); });
    // As the current token, the first character makes the skip take a whole
    // identifier.
    FCurrToken = AnsiString(1, *At);
    after = FindToken({}, At, false, false, false, esaSkipToken);
  }
  const AnsiChar* end = after ? after : End;
  return AnsiString(At, static_cast<std::size_t>(end - At));
}

PAnsiChar TIntlParser::NextToken(Integer NumToAdvance, bool InQuotes, bool InComment, bool InDirective) {
  if (!FMem || NumToAdvance < 1) return FMem;
  PAnsiChar result = nullptr;
  for (Integer n = 0; n < NumToAdvance; ++n) {
    if (FMem && !Blank.Contains(CharAt(FMem)) && !FCurrToken.empty()) {
      SkipToken(InQuotes, InComment, InDirective);
      InQuotes = FIsInQuotes;
      InComment = FIsInComment;
      InDirective = FIsInDirective;
    }
    result = FindToken({}, FMem, InQuotes, InComment, InDirective, esaNextToken);
  }
  return result;
}

PAnsiChar TIntlParser::SkipToken(bool InQuotes, bool InComment, bool InDirective) {
  if (!FMem || Blank.Contains(CharAt(FMem))) return FMem;
  return FindToken({}, FMem, InQuotes, InComment, InDirective, esaSkipToken);
}

PAnsiChar TIntlParser::SkipCurrToken() {
  if (!FMem) return nullptr;
  const Int64 left = MemEnd() - CheckInText(FMem);
  FMem += std::min(static_cast<Int64>(FCurrToken.size()), left);
  return FMem;
}

PAnsiChar TIntlParser::NextChar(bool InQuotes, bool InComment, bool InDirective) {
  if (!FMem) return nullptr;
  return FindToken({}, FMem, InQuotes, InComment, InDirective, esaNextChar);
}

AnsiString TIntlParser::NextString(bool InQuotes, bool InComment, bool InDirective) {
  if (!FMem) return {};
  const AnsiString quote = FIsCPP ? "\"" : "'";
  if (InQuotes) FindSingleToken(quote, FMem, InQuotes, InComment, InDirective);
  PAnsiChar opening = FindSingleToken(quote, FMem, InQuotes, InComment, InDirective);
  if (!opening) return {};
  // Doubled quotes inside are passed by the search's own rule.
  PAnsiChar closing = FindSingleToken(quote, opening + 1, true, false, false);
  if (!closing) return {};
  FBlockBegin = static_cast<Integer>(opening - MemStart());
  FBlockEnd = static_cast<Integer>(closing - MemStart());
  FMem = closing + 1;
  return AnsiString(opening, closing + 1);
}

AnsiString TIntlParser::NextComment(bool ExcludeMarkers, bool InQuotes, bool InComment, bool InDirective) {
  FBlockBegin = FBlockEnd = -1;
  if (!FMem) return {};
  if (InComment) throw Exception(sNotInComment);
  PAnsiChar opening = FindToken(FComments, FMem, InQuotes, InComment, InDirective, esaNextToken);
  if (!opening) return {};
  PAnsiChar closing = nullptr;
  const bool lineComment = FArrayIndex == 0;
  switch (FArrayIndex) {
    case 0:
      closing = FindSingleToken("\n", opening + 2, false, true, false);
      break;
    case 1:
      closing = FindSingleToken(FIsCPP ? "*/" : "*)", opening + 2, false, true, false);
      break;
    case 2:
      closing = FindSingleToken("}", opening + 1, false, true, false);
      break;
    default:
      break;
  }
  if (!closing) return {};
  // Every closing marker but the brace counts two characters.
  const Integer e = FCurrToken == "}" ? 0 : 1;
  const auto o1 = static_cast<Integer>(opening - MemStart());
  const auto o2 = static_cast<Integer>(closing - MemStart());
  if (ExcludeMarkers) {
    Integer count = o2 - o1 - 1 - e;
    // A line comment ends before its line end, carriage return included.
    if (lineComment && count > 0 && opening[e + 1 + count - 1] == '\r') --count;
    FBlockBegin = o1 + 2 + e;
    FBlockEnd = o2 + 1 - e;
    return AnsiString(opening + e + 1, static_cast<std::size_t>(count));
  }
  // A line comment is returned through its line feed.
  const Integer tail = lineComment ? 0 : e;
  FBlockBegin = o1 + 1;
  FBlockEnd = o2 + 1 + tail;
  return AnsiString(opening, static_cast<std::size_t>(o2 - o1 + 1 + tail));
}

bool TIntlParser::IsEOF() const {
  return !FMem || CharAt(FMem) == '\0';
}

TTokenType TIntlParser::TokenType() const {
  if (IsEOF()) return ttEOF;
  if (FCurrToken.empty()) return ttNone;
  return Identifier.Contains(FCurrToken[0]) ? ttIdentifier : ttNonIdentifier;
}

AnsiString TIntlParser::TokenLineString() const {
  if (!FPTokenLine) return {};
  const AnsiChar* line = CheckInText(FPTokenLine);
  const std::string_view rest(line, static_cast<std::size_t>(ScanLength(line)));
  std::string_view text = rest.substr(0, rest.find('\n'));
  // Lines end with a carriage return and a line feed.
  if (text.size() < rest.size() && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  return AnsiString(text);
}

}  // namespace uvobase
