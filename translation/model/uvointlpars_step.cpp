// Steps that walk the text with the pointer itself rather than through the
// character step: to the next line or character, and the two token steppers
// that skip C-style or Object Pascal comments.
#include <array>
#include <cstring>

#include "translation/model/uvointlpars_scan.h"

namespace uvobase {

using namespace intlchars;

struct TIntlParser::TStepperSyntax {
  struct TComment {
    std::string_view Open;
    // The end markers, looked for in this order.
    std::array<std::string_view, 3> Ends;
    std::size_t EndCount;
  };
  // Strings run to a double quote, passing "", \\ and \"; else to an
  // apostrophe, passing ''.
  bool CStyle;
  std::array<TComment, 3> Comments;
  std::size_t CommentCount;

  // The comment whose opening marker the token [Token, TokenEnd) begins with.
  const TComment* CommentAt(const AnsiChar* Token, const AnsiChar* TokenEnd) const {
    const std::string_view text(Token, static_cast<std::size_t>(TokenEnd - Token));
    for (std::size_t k = 0; k < CommentCount; ++k)
      if (text.starts_with(Comments[k].Open)) return &Comments[k];
    return nullptr;
  }
};

PAnsiChar TIntlParser::NextLine(bool, bool, bool) {
  FBlockBegin = FBlockEnd = -1;
  if (!FMem) return nullptr;
  PAnsiChar p = CheckInText(FMem);
  const AnsiChar* stop = p + ScanLength(p);
  const auto* lineFeed = static_cast<const AnsiChar*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
  p = lineFeed ? const_cast<PAnsiChar>(lineFeed) + 1 : const_cast<PAnsiChar>(stop);
  if (p >= stop) p = nullptr;
  FMem = FPTokenLine = p;
  if (p) {
    ++FTokenLineNum;
    FCurrToken = AnsiString(1, *p);
  } else {
    FCurrToken.clear();
  }
  return FMem;
}

template <typename Found>
PAnsiChar TIntlParser::FindCharWhere(Found IsFound) {
  FBlockBegin = FBlockEnd = -1;
  if (!FMem) return nullptr;
  PAnsiChar p = CheckInText(FMem);
  const AnsiChar* stop = p + ScanLength(p);
  for (; p < stop && !IsFound(*p); ++p) {
    if (*p != '\n') continue;
    FPTokenLine = p + 1;
    ++FTokenLineNum;
  }
  if (p >= stop) p = nullptr;
  FMem = p;
  FCurrToken = p ? AnsiString(1, *p) : AnsiString();
  return FMem;
}

PAnsiChar TIntlParser::QuickFindCh(AnsiChar Ch) {
  return FindCharWhere([Ch](AnsiChar c) { return c == Ch; });
}

PAnsiChar TIntlParser::FindChar(const TCharSet& Ch, bool, bool, bool) {
  return FindCharWhere([&Ch](AnsiChar c) { return Ch.Contains(c); });
}

PAnsiChar TIntlParser::NextToken_SkippingComments(Integer NumToAdvance) {
  static constexpr TStepperSyntax kC{true, {{{"/*", {"*/"}, 1}, {"//", {"*/", "\r", "\n"}, 3}}}, 2};
  return StepSkippingComments(NumToAdvance, kC);
}

PAnsiChar TIntlParser::NextToken_SkippingPASComments(Integer NumToAdvance) {
  static constexpr TStepperSyntax kPascal{false, {{{"(*", {"*)"}, 1}, {"//", {"\r", "\n"}, 2}, {"{", {"}"}, 1}}}, 3};
  return StepSkippingComments(NumToAdvance, kPascal);
}

PAnsiChar TIntlParser::StepSkippingComments(Integer NumToAdvance, const TStepperSyntax& Syntax) {
  for (Integer n = 0; n < NumToAdvance; ++n) {
    if (!FPTokenLine)
      FPTokenLine = FMem;
    else if (CharAt(FPTokenLine) == '\n')
      ++FPTokenLine;
    FCurrToken.clear();
    if (IsEOF() || !StepOverToken(Syntax)) break;
  }
  return FMem;
}

void TIntlParser::PassChar(PAnsiChar& P) {
  const bool lineFeed = *P == '\n';
  ++P;
  if (!lineFeed) return;
  ++FTokenLineNum;
  FPTokenLine = P;
}

bool TIntlParser::StepOverToken(const TStepperSyntax& Syntax) {
  PAnsiChar p = CheckInText(FMem);
  // Comments are skipped with the character step's marker skip, read from
  // the current position.
  TScan scan(*this, p, false, false, false);
  const AnsiChar* stop = p + scan.Len;
  const AnsiChar quote = FIsPascal ? '\'' : '"';
  for (;;) {
    while (p < stop && Blank.Contains(*p)) PassChar(p);
    if (p >= stop) break;
    PAnsiChar end = p;
    if (Identifier.Contains(*p)) {
      while (end < stop && Identifier.Contains(*end)) ++end;
    } else if (*p == quote) {
      end = StringEnd(p, stop, Syntax.CStyle);
    } else {
      // A quote ends the run too, so that every string literal is read
      // whole from its opening quote.
      do {
        end += FLeadBytes.Contains(*end) && end + 1 < stop ? 2 : 1;
      } while (end < stop && !Blank.Contains(*end) && !Identifier.Contains(*end) && *end != quote);
    }
    const TStepperSyntax::TComment* comment = Syntax.CommentAt(p, end);
    if (!comment) {
      FCurrToken.assign(p, end);
      p = end;
      break;
    }
    // From the marker's last character on.
    Integer i = static_cast<Integer>(p - scan.Base + comment->Open.size());
    if (scan.MarkerSkip(i, std::span(comment->Ends.data(), comment->EndCount)) < 0) {
      FMem = const_cast<PAnsiChar>(stop);
      return false;
    }
    p = scan.Position(i);
    PassChar(p);
  }
  FMem = p;
  return true;
}

PAnsiChar TIntlParser::StringEnd(PAnsiChar P, const AnsiChar* Stop, bool CStyle) {
  const AnsiChar closing = CStyle ? '"' : '\'';
  for (++P; P < Stop; ++P) {
    const AnsiChar c = *P;
    const AnsiChar next = P + 1 < Stop ? P[1] : '\0';
    if (c == '\n') {
      ReportUnterminatedString(false, FTokenLineNum, FPTokenLine);
      return P;
    }
    if ((FLeadBytes.Contains(c) && P + 1 < Stop) || (c == closing && next == closing) ||
        (CStyle && c == '\\' && (next == '\\' || next == '"'))) {
      ++P;
      continue;
    }
    if (c == closing) return P + 1;
  }
  return P;
}

}  // namespace uvobase
