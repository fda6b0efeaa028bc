// The translation environment's language facts: one table of every locale
// the system supports, filled at unit start-up, and the conversions between
// locale identifier, language tag ("en-US"), locale name ("en_US"), display
// name and ANSI code page that look it up. Also the locale-aware string
// comparison, code-page conversions, the escaped-text codec of wide string
// literals and line-break helpers.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "platform/rtl/lists.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"
#include "platform/win/windows.h"

namespace uvobase {

using namespace rtl;
using win::LCID;

// One locale of the table.
class TUVOLanguage : public TObject {
 public:
  // Named Name.
  TUVOLanguage(LCID ALCID, Cardinal ACodePage, const String& Name, const String& Tag);
  // Named by the system, in the language of the locale NamesIn, when the name
  // is first read: the table holds every locale the system knows, and most
  // runs name none of them, or a few.
  TUVOLanguage(LCID ALCID, Cardinal ACodePage, LCID NamesIn, const String& Tag);

  LCID LocaleID = 0;
  // The locale's default ANSI code page; 0 for a locale written only in
  // Unicode.
  Cardinal CodePage = 0;
  // "en-US"; with the script where one language and country are written in
  // two ("sr-Latn-RS"); the language alone for a neutral identifier ("en").
  String LangTag;

  // The display name in the user's interface language ("English (United States)").
  const String& DispName() const;

 private:
  mutable std::once_flag FNamed;
  mutable String FDispName;
  // Set for a name the system makes when it is first read.
  std::optional<LCID> FNamesIn;
};

// Reads W32Languages by position.
class TUVOLanguages : public TObject {
 public:
  Integer Count() const;
  LCID GetLCID(Integer Index) const;
  Cardinal GetCodePage(Integer Index) const;
  String GetName(Integer Index) const;
  // Position of a locale identifier, or -1.
  Integer IndexOf(LCID ID) const;
};

// The TUVOLanguage entries of every supported locale, ascending by LocaleID
// without duplicates; owning. Start-up keeps them in a list that indexes
// their tags (uvointlutils_tagindex.h); a list of any other kind put here
// or in NETLanguages is walked.
extern std::unique_ptr<TObjectList> W32Languages;
// Consulted after W32Languages by every lookup when set; nothing fills it.
extern std::unique_ptr<TObjectList> NETLanguages;
extern std::unique_ptr<TUVOLanguages> UVOLanguages;
// Read by the IDE integration when it decides a project's active language.
extern LCID UVODefaultUILocale;

// Tag lookups compare ignoring letter case and take the lists in LocaleID
// order: the first entry whose tag is Tag; else the first entry whose tag
// equals Tag when both are read without their script subtag, so "sr-RS"
// finds sr-Latn-RS and "zh-Hans-CN" finds zh-CN. Identifier lookups are
// binary searches.

// Empty when the identifier is not in the table.
String LCIDToLangTag(LCID ALCID);
// Tag stays unchanged when the identifier is not in the table.
bool TryLCIDToLangTag(LCID ALCID, String& Tag);
// The user's default locale when no entry matches.
LCID LangTagToLCID(const String& Tag);
bool TryLangTagToLCID(const String& Tag, LCID& ALCID);
bool IsValidLangTag(const String& Tag);
bool IsValidLCID(LCID ALCID);

// Locale names are tags with "_" for "-" ("en_US").
String LCIDToLocaleName(LCID ALCID);
LCID LocaleNameToLCID(const String& Name);
bool IsValidLocaleName(const String& Name);
bool TryLocaleNameToLCID(const String& Name, LCID& ALCID);
bool TryLCIDToLocaleName(LCID ALCID, String& Name);

// 0 for an identifier not in the table.
Cardinal LCIDToCodePage(LCID ALCID);
// sUnknown for an identifier not in the table.
String LCIDToLangName(LCID ALCID);

// "$00000409": the form of the old translation files.
String LCIDToStr(LCID ALCID);
// 0 for the empty string, else the number S writes (decimal, or hexadecimal
// after "$"); raises Exception "'S'不是有效的 LCID 值" for anything else.
LCID StrToLCID(const String& S);

// Old locale names hold language and country separated by a space ("zh CN"):
// the part before the first space, "_" (or "-"), the part after it; "en_US"
// ("en-US") when S has no space.
String OldLocaleNameToLocaleName(const String& S);
String OldLocaleNameToLangTag(const String& S);

// Leaves the thread locale as it is; returns the locale's ANSI code page
// (0 when unknown), which the call queries, so a caller can restore it.
Cardinal UVOSetThreadLocale(LCID ALCID);

// Adds an entry at its sorted place; false, and nothing added, when the
// identifier is already there.
bool AddLanguage(LCID ALCID, Cardinal CodePage, const String& Name, const String& Tag);
bool AddLanguage(LCID ALCID, Cardinal CodePage, const String& Name, const String& Tag, TObjectList& List);
// Empties W32Languages.
void ClearLanguages();

// Code page 0 is the ANSI code page. Characters without a mapping become the
// code page's default character.
String StringToWideStringCP(Cardinal CodePage, const AnsiString& S);
AnsiString WideStringToStringCP(Cardinal CodePage, const String& S);

// The locale's string comparison: 1 less, 2 equal, 3 greater, 0 failure
// (unknown locale). Flags as CompareStringW's (NORM_IGNORECASE).
Integer UVOCompareStringW(LCID Locale, win::DWORD Flags, const win::WCHAR* S1, Integer Len1, const win::WCHAR* S2,
                          Integer Len2);
// -1, 0 or 1; -2 when the comparison fails.
Integer UVOWideCompareStr(LCID ALCID, const String& S1, const String& S2);
// Equal under the locale's comparison with letter case counting.
bool UVOWideSameText(LCID ALCID, const String& S1, const String& S2);

// Escaped wide string literal text: L"a\x00E9" <-> "aé" (with its quotes).
// Decoding drops L outside quotes, turns "" inside quotes into \" and
// \xHHHH into its character ("?" when the four are not hexadecimal);
// encoding writes L before an opening quote, "" for \" and \xHHHH for every
// character from 128 up.
String EscapedTextToWideString(const String& S);
String WideStringToEscapedText(const String& S);

// These four read S only up to its first NUL character.
bool HasCR(const String& S);
bool HasLF(const String& S);
// CR LF and a lone CR become LF.
String CRLFtoLF(const String& S);
// An LF without a CR before it becomes CR LF.
String LFtoCRLF(const String& S);

namespace uvointlutils {
// Unit start-up fills W32Languages from the system's locales, to be named in
// the user's language of that moment; shutdown releases the lists.
void Initialize();
void Finalize();
}  // namespace uvointlutils

}  // namespace uvobase
