// Text routines with the run-time library's 1-based positions; plain
// code-unit operations, no locale.
#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace rtl {

String HexDisplayPrefix = u"$";

namespace {

bool IsBlank(Char c) {
  return c <= u' ';
}

Char AsciiUpper(Char c) {
  return (c >= u'a' && c <= u'z') ? static_cast<Char>(c - u'a' + u'A') : c;
}
Char AsciiLower(Char c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<Char>(c - u'A' + u'a') : c;
}

Integer Sign(Int64 v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Compares the mapped code units up to the first difference; when one text begins the other, the
// shorter sorts first. The result is always -1, 0 or 1.
Integer CompareOrdinal(StringView s1, StringView s2, Char (*map)(Char)) {
  const std::size_t n = std::min(s1.size(), s2.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Char a = map(s1[i]);
    const Char b = map(s2[i]);
    if (a != b) return Sign(static_cast<Int64>(a) - b);
  }
  return Sign(static_cast<Int64>(s1.size()) - static_cast<Int64>(s2.size()));
}

Char Same(Char c) {
  return c;
}

}  // namespace

Integer Pos(StringView SubStr, StringView S) {
  return Pos(SubStr, S, 1);
}

Integer Pos(StringView SubStr, StringView S, Integer Offset) {
  // find would report an empty SubStr as found, so that case is answered here with 0, like an
  // Offset outside S.
  if (SubStr.empty() || Offset < 1 || static_cast<std::size_t>(Offset) > S.size()) return 0;
  const std::size_t found = S.find(SubStr, static_cast<std::size_t>(Offset) - 1);
  return found == StringView::npos ? 0 : static_cast<Integer>(found + 1);
}

String Copy(StringView S, Integer Index, Integer Count) {
  // An Index below 1 counts as 1 without shortening Count, and Count is cut at the end: for
  // "abcd", Copy from -2 with 2 gives "ab", from 3 with 100 gives "cd".
  const Int64 from = std::max<Int64>(Index, 1) - 1;
  const Int64 size = static_cast<Int64>(S.size());
  if (Count <= 0 || from >= size) return {};
  return String(
      S.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(std::min<Int64>(Count, size - from))));
}

void Delete(String& S, Integer Index, Integer Count) {
  // Unlike in Copy, an Index below 1 changes nothing. The check also keeps erase from throwing; a
  // Count past the end is cut by erase itself.
  if (Index < 1 || static_cast<std::size_t>(Index) > S.size() || Count <= 0) return;
  S.erase(static_cast<std::size_t>(Index) - 1, static_cast<std::size_t>(Count));
}

void Insert(StringView Source, String& S, Integer Index) {
  // Index is brought into range instead of refused: 0 inserts in front, anything beyond the end
  // appends.
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max<Integer>(Index, 1)) - 1, S.size());
  S.insert(at, Source);
}

String TrimLeft(StringView S) {
  const auto first = std::find_if_not(S.begin(), S.end(), IsBlank);
  return String(first, S.end());
}

String TrimRight(StringView S) {
  // base() of the reverse iterator points just past the last character kept; for a wholly blank S
  // it is begin(), which gives an empty text.
  const auto last = std::find_if_not(S.rbegin(), S.rend(), IsBlank);
  return String(S.begin(), last.base());
}

String Trim(StringView S) {
  return TrimLeft(TrimRight(S));
}

String StringOfChar(Char Ch, Integer Count) {
  return String(static_cast<std::size_t>(std::max<Integer>(Count, 0)), Ch);
}

String QuotedStr(StringView S) {
  return AnsiQuotedStr(S, u'\'');
}

String AnsiQuotedStr(StringView S, Char Quote) {
  String out;
  out.reserve(S.size() + 2);
  out.push_back(Quote);
  for (Char c : S) {
    out.push_back(c);
    if (c == Quote) out.push_back(Quote);
  }
  out.push_back(Quote);
  return out;
}

String AnsiExtractQuotedStr(StringView s, std::size_t& pos, Char Quote) {
  if (pos >= s.size() || s[pos] != Quote) return {};
  String out;
  std::size_t i = pos + 1;
  while (i < s.size()) {
    if (s[i] == Quote) {
      // A doubled quote has to be looked for before the quote is taken as closing: from 'a''b',c
      // this reads a'b and leaves pos at 6, on the comma.
      if (i + 1 < s.size() && s[i + 1] == Quote) {
        out.push_back(Quote);
        i += 2;
        continue;
      }
      ++i;  // the closing quote
      break;
    }
    out.push_back(s[i++]);
  }
  pos = i;
  return out;
}

String AnsiDequotedStr(StringView S, Char Quote) {
  std::size_t pos = 0;
  String result = AnsiExtractQuotedStr(S, pos, Quote);
  // An empty or unterminated extraction is kept as the original text unless
  // S is visibly quoted at both ends ("''" dequotes to "").
  const bool quotedBothEnds = !S.empty() && S.front() == Quote && S.back() == Quote;
  // With an apostrophe as Quote, 'abc runs to the end unclosed and comes back whole, while 'a'b
  // stops at position 3 and gives a.
  if ((result.empty() || pos == S.size()) && !S.empty() && !quotedBothEnds) return String(S);
  return result;
}

Integer LastDelimiter(StringView Delimiters, StringView S) {
  const std::size_t found = S.find_last_of(Delimiters);
  return found == StringView::npos ? 0 : static_cast<Integer>(found + 1);
}

bool IsDelimiter(StringView Delimiters, StringView S, Integer Index) {
  if (Index < 1 || static_cast<std::size_t>(Index) > S.size()) return false;
  return Delimiters.find(S[static_cast<std::size_t>(Index) - 1]) != StringView::npos;
}

String AdjustLineBreaks(StringView S) {
  String out;
  out.reserve(S.size());
  for (std::size_t i = 0; i < S.size();) {
    // The text between line breaks is copied as a whole.
    std::size_t end = i;
    while (end < S.size() && S[end] != u'\r' && S[end] != u'\n') ++end;
    out.append(S.substr(i, end - i));
    if (end == S.size()) break;
    out += u"\r\n";
    // CR LF is skipped as one break, a lone CR or LF as its own, so LF CR turns into two breaks.
    i = end + (S[end] == u'\r' && end + 1 < S.size() && S[end + 1] == u'\n' ? 2 : 1);
  }
  return out;
}

String UpperCase(StringView S) {
  String out(S);
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

String LowerCase(StringView S) {
  String out(S);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

bool SameText(StringView S1, StringView S2) {
  return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

Integer CompareStr(StringView S1, StringView S2) {
  return CompareOrdinal(S1, S2, Same);
}

Integer CompareText(StringView S1, StringView S2) {
  // Folding to upper case decides where the signs between the two alphabets sort: "_" (95) comes
  // after "B" (66), though it is below "b" (98).
  return CompareOrdinal(S1, S2, AsciiUpper);
}

}  // namespace rtl
