// The checks of a translation against its source text, and of comments.
#include "platform/pantil/dialogs.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_validation.h"
#include "translation/model/uvocommon_format.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointoptionprop.h"

namespace uvobase {

using namespace pantil;

namespace {

constexpr auto kNotFound = StringView::npos;

bool NumberKept(Integer Kind, const String& Xlat, TFont* XlatFont) {
  if (NumericTypeOf(Xlat, XlatFont) == Kind) return true;
  ShowError(Format(SNumericTypeMismatch, {*NumericKindNames[Kind - 1], Xlat}));
  return false;
}

// Specifiers may be reordered, but none lost, added or changed; the user
// may let a mismatch pass.
bool FormatSpecifiersKept(const String& Orig, const String& Xlat, TFont* OrigFont, TFont* XlatFont) {
  String origList = AnsiLowerCase(ExtractFormatSpecifier(Orig, OrigFont, false));
  String xlatList = AnsiLowerCase(ExtractFormatSpecifier(Xlat, XlatFont, false));
  const String report = u"- " + SOrigString + origList + u"\r\n- " + SCurrString + xlatList + u"\r\n";
  for (auto end = origList.find(u']'); end != kNotFound; end = origList.find(u']')) {
    const auto found = xlatList.find(StringView(origList).substr(0, end + 1));
    if (found == kNotFound) break;
    xlatList.erase(found, end + 1);
    origList.erase(0, end + 1);
  }
  if (origList.empty() && xlatList.empty()) return true;
  return MessageDlg(Format(SValidateFormatSpecifierError, {report}), mtWarning, mbYesNo, 0) == mrYes;
}

// The last character is the closing quote of the literal, so a backslash
// must be followed by an escape character before it.
bool EscapesValid(const String& Xlat) {
  for (std::size_t i = 0; i + 1 < Xlat.size(); ++i) {
    if (Xlat[i] != u'\\') continue;
    if (i + 2 < Xlat.size() && ValidEscapeChars.find(Xlat[i + 1]) != kNotFound) {
      ++i;
      continue;
    }
    ShowError(SValidateEscapeSequencesError);
    return false;
  }
  return true;
}

// The blanks (characters up to the space) at the start of a text, and those
// at its end after them, so that a text of blanks only is not counted twice.
struct TBlankRuns {
  std::size_t Leading = 0;
  std::size_t Trailing = 0;
};

TBlankRuns BlankRuns(StringView S) {
  TBlankRuns runs;
  while (runs.Leading < S.size() && S[runs.Leading] <= u' ') ++runs.Leading;
  while (runs.Leading + runs.Trailing < S.size() && S[S.size() - 1 - runs.Trailing] <= u' ') ++runs.Trailing;
  return runs;
}

enum class TBlankChoice { Keep, TakeSource, Cancel };

TBlankChoice AskBlanks(std::size_t OrigCount, std::size_t XlatCount, const String& Question) {
  if (OrigCount == XlatCount) return TBlankChoice::Keep;
  switch (MessageDlg(Question, mtConfirmation, mbYesNoCancel, 0)) {
    case mrYes:
      return TBlankChoice::TakeSource;
    case mrCancel:
      return TBlankChoice::Cancel;
    default:
      return TBlankChoice::Keep;
  }
}

// Blanks inside the quotes usually matter to the program (alignment,
// separators), so the user decides whose blanks the translation keeps.
bool BlanksInQuotesAligned(const String& Orig, String& Xlat, Char Quote) {
  if (!HasOpenAndCloseChars(Orig, Quote, Quote, nullptr) || !HasOpenAndCloseChars(Xlat, Quote, Quote, nullptr))
    return true;
  const StringView origInner = StringView(Orig).substr(1, Orig.size() - 2);
  const TBlankRuns origRuns = BlankRuns(origInner);
  String inner = Xlat.substr(1, Xlat.size() - 2);

  const TBlankChoice leading = AskBlanks(origRuns.Leading, BlankRuns(inner).Leading, SValidateLeadingSpacesError);
  if (leading == TBlankChoice::Cancel) return false;
  if (leading == TBlankChoice::TakeSource)
    inner = String(origInner.substr(0, origRuns.Leading)) + inner.substr(BlankRuns(inner).Leading);
  Xlat = Quote + inner + Quote;

  const std::size_t trailing = BlankRuns(inner).Trailing;
  const TBlankChoice choice = AskBlanks(origRuns.Trailing, trailing, SValidateTrailingSpacesError);
  if (choice == TBlankChoice::Cancel) return false;
  if (choice == TBlankChoice::TakeSource)
    inner = inner.substr(0, inner.size() - trailing) + String(origInner.substr(origInner.size() - origRuns.Trailing));
  Xlat = Quote + inner + Quote;
  return true;
}

bool AutomaticQuoteStrings() {
  return UVOINTOptionProps && UVOINTOptionProps->AutomaticQuoteStrings->Value();
}

// Only a source that is a valid literal makes the translation one.
bool QuotesKept(const String& Orig, String& Xlat, TFont* OrigFont, TFont* XlatFont, bool CheckEscapes, Char Quote) {
  if (!IsValidString(Orig, Quote, OrigFont, CheckEscapes, false).empty()) return true;
  if (Xlat.empty()) {
    Xlat = String(2, Quote);
    return true;
  }
  const String error = IsValidString(Xlat, Quote, XlatFont, CheckEscapes, AutomaticQuoteStrings());
  if (!error.empty()) {
    ShowError(error);
    return false;
  }
  Xlat = NewString;
  return true;
}

std::size_t Occurrences(StringView S, StringView Sub) {
  std::size_t count = 0;
  for (auto at = S.find(Sub); at != kNotFound; at = S.find(Sub, at + Sub.size())) ++count;
  return count;
}

// Whether Text, which begins with an opening marker of OpenLength
// characters, is closed like Source: when Source ends with Close after its
// opening marker, Text must too, and may hold no more Close markers before
// its end than Source does (so a source with inner closing markers can be
// translated in its own shape, but a translation cannot close early).
bool ClosedLikeSource(StringView Source, StringView Text, StringView Close, std::size_t OpenLength) {
  const auto body = [&](StringView S) { return S.substr(OpenLength, S.size() - OpenLength - Close.size()); };
  const auto closed = [&](StringView S) { return S.size() >= OpenLength + Close.size() && S.ends_with(Close); };
  if (!closed(Source)) return true;
  return closed(Text) && Occurrences(body(Text), Close) <= Occurrences(body(Source), Close);
}

// The brackets that enclose the source enclose the translation too: missing
// ones are added, misplaced ones refused.
bool BracketsKept(const String& Orig, String& Xlat) {
  const String orig = Trim(Orig);
  String xlat = Trim(Xlat);
  for (const TBracketPair& pair : BracketPairs) {
    if (!HasOpenAndCloseChars(orig, pair.Open, pair.Close, nullptr)) continue;
    if (xlat.find(pair.Open) == kNotFound) xlat.insert(xlat.begin(), pair.Open);
    if (xlat.find(pair.Close) == kNotFound) xlat.push_back(pair.Close);
    const StringView close(&pair.Close, 1);
    Char misplaced = 0;
    if (xlat.front() != pair.Open)
      misplaced = pair.Open;
    else if (!ClosedLikeSource(orig, xlat, close, 1))
      misplaced = pair.Close;
    if (misplaced != 0) {
      ShowError(Format(SValidateCharPos, {String(1, misplaced)}));
      return false;
    }
  }
  Xlat = xlat;
  return true;
}

}  // namespace

bool ValidateEntry(TObject*, const String& Orig, String& Xlat, TFont* OrigFont, TFont* XlatFont, bool CheckFormat,
                   bool CheckEscapes, Char Quote) {
  if (const Integer kind = NumericTypeOf(Orig, OrigFont); kind != 0) return NumberKept(kind, Xlat, XlatFont);
  if (CheckFormat && !FormatSpecifiersKept(Orig, Xlat, OrigFont, XlatFont)) return false;
  if (CheckEscapes && !EscapesValid(Xlat)) return false;
  if (!BlanksInQuotesAligned(Orig, Xlat, Quote)) return false;
  if (Quote != 0 && !QuotesKept(Orig, Xlat, OrigFont, XlatFont, CheckEscapes, Quote)) return false;
  return BracketsKept(Orig, Xlat);
}

bool ValidateComment(const String& Orig, String& Xlat) {
  const String orig = Trim(Orig);
  for (const TCommentMarkers& markers : CommentMarkerPairs) {
    if (!orig.starts_with(markers.Open)) continue;
    Xlat = Trim(Xlat);
    if (!Xlat.starts_with(markers.Open)) {
      ShowError(SInvalidOpeningChars);
      return false;
    }
    if (!markers.Close.empty() && !ClosedLikeSource(orig, Xlat, markers.Close, markers.Open.size())) {
      ShowError(SInvalidClosingChars);
      return false;
    }
    return true;
  }
  // Nothing to keep: a source without comment markers imposes nothing.
  return true;
}

}  // namespace uvobase
