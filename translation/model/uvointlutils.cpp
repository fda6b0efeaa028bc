#include "translation/model/uvointlutils.h"

#include <algorithm>
#include <array>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/codepages.h"
#include "platform/win/collation.h"
#include "platform/win/localetable.h"
#include "platform/win/nls.h"
#include "platform/win/syssettings.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils_tagindex.h"

namespace uvobase {

std::unique_ptr<TObjectList> W32Languages;
std::unique_ptr<TObjectList> NETLanguages;
std::unique_ptr<TUVOLanguages> UVOLanguages;
LCID UVODefaultUILocale = 0;

namespace {

TUVOLanguage& Entry(const TObjectList& list, Integer index) {
  return static_cast<TUVOLanguage&>(*list.Items(index));
}

// The position of an identifier in a list ascending by LocaleID, or, with
// found false, where it belongs.
Integer Search(const TObjectList& list, LCID id, bool& found) {
  Integer low = 0;
  Integer high = list.Count();
  while (low < high) {
    const Integer mid = low + (high - low) / 2;
    if (Entry(list, mid).LocaleID < id)
      low = mid + 1;
    else
      high = mid;
  }
  found = low < list.Count() && Entry(list, low).LocaleID == id;
  return low;
}

// The lists every lookup reads, in order.
std::array<const TObjectList*, 2> Lists() {
  return {W32Languages.get(), NETLanguages.get()};
}

const TUVOLanguage* FindByLCID(LCID id) {
  for (const TObjectList* list : Lists()) {
    if (!list) continue;
    bool found = false;
    const Integer index = Search(*list, id, found);
    if (found) return &Entry(*list, index);
  }
  return nullptr;
}

// The first entry of the lists that Find finds in a list kept as the
// table is (with an index of its tags), or whose tag Matches in any other
// list.
template <typename Finds, typename Matches>
const TUVOLanguage* FindFirst(const Finds& find, const Matches& matches) {
  for (const TObjectList* list : Lists()) {
    if (!list) continue;
    if (const auto* indexed = dynamic_cast<const TLanguageList*>(list)) {
      if (const TUVOLanguage* language = find(*indexed)) return language;
      continue;
    }
    for (Integer i = 0; i < list->Count(); ++i) {
      if (matches(Entry(*list, i).LangTag)) return &Entry(*list, i);
    }
  }
  return nullptr;
}

// First the tag as it is, then, in a second pass, the tag without its
// script, so that a script variant written with its script comes back as
// itself and one written without still finds its language and country.
const TUVOLanguage* FindByTag(const String& tag) {
  if (const TUVOLanguage* language =
          FindFirst([&](const TLanguageList& list) { return list.FindTag(tag); },
                    [&](const String& entryTag) { return entryTag.size() == tag.size() && SameText(entryTag, tag); }))
    return language;
  const String key = win::LangTagWithoutScript(StringView(tag));
  return FindFirst(
      [&](const TLanguageList& list) { return list.FindTagWithoutScript(key); },
      [&](const String& entryTag) { return SameText(win::LangTagWithoutScript(StringView(entryTag)), key); });
}

String Replaced(String s, Char from, Char to) {
  std::ranges::replace(s, from, to);
  return s;
}

String OldLocaleName(const String& s, Char separator) {
  const auto space = s.find(u' ');
  if (space == String::npos) return String(u"en") + separator + u"US";
  return s.substr(0, space) + separator + s.substr(space + 1);
}

// S up to its first NUL character.
StringView BeforeNul(const String& s) {
  return StringView(s).substr(0, s.find(u'\0'));
}

int HexDigit(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The character of four hexadecimal digits, or "?" when they are not.
Char HexChar(StringView digits) {
  unsigned code = 0;
  for (Char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return u'?';
    code = code * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<Char>(code);
}

// Text of a locale's information, up to Size characters with the NUL; empty
// when the system has none.
String LocaleInfo(LCID id, win::LCTYPE type, int size) {
  String buffer(static_cast<std::size_t>(size), u'\0');
  const int length = win::GetLocaleInfoW(id, type, buffer.data(), size);
  buffer.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return buffer;
}

// Puts Language at its sorted place in List; false, and Language dropped, when
// the identifier is already there.
bool Insert(std::unique_ptr<TUVOLanguage> Language, TObjectList& List) {
  bool found = false;
  const Integer index = Search(List, Language->LocaleID, found);
  if (found) return false;
  List.Insert(index, Language.get());
  Language.release();
  return true;
}

}  // namespace

// --- TUVOLanguage ---

TUVOLanguage::TUVOLanguage(LCID ALCID, Cardinal ACodePage, const String& Name, const String& Tag)
    : LocaleID(ALCID), CodePage(ACodePage), LangTag(Tag), FDispName(Name) {}

TUVOLanguage::TUVOLanguage(LCID ALCID, Cardinal ACodePage, LCID NamesIn, const String& Tag)
    : LocaleID(ALCID), CodePage(ACodePage), LangTag(Tag), FNamesIn(NamesIn) {}

const String& TUVOLanguage::DispName() const {
  if (FNamesIn) std::call_once(FNamed, [this] { FDispName = win::LocaleDisplayName(LocaleID, *FNamesIn); });
  return FDispName;
}

// --- TUVOLanguages ---

Integer TUVOLanguages::Count() const {
  return W32Languages->Count();
}
LCID TUVOLanguages::GetLCID(Integer Index) const {
  return Entry(*W32Languages, Index).LocaleID;
}
Cardinal TUVOLanguages::GetCodePage(Integer Index) const {
  return Entry(*W32Languages, Index).CodePage;
}
String TUVOLanguages::GetName(Integer Index) const {
  return Entry(*W32Languages, Index).DispName();
}
Integer TUVOLanguages::IndexOf(LCID ID) const {
  bool found = false;
  const Integer index = Search(*W32Languages, ID, found);
  return found ? index : -1;
}

// --- Identifiers and tags ---

String LCIDToLangTag(LCID ALCID) {
  const TUVOLanguage* language = FindByLCID(ALCID);
  return language ? language->LangTag : String();
}

bool TryLCIDToLangTag(LCID ALCID, String& Tag) {
  const TUVOLanguage* language = FindByLCID(ALCID);
  if (language) Tag = language->LangTag;
  return language != nullptr;
}

LCID LangTagToLCID(const String& Tag) {
  const TUVOLanguage* language = FindByTag(Tag);
  return language ? language->LocaleID : win::GetUserDefaultLCID();
}

bool TryLangTagToLCID(const String& Tag, LCID& ALCID) {
  const TUVOLanguage* language = FindByTag(Tag);
  if (language) ALCID = language->LocaleID;
  return language != nullptr;
}

bool IsValidLangTag(const String& Tag) {
  return FindByTag(Tag) != nullptr;
}

bool IsValidLCID(LCID ALCID) {
  return !LCIDToLangTag(ALCID).empty();
}

String LCIDToLocaleName(LCID ALCID) {
  return Replaced(LCIDToLangTag(ALCID), u'-', u'_');
}

LCID LocaleNameToLCID(const String& Name) {
  return LangTagToLCID(Replaced(Name, u'_', u'-'));
}

bool IsValidLocaleName(const String& Name) {
  return IsValidLangTag(Replaced(Name, u'_', u'-'));
}

bool TryLocaleNameToLCID(const String& Name, LCID& ALCID) {
  if (!IsValidLocaleName(Name)) return false;
  ALCID = LocaleNameToLCID(Name);
  return true;
}

bool TryLCIDToLocaleName(LCID ALCID, String& Name) {
  Name = LCIDToLocaleName(ALCID);
  return !Name.empty();
}

Cardinal LCIDToCodePage(LCID ALCID) {
  const TUVOLanguage* language = ALCID != 0 ? FindByLCID(ALCID) : nullptr;
  return language ? language->CodePage : 0;
}

String LCIDToLangName(LCID ALCID) {
  const TUVOLanguage* language = FindByLCID(ALCID);
  return language ? language->DispName() : sUnknown;
}

String LCIDToStr(LCID ALCID) {
  return Format(u"$%.8x", {ALCID});
}

LCID StrToLCID(const String& S) {
  if (S.empty()) return 0;
  Integer value = 0;
  if (!TryStrToInt(S, value)) throw Exception(u"'%s'不是有效的 LCID 值", {S});
  return static_cast<LCID>(value);
}

String OldLocaleNameToLocaleName(const String& S) {
  return OldLocaleName(S, u'_');
}

String OldLocaleNameToLangTag(const String& S) {
  return OldLocaleName(S, u'-');
}

Cardinal UVOSetThreadLocale(LCID ALCID) {
  return static_cast<Cardinal>(StrToIntDef(LocaleInfo(ALCID, win::LOCALE_IDEFAULTANSICODEPAGE, 80), 0));
}

// --- The table ---

bool AddLanguage(LCID ALCID, Cardinal CodePage, const String& Name, const String& Tag) {
  return AddLanguage(ALCID, CodePage, Name, Tag, *W32Languages);
}

bool AddLanguage(LCID ALCID, Cardinal CodePage, const String& Name, const String& Tag, TObjectList& List) {
  return Insert(std::make_unique<TUVOLanguage>(ALCID, CodePage, Name, Tag), List);
}

void ClearLanguages() {
  W32Languages->Clear();
}

// --- Code pages and comparison ---

String StringToWideStringCP(Cardinal CodePage, const AnsiString& S) {
  if (S.empty()) return String();
  const int size = static_cast<int>(S.size());
  const int length = win::MultiByteToWideChar(CodePage, 0, S.data(), size, nullptr, 0);
  String result(static_cast<std::size_t>(std::max(length, 0)), u'\0');
  if (length > 0) win::MultiByteToWideChar(CodePage, 0, S.data(), size, result.data(), length);
  return result;
}

AnsiString WideStringToStringCP(Cardinal CodePage, const String& S) {
  if (S.empty()) return AnsiString();
  const int size = static_cast<int>(S.size());
  const int length = win::WideCharToMultiByte(CodePage, 0, S.data(), size, nullptr, 0, nullptr, nullptr);
  AnsiString result(static_cast<std::size_t>(std::max(length, 0)), '\0');
  if (length > 0) win::WideCharToMultiByte(CodePage, 0, S.data(), size, result.data(), length, nullptr, nullptr);
  return result;
}

Integer UVOCompareStringW(LCID Locale, win::DWORD Flags, const win::WCHAR* S1, Integer Len1, const win::WCHAR* S2,
                          Integer Len2) {
  return win::CompareStringW(Locale, Flags, S1, Len1, S2, Len2);
}

Integer UVOWideCompareStr(LCID ALCID, const String& S1, const String& S2) {
  return UVOCompareStringW(ALCID, 0, S1.data(), static_cast<Integer>(S1.size()), S2.data(),
                           static_cast<Integer>(S2.size())) -
         2;
}

bool UVOWideSameText(LCID ALCID, const String& S1, const String& S2) {
  return UVOWideCompareStr(ALCID, S1, S2) == 0;
}

// --- Escaped text ---

String EscapedTextToWideString(const String& S) {
  String result;
  bool quoted = false;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c == u'L' && !quoted) continue;
    if (c == u'"') {
      if (quoted && i + 1 < S.size() && S[i + 1] == u'"') {
        result += u"\\\"";
        ++i;
      } else {
        quoted = !quoted;
        result += c;
      }
    } else if (c == u'\\' && i + 5 < S.size() && (S[i + 1] == u'x' || S[i + 1] == u'X')) {
      result += HexChar(StringView(S).substr(i + 2, 4));
      i += 5;
    } else {
      result += c;
    }
  }
  return result;
}

String WideStringToEscapedText(const String& S) {
  String result;
  bool quoted = false;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c == u'"') {
      result += quoted ? u"\"" : u"L\"";
      quoted = !quoted;
    } else if (c == u'\\' && i + 1 < S.size() && S[i + 1] == u'"') {
      result += u"\"\"";
      ++i;
    } else if (c >= 128) {
      result += Format(u"\\x%.4x", {static_cast<Integer>(c)});
    } else {
      result += c;
    }
  }
  return result;
}

