// Code pages of the Windows API stand-in: conversion between 8-bit text and
// UTF-16, code-page information with lead-byte ranges, and stepping through
// 8-bit text character by character.
//
// Supported code pages: the ANSI ones (874, 932, 936, 949, 950, 1250-1258),
// the OEM ones (437, 720, 737, 775, 850, 852, 857, 862, 866), US-ASCII
// (20127), ISO 8859-1 to -9, -13 and -15 (28591-28599, 28603, 28605), UTF-7
// (65000) and UTF-8 (65001). Every other code page fails. CP_ACP is GetACP()
// and CP_OEMCP GetOEMCP(); a locale written only in Unicode has neither (0),
// and its 8-bit text is UTF-8.
//
// The single- and double-byte code pages convert through tables taken from
// ICU's copies of the system's tables, with these corrections where ICU keeps
// IBM's variant: bytes 0x00-0x7F are always ASCII (IBM's tables exchange 0x1A,
// 0x1C and 0x7F), 932 maps the single bytes 0x80, 0xA0 and 0xFD-0xFF to
// U+0080 and U+F8F0-U+F8F3, and 852 maps 0xAA to U+00AC.
//
// Conversion to 8-bit text never uses best-fit mappings, nor any mapping whose
// bytes read back as another character: such a character, an unpaired
// surrogate and a character outside the Basic Multilingual Plane (one default
// character for the whole surrogate pair) become the default character.
// Conversion from 8-bit text turns every byte sequence that has no mapping
// into U+FFFD: an unassigned byte, an unassigned double-byte pair (both
// bytes), a lead byte followed by a byte that cannot follow it (the lead byte
// alone; the next byte is read again) or ending the text; invalid UTF-8 as
// ICU delimits it.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/system.h"
#include "platform/win/windows.h"

namespace win {

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF7 = 65000;
inline constexpr UINT CP_UTF8 = 65001;

inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x0008;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x0400;

inline constexpr int MAX_LEADBYTES = 12;
inline constexpr int MAX_DEFAULTCHAR = 2;

struct CPINFO {
  // Longest character in bytes.
  UINT MaxCharSize;
  // The default character, "?" in every supported code page.
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  // Ranges of lead bytes as pairs of first and last byte, ending with 0, 0.
  BYTE LeadByte[MAX_LEADBYTES];
};

// Converts cbMultiByte bytes (-1: up to and including the terminating NUL)
// into lpWideCharStr and answers the characters written; with cchWideChar 0
// only the number needed. 0 for an unknown code page, a null or empty input,
// a buffer too small and, with MB_ERR_INVALID_CHARS, input holding a byte
// sequence without a mapping. Other flags are ignored.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte, WCHAR* lpWideCharStr,
                        int cchWideChar);

// Converts cchWideChar characters (-1: up to and including the terminating
// NUL) into lpMultiByteStr and answers the bytes written; with cbMultiByte 0
// only the number needed. A character without a mapping becomes the default
// character: lpDefaultChar (a single byte, or a lead byte and its trail byte)
// or else the code page's, and *lpUsedDefaultChar tells whether that
// happened. 0 for an unknown code page, a null or empty input or a buffer too
// small; for UTF-7 and UTF-8, which map every character, lpDefaultChar and
// lpUsedDefaultChar must be null. Flags are ignored: no best fit is ever used.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, const WCHAR* lpWideCharStr, int cchWideChar, char* lpMultiByteStr,
                        int cbMultiByte, const char* lpDefaultChar, BOOL* lpUsedDefaultChar);

// FALSE for an unknown code page. UTF-8 reports no lead bytes.
BOOL GetCPInfo(UINT CodePage, CPINFO* lpCPInfo);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
// In the ANSI code page.
BOOL IsDBCSLeadByte(BYTE TestChar);

// The next character of 8-bit text in the code page: past a lead byte and its
// trail byte, or past one byte (also a lead byte right before the NUL). At
// the NUL, the NUL itself. dwFlags is ignored.
const char* CharNextExA(WORD CodePage, const char* lpCurrentChar, DWORD dwFlags);
// CharNextExA in the ANSI code page.
const char* CharNextA(const char* lpsz);
// The start of the character before lpszCurrent, stepping from lpszStart;
// lpszStart when lpszCurrent is not after it.
const char* CharPrevA(const char* lpszStart, const char* lpszCurrent);

// The whole of s converted as by MultiByteToWideChar without flags (invalid
// input becomes U+FFFD); EConvertError for an unknown code page.
rtl::String AnsiToString(std::string_view s, UINT CodePage = CP_ACP);
// The whole of s converted as by WideCharToMultiByte with the code page's
// default character; EConvertError for an unknown code page.
std::string StringToAnsi(rtl::StringView s, UINT CodePage = CP_ACP);

}  // namespace win
