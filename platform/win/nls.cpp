#include "platform/win/nls.h"

#include <unicode/uldnames.h>
#include <unicode/uloc.h>
#include <unicode/ures.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/rtl/format.h"
#include "platform/win/localetable.h"
#include "platform/win/syssettings.h"

namespace win {

namespace {

LCID Resolve(LCID locale) {
  switch (locale) {
    case LOCALE_NEUTRAL:
    case LOCALE_USER_DEFAULT:
      return GetUserDefaultLCID();
    case LOCALE_SYSTEM_DEFAULT:
      return GetSystemDefaultLCID();
    default:
      return locale;
  }
}

// An ICU display text, or nothing when ICU has none or the locale of the
// display is unknown.
template <typename Display>
std::optional<rtl::String> IcuDisplay(Display display, const std::string& locale, const std::string& inLocale) {
  if (locale.empty() || inLocale.empty()) return std::nullopt;
  UChar text[256] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = display(locale.c_str(), inLocale.c_str(), text, 256, &status);
  if (U_FAILURE(status) || length <= 0) return std::nullopt;
  return rtl::String(text, text + length);
}

// The locale whose own data ICU reads for texts in the language of InLocale:
// InLocale itself where it has data of its own, else the one it falls back
// to ("de" for "de_DE", "zh_Hant_TW" for the alias "zh_TW"). Every look-up
// in InLocale first fails in the locale without data and then reads its
// parent; asking the parent straight away finds the same texts. InLocale
// stays as it is where the names and the countries disagree, and where ICU
// has nothing but its default locale for it.
std::string DataLocale(const std::string& inLocale) {
  std::string found;
  for (const char* tree : {U_ICUDATA_NAME "-lang", U_ICUDATA_NAME "-region"}) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UResourceBundle, decltype(&ures_close)> bundle(ures_open(tree, inLocale.c_str(), &status),
                                                                         ures_close);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) return inLocale;
    status = U_ZERO_ERROR;
    const char* actual = ures_getLocaleByType(bundle.get(), ULOC_ACTUAL_LOCALE, &status);
    if (U_FAILURE(status) || actual == nullptr || (!found.empty() && found != actual)) return inLocale;
    found = actual;
  }
  return found;
}

// The display name of Locale in the language of the user's locale User. The
// manager names every locale of the table at each start: a set of display
// names kept for the user's language spares finding that language, and its
// data, again for each locale. A name with keywords
// ("es_ES@collation=traditional") keeps ICU's plain form, which also names
// the keyword ("Sort Order=Traditional Sort Order"), where the set would
// leave the keyword's name out.
std::optional<rtl::String> DisplayName(const std::string& locale, LCID user) {
  if (locale.empty()) return std::nullopt;
  static std::mutex guard;
  static std::optional<LCID> namesUser;
  static std::string inLocale;
  static std::unique_ptr<ULocaleDisplayNames, decltype(&uldn_close)> names(nullptr, uldn_close);
  const std::lock_guard lock(guard);
  if (namesUser != user) {
    namesUser = user;
    inLocale = IcuLocaleName(user);
    UErrorCode status = U_ZERO_ERROR;
    names.reset(inLocale.empty() ? nullptr : uldn_open(DataLocale(inLocale).c_str(), ULDN_STANDARD_NAMES, &status));
    if (U_FAILURE(status)) names.reset();
  }
  if (inLocale.empty()) return std::nullopt;
  if (!names || locale.find('@') != std::string::npos) return IcuDisplay(uloc_getDisplayName, locale, inLocale);
  UChar text[256] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uldn_localeDisplayName(names.get(), locale.c_str(), text, 256, &status);
  if (U_FAILURE(status) || length <= 0) return std::nullopt;
  return rtl::String(text, text + length);
}

// The display name of a row's locale in the language of the locale User; the
// table's English name where ICU has none.
rtl::String DisplayNameIn(const TLocaleEntry& entry, LCID user) {
  return DisplayName(IcuLocaleName(entry.Id), user).value_or(rtl::ToString(entry.EnglishName));
}

std::optional<rtl::String> LocaleInfo(const TLocaleEntry& entry, LCTYPE type) {
  switch (type) {
    case LOCALE_SLANGUAGE:
      return DisplayNameIn(entry, GetUserDefaultLCID());
    case LOCALE_SENGLANGUAGE:
      return IcuDisplay(uloc_getDisplayLanguage, IcuLocaleName(entry.Id), "en").value_or(rtl::ToString(entry.Language));
    case LOCALE_IDEFAULTANSICODEPAGE:
      return rtl::Format(u"%u", {entry.AnsiCodePage});
    case LOCALE_IDEFAULTCODEPAGE:
      return rtl::Format(u"%u", {entry.OemCodePage});
    case LOCALE_SISO639LANGNAME:
      return rtl::ToString(entry.Language);
    case LOCALE_SISO3166CTRYNAME:
      return rtl::ToString(entry.Country);
    case LOCALE_SNAME:
      return rtl::ToString(entry.Tag);
    default:
      return std::nullopt;
  }
}

}  // namespace

BOOL EnumSystemLocalesW(LOCALE_ENUMPROCW lpLocaleEnumProc, DWORD dwFlags) {
  if (!lpLocaleEnumProc || (dwFlags & (LCID_INSTALLED | LCID_SUPPORTED | LCID_ALTERNATE_SORTS)) == 0) return FALSE;
  if ((dwFlags & (LCID_INSTALLED | LCID_SUPPORTED)) == 0) return TRUE;
  for (const TLocaleEntry& entry : LocaleTable()) {
    rtl::String text = rtl::Format(u"%.8x", {entry.Id});
    if (!lpLocaleEnumProc(text.data())) break;
  }
  return TRUE;
}

rtl::String LocaleDisplayName(LCID Locale, LCID InLocale) {
  const TLocaleEntry* entry = FindLocale(Resolve(Locale));
  return entry ? DisplayNameIn(*entry, InLocale) : rtl::String();
}

int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  const TLocaleEntry* entry = FindLocale(Resolve(Locale));
  if (!entry || cchData < 0 || (cchData > 0 && !lpLCData)) return 0;
  const std::optional<rtl::String> info = LocaleInfo(*entry, LCType);
  if (!info) return 0;
  const int needed = static_cast<int>(info->size()) + 1;
  if (cchData == 0) return needed;
  if (cchData < needed) return 0;
  std::ranges::copy(*info, lpLCData);
  lpLCData[needed - 1] = u'\0';
  return needed;
}

}  // namespace win
