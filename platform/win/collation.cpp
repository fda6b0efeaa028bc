/*
 * Compares two strings by the sorting rules of a locale. A call's locale and flags are validated
 * first, then turned into an ICU locale name and a flag set that together select a collator, whose
 * signed answer becomes a CSTR_ code. 8-bit strings are decoded to UTF-16 and then take the same
 * path. A failed comparison answers 0, which is distinct from CSTR_EQUAL.
 */
#include "platform/win/collation.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/collation.h"
#include "platform/win/codepages.h"
#include "platform/win/localetable.h"
#include "platform/win/nls.h"
#include "platform/win/syssettings.h"

namespace win {

namespace {

constexpr DWORD kKnownFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_STRINGSORT;

// The locale that a call with these flags compares in: a row of the locale
// table or LOCALE_INVARIANT; none for other flags or locales.
std::optional<LCID> ValidLocale(LCID Locale, DWORD flags) {
  // One unknown bit refuses the whole call; it is not masked off.
  if ((flags & ~kKnownFlags) != 0) return std::nullopt;
  if (Locale == 0 || Locale == LOCALE_USER_DEFAULT)
    Locale = GetUserDefaultLCID();
  else if (Locale == LOCALE_SYSTEM_DEFAULT)
    Locale = GetSystemDefaultLCID();
  if (Locale != LOCALE_INVARIANT && !FindLocale(Locale)) return std::nullopt;
  return Locale;
}

template <typename C>
std::basic_string_view<C> View(const C* s, int count) {
  // Any negative count, not just -1, reads up to the NUL, which stays outside the view; 0 gives an
  // empty view.
  return count < 0 ? std::basic_string_view<C>(s) : std::basic_string_view<C>(s, static_cast<std::size_t>(count));
}

// The ICU locale of a valid locale, remembered per thread for the last one
// asked: a sort compares in one locale over and over.
const std::string& CollationLocaleName(LCID locale) {
  // The returned reference holds only until the same thread asks for another locale, which
  // overwrites the name.
  struct Last {
    std::optional<LCID> locale;
    std::string name;
  };
  thread_local Last last;
  if (last.locale != locale) {
    // Cleared before the name changes, so that an exception while building it cannot leave the old
    // locale paired with a wrong name.
    last.locale.reset();
    last.name = locale == LOCALE_INVARIANT ? std::string("root") : IcuLocaleName(locale);
    last.locale = locale;
  }
  return last.name;
}

rtl::TCollateFlags CollateFlags(DWORD flags) {
  using enum rtl::TCollateFlag;
  rtl::TCollateFlags out;
  if (flags & NORM_IGNORECASE) out.Include(cfIgnoreCase);
  if (flags & NORM_IGNORENONSPACE) out.Include(cfIgnoreNonSpace);
  if (flags & NORM_IGNORESYMBOLS) out.Include(cfIgnoreSymbols);
  if (flags & SORT_STRINGSORT) out.Include(cfStringSort);
  return out;
}

const rtl::TCollator* CollatorOf(LCID validLocale, DWORD flags) {
  return rtl::TCollator::Find(CollationLocaleName(validLocale), CollateFlags(flags));
}

int Compare(const rtl::TCollator* collator, std::u16string_view s1, std::u16string_view s2) {
  // A null collator, from a refused locale or flag, ends here as 0.
  if (!collator) return 0;
  const int order = collator->Compare(s1, s2);
  return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

}  // namespace

const rtl::TCollator* LocaleCollator(LCID Locale, DWORD dwCmpFlags) {
  const std::optional<LCID> locale = ValidLocale(Locale, dwCmpFlags);
  return locale ? CollatorOf(*locale, dwCmpFlags) : nullptr;
}

int CompareStringW(LCID Locale, DWORD dwCmpFlags, const WCHAR* lpString1, int cchCount1, const WCHAR* lpString2,
                   int cchCount2) {
  if (!lpString1 || !lpString2) return 0;
  return Compare(LocaleCollator(Locale, dwCmpFlags), View(lpString1, cchCount1), View(lpString2, cchCount2));
}

int CompareStringA(LCID Locale, DWORD dwCmpFlags, const char* lpString1, int cchCount1, const char* lpString2,
                   int cchCount2) {
  const std::optional<LCID> locale = lpString1 && lpString2 ? ValidLocale(Locale, dwCmpFlags) : std::nullopt;
  if (!locale) return 0;
  const TLocaleEntry* entry = FindLocale(*locale);
  // Without a table row the system's ANSI code page decodes the text.
  const UINT codePage = entry ? entry->AnsiCodePage : CP_ACP;
  // The decoded strings are temporaries that live until Compare returns, so its views stay valid.
  return Compare(CollatorOf(*locale, dwCmpFlags), AnsiToString(View(lpString1, cchCount1), codePage),
                 AnsiToString(View(lpString2, cchCount2), codePage));
}

}  // namespace win
