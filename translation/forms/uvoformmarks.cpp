/*
 * Splits the marks and item path of a form value into parts: MarkTokens cuts a mark into the
 * tokens LevelsOpened counts, and PathLevels cuts a path at its brackets.
 */
#include "translation/forms/uvoformmarks.h"

#include <algorithm>

namespace mfm160 {

namespace {

String WithoutLeadingDot(StringView S) {
  return String(S.starts_with(u'.') ? S.substr(1) : S);
}

}  // namespace

std::vector<String> MarkTokens(StringView Mark) {
  std::vector<String> Tokens;
  for (std::size_t i = 0; i < Mark.size();) {
    std::size_t Length = 1;
    for (const StringView Word : {StringView(u"item"), StringView(u"end")})
      if (Mark.substr(i).starts_with(Word)) Length = Word.size();
    Tokens.emplace_back(Mark.substr(i, Length));
    i += Length;
  }
  return Tokens;
}

Integer LevelsOpened(const std::vector<String>& Tokens) {
  return static_cast<Integer>(
      std::count_if(Tokens.begin(), Tokens.end(), [](const String& T) { return T == u"(" || T == u"item"; }));
}

// "Cols[1].Lines[0].Text" gives the levels ("Cols[", "Cols", 1) and ("Cols[1].Lines[", "Lines", 0)
// and the tail "Text". An index that is not a number counts as 0.
TPathLevels PathLevels(StringView P) {
  TPathLevels Result;
  std::size_t At = 0;
  for (std::size_t Open = P.find(u'['); Open != StringView::npos; Open = P.find(u'[', At)) {
    const std::size_t Close = P.find(u']', Open);
    // An unclosed bracket ends the levels and stays in the tail.
    if (Close == StringView::npos) break;
    Result.Levels.push_back({String(P.substr(0, Open + 1)), WithoutLeadingDot(P.substr(At, Open - At)),
                             StrToIntDef(String(P.substr(Open + 1, Close - Open - 1)), 0)});
    At = Close + 1;
  }
  Result.Tail = WithoutLeadingDot(P.substr(At));
  return Result;
}

}  // namespace mfm160
