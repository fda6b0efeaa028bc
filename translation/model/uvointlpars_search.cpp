// Searching the text for one token or the first of several, stepping from
// token to token, character, string literal or comment, and what the
// current token is. Every search reads the buffer in place from its start
// position, so walking a text token by token costs time in proportion to it;
// NextToken reads each token once, the skip that finds where a token ends
// being kept for the next step over it.
#include <algorithm>
#include <array>

#include "platform/rtl/scopeguard.h"
#include "translation/model/uvointlpars_scan.h"

namespace uvobase {

using namespace intlchars;

// Each search passes through here first. A search that starts outside a comment drops the
// remembered opening marker, while one that starts inside keeps it, because the scan needs it to
// recognise the matching end. When ShowError returns instead of throwing, the false answer makes
// the caller give up.
bool TIntlParser::SearchAllowed(bool InComment) {
  if (!InComment) FCurrComment.clear();
  if (FInitCalled) return true;
  ShowError(sInitParserNotCalled, std::make_exception_ptr(EInitNotCalled(sInitParserNotCalled)));
  return false;
}

// The current token is cleared before FMem is tested, so even a search that cannot start leaves
// none behind. PSt only chooses where to begin: with FMem null the answer is null whatever PSt is.
// An existing line start is kept, since the position may lie in the middle of a line.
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
  // Comparing one folded character first keeps the costlier whole-word and locale tests for real
  // candidates.
  const AnsiChar first = scan.Key(FindSt[0]);
  PAnsiChar result = nullptr;
  for (Integer i = 1; i <= scan.Len;) {
    scan.SkipPairs(i);
    if (i > scan.Len) break;
    if (scan.Key(scan.At(i)) != first) {
      scan.StepAndAdvance(i);
    } else if (scan.InQuotes && scan.IsDoubledQuote(i)) {
      // Both quotes are passed together, so the first is not taken for the end of the string. In
      // Pascal, looking for the quote in it''s' from inside the string passes positions 3 and 4
      // and matches at 6.
      i += 2;
    } else if (scan.Matches(i, FindSt)) {
      FTokenIndex = i;
      result = scan.Position(i);
      // A match leaves the loop without the character step, so a line feed that is itself the
      // token has to be counted here.
      if (FindSt == "\n") scan.LineFeed(i);
      break;
    } else {
      scan.Step(i);
      ++i;
    }
  }
  // A failed search leaves FMem null, and searches after it answer null until FMem is set again.
  // On success FCurrToken takes the spelling asked for, which can differ in case from the text
  // when FCaseSens is off.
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
  // SearchStart clears FCurrToken, so the choice between esaSkipToken and esaSkipID above has to
  // be made before it is called.
  FArrayIndex = -1;
  PAnsiChar start = SearchStart(PSt);
  if (!start) return nullptr;
  if (Tokens.empty()) {
    TScan scan(*this, start, InQuotes, InComment, InDirective);
    FMem = FindEmptySet(scan, EmptySetAction);
    scan.Finish();
    return FMem;
  }

  // One flag per byte value tells whether some token can begin with it, so most characters are
  // passed without walking the list. Empty tokens are reported and get no flag, but still keep
  // their place in the numbering of FArrayIndex.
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
      // The earliest position wins, and at one position the first token in the list, not the
      // longest. With the tokens / and // in that order, the text // gives index 0.
      for (std::size_t k = 0; k < Tokens.size() && !matched; ++k) {
        const AnsiString& token = Tokens[k];
        if (token.empty() || scan.Key(token[0]) != key || !scan.Matches(i, token)) continue;
        matched = &token;
        result = scan.Position(i);
        FTokenIndex = i;
        FArrayIndex = static_cast<Integer>(k);
        if (token == "\n") scan.LineFeed(i);
      }
    }
    // Only unmatched characters are stepped, so the stored flags describe the state just before
    // the match: finding an opening quote does not yet set FIsInQuotes.
    if (!result) scan.StepAndAdvance(i);
  }
  FMem = result;
  if (matched) FCurrToken = *matched;
  scan.Finish();
  return result;
}

