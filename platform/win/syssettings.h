// The system settings: ANSI and OEM code page, user and system default
// locale, thread locale, the number and time separators of the process-wide
// format settings, and the time zone.
//
// They are read from the process environment at first use: the locale from
// LC_ALL, else LANG ("zh_CN.UTF-8" is zh-CN, LCID 0x0804); "C", "POSIX" or
// nothing is en-US. The code pages are the locale's, from the locale table
// (zh-CN 936, ru-RU 1251 with OEM 866, a locale written only in Unicode 0).
// The time zone is the TZ variable.
// Settings and tests change them with the setters below.
#pragma once

#include <string>

#include "platform/win/windows.h"

namespace win {

UINT GetACP();
UINT GetOEMCP();
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
// The locale of the process's threads, the user default locale until set.
LCID GetThreadLocale();
// FALSE for an LCID that names no known locale.
BOOL SetThreadLocale(LCID Locale);

void SetAnsiCodePage(UINT CodePage);
void SetOEMCodePage(UINT CodePage);
// Also makes the locale the one the run-time library's text comparisons
// collate in.
void SetUserDefaultLCID(LCID Locale);
void SetSystemDefaultLCID(LCID Locale);
// Sets TZ (a POSIX time zone such as "Asia/Shanghai" or "CET-1CEST") and
// makes the C library's local time follow it.
void SetTimeZone(const std::string& tz);

// Reads every setting from the environment again, puts the locale's decimal,
// thousand and time separators into rtl::FormatSettings() and its collation
// into the run-time library.
void ResetSystemSettings();

}  // namespace win
