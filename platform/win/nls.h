// National language support: the locales the system knows and what it knows
// of each, read from the locale table.
#pragma once

#include "platform/win/windows.h"

namespace win {

using LCTYPE = DWORD;

// Called with each locale identifier as text of 8 hexadecimal digits
// ("00000409"); returns FALSE to end the enumeration.
using LOCALE_ENUMPROCW = BOOL (*)(LPWSTR lpLocaleString);

// Which locales EnumSystemLocalesW delivers: installed and supported are the
// same here, every row of the locale table; the table has no alternate sort
// orders of their own, so asking for those alone delivers none.
inline constexpr DWORD LCID_INSTALLED = 0x00000001;
inline constexpr DWORD LCID_SUPPORTED = 0x00000002;
inline constexpr DWORD LCID_ALTERNATE_SORTS = 0x00000004;

// The locales the system settings name; the neutral locale is the user's.
inline constexpr LCID LOCALE_NEUTRAL = 0x0000;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
// The locale whose comparison is ICU's root collation.
inline constexpr LCID LOCALE_INVARIANT = 0x007F;

// Locale information, as text.
inline constexpr LCTYPE LOCALE_SLANGUAGE = 0x00000002;         // display name in the user's language
inline constexpr LCTYPE LOCALE_IDEFAULTCODEPAGE = 0x0000000B;  // OEM code page, decimal
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x00000059;
inline constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x0000005A;
inline constexpr LCTYPE LOCALE_SNAME = 0x0000005C;                 // the language tag
inline constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x00001001;          // English name of the language alone
inline constexpr LCTYPE LOCALE_IDEFAULTANSICODEPAGE = 0x00001004;  // ANSI code page, decimal

// Calls lpLocaleEnumProc for every locale of the table in identifier order
// until it returns FALSE. FALSE for a null procedure or flags that ask for
// none of the three kinds.
BOOL EnumSystemLocalesW(LOCALE_ENUMPROCW lpLocaleEnumProc, DWORD dwFlags);

// Copies the information LCType of Locale with its terminating NUL into
// lpLCData and returns the characters copied. With cchData 0 it only returns
// the size needed; 0 when the buffer is too small, the locale or the
// information is unknown, or cchData is negative.
int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData);

// The display name of Locale in the language of the locale InLocale: what
// GetLocaleInfoW gives as LOCALE_SLANGUAGE while InLocale is the user's
// locale. Empty for a locale the system does not know.
rtl::String LocaleDisplayName(LCID Locale, LCID InLocale);

}  // namespace win
