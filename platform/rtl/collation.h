// Locale-aware comparison through ICU collators: the one core under the
// run-time library's Ansi comparisons and the Windows API's CompareString.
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

#include <string>

#include "platform/rtl/system.h"

namespace rtl {

enum class TCollateFlag { cfIgnoreCase, cfIgnoreNonSpace, cfIgnoreSymbols, cfStringSort };
using TCollateFlags = Set<TCollateFlag, 4>;

// Compares S1 with S2 in the ICU locale IcuLocale ("root" for the root
// collation): < 0, 0 or > 0 in Result. False, leaving Result alone, when ICU
// cannot open a collator for the name (a malformed one; ICU answers a name
// it does not know with the root collation).
bool TryCollateCompare(const std::string& IcuLocale, TCollateFlags Flags, StringView S1, StringView S2, int& Result);
// The same, raising Exception where TryCollateCompare fails.
int CollateCompare(const std::string& IcuLocale, TCollateFlags Flags, StringView S1, StringView S2);

}  // namespace rtl
