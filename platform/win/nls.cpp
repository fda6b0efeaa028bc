#include "platform/win/nls.h"

#include <unicode/uldnames.h>
#include <unicode/uloc.h>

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

// The display name of Locale in the language of InLocale. The manager names
// every locale of the table at each start: a set of display names kept for
// the display language spares finding that language's data again for each
// locale. A name with keywords ("es_ES@collation=traditional") keeps ICU's
// plain form, which also names the keyword ("Sort Order=Traditional Sort
// Order"), where the set would leave the keyword's name out.
std::optional<rtl::String> DisplayName(const std::string& locale, const std::string& inLocale) {
  if (locale.empty() || inLocale.empty()) return std::nullopt;
  if (locale.find('@') != std::string::npos) return IcuDisplay(uloc_getDisplayName, locale, inLocale);
  static std::mutex guard;
  static std::string namesLocale;
  static std::unique_ptr<ULocaleDisplayNames, decltype(&uldn_close)> names(nullptr, uldn_close);
  const std::lock_guard lock(guard);
  if (!names || namesLocale != inLocale) {
    UErrorCode status = U_ZERO_ERROR;
    names.reset(uldn_open(inLocale.c_str(), ULDN_STANDARD_NAMES, &status));
    if (U_FAILURE(status)) names.reset();
    namesLocale = inLocale;
  }
  if (!names) return IcuDisplay(uloc_getDisplayName, locale, inLocale);
  UChar text[256] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uldn_localeDisplayName(names.get(), locale.c_str(), text, 256, &status);
  if (U_FAILURE(status) || length <= 0) return std::nullopt;
  return rtl::String(text, text + length);
}

std::optional<rtl::String> LocaleInfo(const TLocaleEntry& entry, LCTYPE type) {
  switch (type) {
    case LOCALE_SLANGUAGE:
      return DisplayName(IcuLocaleName(entry.Id), IcuLocaleName(GetUserDefaultLCID()))
          .value_or(rtl::ToString(entry.EnglishName));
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