namespace {

// Where the empty-set actions accept, and where the token that begins at a
// character ends.
bool StartsToken(AnsiChar c) {
  return !Blank.Contains(c);
}
// Keeps punctuation together: := before x is one token ending at x. Literals that the scan steps
// over whole belong to the run too, so in Pascal, with FSearchInQuotes off, 'a b'+c yields the
// token 'a b'+ despite the blank inside.
bool EndsRun(AnsiChar c) {
  return Identifier.Contains(c) || Blank.Contains(c);
}
bool EndsIdentifier(AnsiChar c) {
  return !Identifier.Contains(c);
}
bool AnyChar(AnsiChar) {
  return true;
}

}  // namespace

// The scan begins at position 1, so esaNextToken accepts the current character if it is not blank.
// To move on from a token, the caller has to skip it first.
PAnsiChar TIntlParser::FindEmptySet(TScan& Scan, TEmptySetAction Action) {
  const auto stopAt = [&Scan](auto Stops) { return Scan.ScanTo(1, Stops); };
  Integer i = Scan.Len + 1;
  switch (Action) {
    case esaNextToken:
      i = stopAt(StartsToken);
      if (i <= Scan.Len) TokenAt(Scan.Position(i));
      break;
    case esaSkipToken:
      i = stopAt(EndsRun);
      break;
    case esaSkipID:
      i = stopAt(EndsIdentifier);
      break;
    case esaNextChar:
      i = stopAt(AnyChar);
      if (i > Scan.Len) return nullptr;
      // The position moves past this character, so a line feed here must be counted now. From the
      // last character the answer is the position just after the text, not null, and the current
      // token is empty.
      if (Scan.At(i) == '\n') Scan.LineFeed(i);
      FCurrToken = i < Scan.Len ? AnsiString(1, Scan.At(i + 1)) : AnsiString();
      return Scan.Position(i + 1);
  }
  if (i > Scan.Len) return nullptr;
  // After a skip, the current token is just the character the skip stopped on. The next
  // esaNextToken search replaces it with the full token.
  if (Action != esaNextToken) FCurrToken.assign(1, Scan.At(i));
  return Scan.Position(i);
}

// Holds the parser state that the outcome of a token skip depends on, for comparison by
// SkipRememberedToken. A new switch that the scan reads while skipping must be added here, or an
// outdated skip could be reused. FCaseSens and FWholeWords are absent because ScanTo never calls
// Key or Matches.
TIntlParser::TTokenScanInputs TIntlParser::TokenScanInputs(PAnsiChar At, Integer Len) const {
  return {.Start = At,
          .Len = Len,
          .LeadBytes = FLeadBytes,
          .LineNum = FTokenLineNum,
          .LineStart = FPTokenLine,
          .QuoteChar = QuoteCharType,
          .InitCalled = FInitCalled,
          .IsSourceCode = FIsSourceCode,
          .IsCPP = FIsCPP,
          .IsPascal = FIsPascal,
          .SearchInDirectives = FSearchInDirectives,
          .SearchInComments = FSearchInComments,
          .SearchInQuotes = FSearchInQuotes,
          .SkipEscSequences = FSkipEscSequences,
          .SkipFormatSequences = FSkipFormatSequences};
}

void TIntlParser::TokenAt(PAnsiChar At) {
  // The skip over the token runs as a search of its own from outside
  // literals and comments that leaves the position, line count and flags
  // as they are; the comment it ends in stays.
  TScanTrail trail{FTokenLineNum, FPTokenLine ? FPTokenLine : At, QuoteCharType};
  TScan scan(*this, At, false, false, false, trail);
  // Taken before the skip runs, because it must describe the state a later skip would start from.
  const TTokenScanInputs inputs = TokenScanInputs(At, scan.Len);
  FCurrComment.clear();
  Integer end = 0;
  {
    // As after restoring a state, source mode is whether a language is on,
    // however the skip ends.
    rtl::TScopeExit restored([this] { FIsSourceCode = FIsCPP || FIsPascal; });
    end = Identifier.Contains(*At) ? scan.ScanTo(1, EndsIdentifier) : scan.ScanTo(1, EndsRun);
  }
  FCurrToken.assign(At, scan.Position(end));
  // A skip that reported an unterminated string is not kept: skipping the
  // token again reports it again.
  if (scan.Reported) return;
  TTokenSkip& skip = FTokenSkip;
  skip.Inputs = inputs;
  // The pair test at the stopping character also looks at the one after it, so both are kept. For
  // abc = 1 the end is 4 and the five characters through the equals sign are stored; at the end of
  // the text the length is capped at Len.
  skip.Read.assign(At, static_cast<std::size_t>(std::min(end + 1, scan.Len)));
  skip.End = end <= scan.Len ? scan.Position(end) : nullptr;
  skip.Trail = trail;
  skip.Comment = FCurrComment;
  skip.InQuotes = scan.InQuotes;
  skip.InComment = scan.InComment;
  skip.InDirective = scan.InDirective;
}

