// Locale-aware comparison of the Windows API stand-in: the run-time
// library's collation core (platform/rtl/collation.h) in the ICU locale of
// the locale table's row, the root collation for LOCALE_INVARIANT.
// NORM_IGNORECASE, NORM_IGNORENONSPACE, NORM_IGNORESYMBOLS and
// SORT_STRINGSORT are its cfIgnoreCase, cfIgnoreNonSpace, cfIgnoreSymbols and
// cfStringSort: a total order that tells case apart unless told not to, is
// equal without flags only for identical texts, and sorts words ("co-op"
// next to "coop") unless SORT_STRINGSORT asks for string sort.
#pragma once

#include "platform/rtl/collation.h"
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

// The collator that CompareStringW compares in for the locale and flags,
// shared by everyone who sorts as it does; null where CompareStringW fails
// (another locale, flags other than the four above).
const rtl::TCollator* LocaleCollator(LCID Locale, DWORD dwCmpFlags);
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