// --- Line breaks ---

bool HasCR(const String& S) {
  return BeforeNul(S).find(u'\r') != StringView::npos;
}

bool HasLF(const String& S) {
  return BeforeNul(S).find(u'\n') != StringView::npos;
}

String CRLFtoLF(const String& S) {
  const StringView text = BeforeNul(S);
  String result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') {
      result += text[i];
    } else {
      result += u'\n';
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    }
  }
  return result;
}

String LFtoCRLF(const String& S) {
  const StringView text = BeforeNul(S);
  String result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) result += u'\r';
    result += text[i];
  }
  return result;
}

// --- Unit start-up and shutdown ---

namespace uvointlutils {

void Initialize() {
  W32Languages = std::make_unique<TLanguageList>();
  NETLanguages.reset();
  UVOLanguages = std::make_unique<TUVOLanguages>();
  // Every locale the system supports, straight from its table: the code page
  // and tag the table holds are what the locale's information reads as text.
  // Each tag is the locale's name: the ISO language and country joined by
  // "-", also carrying the script of a language and country written in two
  // ("sr-Latn-RS"), and the language alone for a neutral identifier.
  const LCID user = win::GetUserDefaultLCID();
  for (const win::TLocaleEntry& entry : win::LocaleTable())
    Insert(std::make_unique<TUVOLanguage>(entry.Id, entry.AnsiCodePage, user, ToString(entry.Tag)), *W32Languages);
}

void Finalize() {
  W32Languages.reset();
  NETLanguages.reset();
  UVOLanguages.reset();
}

}  // namespace uvointlutils

}  // namespace uvobase
