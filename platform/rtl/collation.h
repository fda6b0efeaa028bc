// Locale-aware comparison through ICU collators: the one place that opens
// them, under the run-time library's Ansi comparisons, the Windows API's
// CompareString and the sorted indexes that compare sort keys.
//
// The comparison is a consistent total order. Without flags it tells case
// apart (tertiary strength: "a" < "A" < "b"), and texts the collator finds
// equal but that differ ("a" and "a" with an ignorable character between)
// are ordered by UTF-16 code unit, so only identical texts are equal. With
// cfIgnoreCase (secondary strength) such ties are ordered by code unit of the
// case-folded texts, so texts are equal exactly when they differ in letter
// case alone. cfIgnoreNonSpace compares base letters only (primary strength,
// with a case level unless cfIgnoreCase is also given) and cfIgnoreSymbols
// ignores blanks, punctuation and symbols (ICU's shifted variable characters
// up to currency symbols); under either flag, texts the collator finds equal
// are equal. Without cfStringSort the hyphen and the apostrophe count only to
// break ties, so "co-op" sorts next to "coop" (word sort); with it they sort
// as symbols before letters and digits.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/system.h"

struct UCollator;

namespace rtl {

enum class TCollateFlag { cfIgnoreCase, cfIgnoreNonSpace, cfIgnoreSymbols, cfStringSort };
using TCollateFlags = Set<TCollateFlag, 4>;

// The collator of one ICU locale and set of flags. Collators are opened once
// and kept for the life of the process, never changed afterwards, so that
// any thread may compare with one at any time.
class TCollator {
 public:
  // The collator of the ICU locale IcuLocale ("root" or "" for the root
  // collation), opened on first use; null when ICU cannot open one for the
  // name (a malformed one; ICU answers a name it does not know with the root
  // collation).
  static const TCollator* Find(const std::string& IcuLocale, TCollateFlags Flags);
  // The same, raising Exception where Find gives null.
  static const TCollator& Get(const std::string& IcuLocale, TCollateFlags Flags);

  TCollateFlags Flags() const { return FFlags; }

  // < 0, 0 or > 0 as S1 sorts before, with or after S2.
  int Compare(StringView S1, StringView S2) const;

  // Sort keys: byte strings made once per text whose order is, but for rare
  // ties, that of Compare, so that a sorted index compares bytes instead of
  // calling the collator. Only collators that find texts equal exactly when
  // they are identical (no flags but cfStringSort) make them; the others
  // raise Exception.
  //
  // A key is the collation key of the text without its word-sort marks,
  // whether the text has marks, and the code units. The bytes order the keys
  // on their own except between texts that tie without their marks, one of
  // them with marks, which CompareKeys collates again from the code units.
  // That is rare, and it spares a second collation key, or a comparison, for
  // every text with a mark.
  std::string SortKey(StringView Text) const;
  // What orders a key: its leading bytes, whose plain byte order (bytes past
  // the end counting as zero) never contradicts CompareKeys, and whether its
  // text has marks. Keys that tie on those bytes are ordered by their whole
  // bytes unless one of them has marks.
  struct TKeyOrdering {
    std::string_view Bytes;
    bool Marked;
  };
  static TKeyOrdering OrderingOf(std::string_view Key);
  // -1, 0 or 1 as the texts of the keys compare. A search that compares one
  // key B with many passes its ordering, found once.
  int CompareKeys(std::string_view A, std::string_view B) const { return CompareKeys(A, B, OrderingOf(B)); }
  int CompareKeys(std::string_view A, std::string_view B, const TKeyOrdering& OfB) const;

  struct TClose {
    void operator()(UCollator* Collator) const;
  };
  // Takes over an opened and set up ICU collator; Find makes them.
  TCollator(std::unique_ptr<UCollator, TClose> Collator, TCollateFlags Flags);

 private:
  // The collator's own comparison: -1, 0 or 1.
  int Collate(StringView A, StringView B) const;
  // The collator's own key of Text, with its terminating zero, in Buffer.
  std::string_view CollationKey(StringView Text, std::string& Buffer) const;

  std::unique_ptr<UCollator, TClose> FCollator;
  TCollateFlags FFlags;
  // Without cfStringSort and cfIgnoreSymbols: hyphens and apostrophes weigh
  // last.
  bool FWordSort;
};

// Compares S1 with S2 with the collator of IcuLocale and Flags: < 0, 0 or
// > 0 in Result. False, leaving Result alone, where TCollator::Find gives
// null.
bool TryCollateCompare(const std::string& IcuLocale, TCollateFlags Flags, StringView S1, StringView S2, int& Result);
// The same, raising Exception where TryCollateCompare fails.
int CollateCompare(const std::string& IcuLocale, TCollateFlags Flags, StringView S1, StringView S2);

}  // namespace rtl
