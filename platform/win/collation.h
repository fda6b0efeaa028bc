// Locale-aware comparison of the Windows API stand-in, through the ICU
// collator of the locale (the locale table's ICU locale).
//
// The comparison is a consistent total order. Without flags it tells case
// apart (tertiary strength: "a" < "A" < "b"), and texts the collator finds
// equal but that differ ("a" and "a" with an ignorable character between)
// are ordered by UTF-16 code unit, so only identical texts are equal. With
// NORM_IGNORECASE (secondary strength) such ties are ordered by code unit of
// the case-folded texts, so texts are equal exactly when they differ in
// letter case alone. NORM_IGNORENONSPACE compares base letters only (primary
// strength, with a case level unless NORM_IGNORECASE is also given) and
// NORM_IGNORESYMBOLS ignores blanks, punctuation and symbols (ICU's shifted
// variable characters up to currency symbols); under either flag, texts the
// collator finds equal are equal. Without SORT_STRINGSORT the hyphen and the
// apostrophe count only to break ties, so "co-op" sorts next to "coop"
// (word sort); with it they sort as symbols before letters and digits.
#pragma once

#include "platform/win/nls.h"
#include "platform/win/windows.h"

namespace win {

inline constexpr DWORD NORM_IGNORECASE = 0x00000001;
inline constexpr DWORD NORM_IGNORENONSPACE = 0x00000002;
inline constexpr DWORD NORM_IGNORESYMBOLS = 0x00000004;
inline constexpr DWORD SORT_STRINGSORT = 0x00001000;

inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;


// Compares cchCount1 characters of lpString1 with cchCount2 of lpString2 (a
// negative count: up to the terminating NUL) in the locale: a row of the
// locale table, LOCALE_INVARIANT, or LOCALE_USER_DEFAULT (also 0) and
// LOCALE_SYSTEM_DEFAULT for the system settings' locales. 0 for another
// locale, a null string or flags other than the four above.
int CompareStringW(LCID Locale, DWORD dwCmpFlags, const WCHAR* lpString1, int cchCount1, const WCHAR* lpString2,
                   int cchCount2);
// The same for 8-bit text in the locale's ANSI code page (the system's ANSI
// code page for a locale written only in Unicode and for LOCALE_INVARIANT).
int CompareStringA(LCID Locale, DWORD dwCmpFlags, const char* lpString1, int cchCount1, const char* lpString2,
                   int cchCount2);

}  // namespace win
