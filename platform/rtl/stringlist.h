// Lists of strings with an object per string: the abstract TStrings, its
// text forms (lines, delimited text, name=value pairs), the general-purpose
// TStringList with sorting and duplicate rules, and ExtractStrings.
#pragma once

#include <functional>

#include "platform/rtl/classes.h"
#include "platform/rtl/stringlist_core.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

// The UTF-16 kind of string list: lines end with LineBreak, characters are
// single code units, and strings compare with AnsiCompareStr/AnsiCompareText.
struct TStringTraits {
  using StringType = String;
  using CharType = Char;
  using ViewType = StringView;
  static constexpr bool kTextUsesLineBreak = true;
  static std::size_t NextChar(StringView, std::size_t i) { return i + 1; }
  static bool IsBlank(Char c) { return c <= u' '; }
  static String Quoted(StringView s, Char quote);
  static String ExtractQuoted(StringView s, std::size_t& pos, Char quote);
  // Inline: sorting calls it for every comparison.
  static Integer Compare(const String& s1, const String& s2, bool caseSensitive) {
    return caseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
  }
};

class TStrings;
extern template class TStringsCore<TStringTraits, TStrings>;

// Comparisons are AnsiCompareText here.
class TStrings : public TStringsCore<TStringTraits, TStrings> {
 protected:
  TStrings() = default;
};

class TStringList;
// Compares the strings at Index1 and Index2 of List: < 0, 0 or > 0.
using TStringListSortCompare = std::function<Integer(TStringList& List, Integer Index1, Integer Index2)>;
extern template class TStringListCore<TStringList, TStrings>;

// CompareStrings is AnsiCompareStr when CaseSensitive, else AnsiCompareText.
// Within updates, OnChanging fires when the first begins and OnChange when
// the last ends, once around the whole batch.
class TStringList : public TStringListCore<TStringList, TStrings> {
 public:
  // With AOwnsObjects the list frees an entry's object when the entry is
  // deleted or cleared and when the list is destroyed.
  explicit TStringList(bool AOwnsObjects = false) : TStringListCore(AOwnsObjects) {}

  using TStringListCore::OwnsObjects;
  using TStringListCore::SetOwnsObjects;
};

// Splits Content into Strings (added in one update) and answers how many
// items were found. Characters of WhiteSpace, CR and LF before an item are
// skipped; an item ends at a character of Separators, CR, LF, NUL or the end
// of Content. A ' or " opens a quoted part that the same quote closes;
// separators inside it do not end the item, and the quotes stay in the item.
// Empty items are not added. Nothing happens when Content is empty or
// Strings is null.
Integer ExtractStrings(StringView Separators, StringView WhiteSpace, StringView Content, TStrings* Strings);

}  // namespace rtl