// Replays the skip TokenAt recorded, leaving the parser as a fresh skip would. It answers false
// without changing anything when the record does not apply, and the caller then does the real
// skip.
bool TIntlParser::SkipRememberedToken(bool InQuotes, bool InComment, bool InDirective) {
  const TTokenSkip& skip = FTokenSkip;
  // TokenAt scanned from outside literals, comments and directives, so its result holds only for
  // that starting state.
  if (InQuotes || InComment || InDirective || !FMem || skip.Inputs.Start != FMem) return false;
  // The skip takes an identifier whole when the current token is one.
  if (FCurrToken.empty() || Identifier.Contains(FCurrToken[0]) != Identifier.Contains(*FMem)) return false;
  // The inputs go first: equal lengths guarantee that the stored number of characters can be read
  // at FMem. Comparing the characters then catches text changed in place at the same address.
  if (!(TokenScanInputs(FMem, ScanLength(FMem)) == skip.Inputs) ||
      std::string_view(FMem, skip.Read.size()) != skip.Read)
    return false;
  FCurrComment = skip.Comment;
  FArrayIndex = -1;
  FTokenIndex = 0;
  FTokenLineNum = skip.Trail.LineNum;
  FPTokenLine = skip.Trail.LineStart;
  QuoteCharType = skip.Trail.QuoteChar;
  FIsInQuotes = skip.InQuotes;
  FIsInComment = skip.InComment;
  FIsInDirective = skip.InDirective;
  FMem = skip.End;
  if (FMem)
    FCurrToken.assign(1, *FMem);
  else
    FCurrToken.clear();
  return true;
}

PAnsiChar TIntlParser::NextToken(Integer NumToAdvance, bool InQuotes, bool InComment, bool InDirective) {
  if (!FMem || NumToAdvance < 1) return FMem;
  PAnsiChar result = nullptr;
  for (Integer n = 0; n < NumToAdvance; ++n) {
    // With no current token there is nothing to leave, so the first call on a b finds a, and the
    // next skips it and finds b.
    if (FMem && !Blank.Contains(CharAt(FMem)) && !FCurrToken.empty()) {
      if (!SkipRememberedToken(InQuotes, InComment, InDirective)) SkipToken(InQuotes, InComment, InDirective);
      // The skip may end inside a literal, comment or directive when the switches enter them, so
      // the search that follows must continue with those flags.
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

// Moves by the length of FCurrToken without scanning, so line count and flags stay as they are.
// The step is capped at the end of the text.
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

// A failed search counts as the end too, since it leaves FMem null.
bool TIntlParser::IsEOF() const {
  return !FMem || CharAt(FMem) == '\0';
}

TTokenType TIntlParser::TokenType() const {
  if (IsEOF()) return ttEOF;
  if (FCurrToken.empty()) return ttNone;
  return Identifier.Contains(FCurrToken[0]) ? ttIdentifier : ttNonIdentifier;
}

AnsiString TIntlParser::TokenLineString() const {
  return LineStringAt(FPTokenLine);
}

AnsiString TIntlParser::LineStringAt(const AnsiChar* LineStart) const {
  if (!LineStart) return {};
  const AnsiChar* line = CheckInText(LineStart);
  const std::string_view rest(line, static_cast<std::size_t>(ScanLength(line)));
  // Without a line feed, find answers npos and substr takes the rest of the text, so the last line
  // comes back whole.
  std::string_view text = rest.substr(0, rest.find('\n'));
  // Lines end with a carriage return and a line feed.
  if (text.size() < rest.size() && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  return AnsiString(text);
}

}  // namespace uvobase
