// String and number routines of the run-time library. Positions in text are
// 1-based where the run-time library's are, so algorithms written against it
// carry over unchanged; the "Ansi" routines are the locale-aware ones.
#pragma once

#include <cstddef>
#include <string>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/system.h"

namespace rtl {

// The prefix of hexadecimal numbers shown to users: "$" by default; the host
// sets it per personality.
extern String HexDisplayPrefix;

// --- Positions and pieces (1-based) ---

// Position of the first SubStr in S at or after Offset; 0 when there is none,
// when SubStr is empty or when Offset lies outside S.
Integer Pos(StringView SubStr, StringView S);
Integer Pos(StringView SubStr, StringView S, Integer Offset);
// Count characters from Index, clamped to S; never throws.
String Copy(StringView S, Integer Index, Integer Count);
// Removes Count characters from Index; nothing when Index lies outside S.
void Delete(String& S, Integer Index, Integer Count);
// Inserts Source before Index; Index < 1 means 1, past the end appends.
void Insert(StringView Source, String& S, Integer Index);

// Removes characters up to U+0020 (spaces and control characters).
String Trim(StringView S);
String TrimLeft(StringView S);
String TrimRight(StringView S);

String StringOfChar(Char Ch, Integer Count);
// 'text' with inner quotes doubled.
String QuotedStr(StringView S);
String AnsiQuotedStr(StringView S, Char Quote);
// Reads a quoted string starting at s[pos] (0-based): inner doubled quotes
// become one, pos moves past the closing quote (to the end when it is
// missing). When s[pos] is not Quote, answers "" and leaves pos alone.
String AnsiExtractQuotedStr(StringView s, std::size_t& pos, Char Quote);
// S without its quotes; S unchanged when it is not quoted.
String AnsiDequotedStr(StringView S, Char Quote);

// 1-based position of the last character of S that is one of Delimiters; 0 when none.
Integer LastDelimiter(StringView Delimiters, StringView S);
// Whether S[Index] (1-based) is one of Delimiters; false outside S.
bool IsDelimiter(StringView Delimiters, StringView S, Integer Index);
// Every line break (CR, LF or CR LF) as CR LF.
String AdjustLineBreaks(StringView S);

enum class TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = Set<TReplaceFlag>;
// Replaces the first (or every) OldPattern; the search resumes after each
// replacement, so a pattern found in its own replacement is not replaced again.
String StringReplace(StringView S, StringView OldPattern, StringView NewPattern, TReplaceFlags Flags);

// --- Case and comparison ---

// ASCII letters only, as identifiers and keywords compare.
String UpperCase(StringView S);
String LowerCase(StringView S);
bool SameText(StringView S1, StringView S2);
// Ordinal by UTF-16 code unit: < 0, 0 or > 0.
Integer CompareStr(StringView S1, StringView S2);
// Ordinal after upper-casing ASCII letters.
Integer CompareText(StringView S1, StringView S2);

// Full Unicode case mapping (root locale); the length may change ("ß" → "SS").
String AnsiUpperCase(StringView S);
String AnsiLowerCase(StringView S);
// Collation in CollationLocale() (CollateCompare, as the user locale's
// CompareString): AnsiCompareStr without flags is 0 only for equal texts;
// AnsiCompareText ignores case and is 0 only for texts that differ in letter
// case alone. Both are total orders with word sort ("co-op" next to "coop").
Integer AnsiCompareStr(StringView S1, StringView S2);
Integer AnsiCompareText(StringView S1, StringView S2);
bool AnsiSameStr(StringView S1, StringView S2);
bool AnsiSameText(StringView S1, StringView S2);
// The ICU locale name the Ansi comparisons collate in. It starts as ICU's
// default locale; the POSIX locale, whose collation is plain code-point
// order, starts as the root collation instead.
std::string CollationLocale();
void SetCollationLocale(const std::string& locale);

// --- Integers ---

String IntToStr(Integer Value);
String IntToStr(Int64 Value);
// Upper-case hexadecimal with at least Digits digits; negative values as
// their 32-bit (Integer) or 64-bit (Int64) two's complement.
String IntToHex(Integer Value, Integer Digits);
String IntToHex(Int64 Value, Integer Digits);

// Leading spaces, an optional sign, then decimal digits or hexadecimal ones
// after "$", "0x", "0X", "x" or "X". Anything after the digits, trailing
// spaces included, and values out of range are errors. Hexadecimal takes
// the full width of the type (StrToInt("$FFFFFFFF") is -1).
// StrToInt raises EConvertError "'abc' is not a valid integer value".
Integer StrToInt(StringView S);
Integer StrToIntDef(StringView S, Integer Default);
bool TryStrToInt(StringView S, Integer& Value);
Int64 StrToInt64(StringView S);
Int64 StrToInt64Def(StringView S, Int64 Default);
bool TryStrToInt64(StringView S, Int64& Value);

// --- Floating point ---

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Shortest of fixed and exponent form with 15 significant digits: "0.1",
// "1E20", "1E-5".
String FloatToStr(double Value);
String FloatToStr(double Value, const TFormatSettings& Settings);
// Whether FloatToStr writes A and B alike under Settings; the same answer as
// comparing the two texts, for less than writing them when they agree.
bool SameFloatToStr(double A, double B, const TFormatSettings& Settings);
// Decimal digits are rounded half away from zero, at most 18 significant.
//   ffGeneral: Precision significant digits, exponent form (at least Digits
//     exponent digits, no "+") when shorter: the integer part has more than
//     Precision digits or the value is below 0.0001.
//   ffExponent: "d.dddE+ddd", Precision digits, at least Digits in the exponent.
//   ffFixed: Precision significant digits shown with Digits decimals;
//     exponent form when the integer part has more than Precision digits.
//   ffNumber: ffFixed with thousand separators.
//   ffCurrency: ffNumber after CurrencyString.
// NaN and infinities are "NAN", "INF" and "-INF".
String FloatToStrF(double Value, TFloatFormat Format, Integer Precision, Integer Digits);
String FloatToStrF(double Value, TFloatFormat Format, Integer Precision, Integer Digits,
                   const TFormatSettings& Settings);

// Optional spaces around an optional sign, digits with the settings' decimal
// separator (no other) and an optional exponent "E" or "e" with a sign.
// StrToFloat raises EConvertError "'x' is not a valid floating point value".
double StrToFloat(StringView S);
double StrToFloat(StringView S, const TFormatSettings& Settings);
double StrToFloatDef(StringView S, double Default);
double StrToFloatDef(StringView S, double Default, const TFormatSettings& Settings);
bool TryStrToFloat(StringView S, double& Value);
bool TryStrToFloat(StringView S, double& Value, const TFormatSettings& Settings);

// --- Booleans ---

// "-1"/"0", or "True"/"False" with UseBoolStrs.
String BoolToStr(bool B, bool UseBoolStrs = false);
// "True" or "False" in any case, or a number (non-zero is true).
// StrToBool raises EConvertError "'x' is not a valid boolean value".
bool StrToBool(StringView S);
bool TryStrToBool(StringView S, bool& Value);

}  // namespace rtl
