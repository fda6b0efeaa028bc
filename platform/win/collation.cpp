#include "platform/win/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win/codepages.h"
#include "platform/win/localetable.h"
#include "platform/win/nls.h"
#include "platform/win/syssettings.h"

namespace win {

namespace {

constexpr DWORD kCollatorFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS;
constexpr DWORD kKnownFlags = kCollatorFlags | SORT_STRINGSORT;

struct CollatorClose {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorClose>;

CollatorPtr OpenCollator(LCID locale, DWORD flags) {
  const std::string name = locale == LOCALE_INVARIANT ? std::string("root") : IcuLocaleName(locale);
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator(ucol_open(name.c_str(), &status));
  if (U_FAILURE(status)) return nullptr;
  const bool ignoreCase = (flags & NORM_IGNORECASE) != 0;
  const bool ignoreNonSpace = (flags & NORM_IGNORENONSPACE) != 0;
  UCollator* c = collator.get();
  ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  ucol_setAttribute(c, UCOL_STRENGTH,
                    ignoreNonSpace ? UCOL_PRIMARY
                    : ignoreCase   ? UCOL_SECONDARY
                                   : UCOL_TERTIARY,
                    &status);
  if (ignoreNonSpace && !ignoreCase) ucol_setAttribute(c, UCOL_CASE_LEVEL, UCOL_ON, &status);
  if (flags & NORM_IGNORESYMBOLS) {
    ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
    ucol_setMaxVariable(c, UCOL_REORDER_CODE_CURRENCY, &status);
  }
  return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// Collators are opened once per locale and flags and never changed
// afterwards: ICU collators compare concurrently as long as nobody changes
// their attributes.
const UCollator* CollatorFor(LCID locale, DWORD flags) {
  static std::mutex mutex;
  static std::map<std::pair<LCID, DWORD>, CollatorPtr> cache;
  const std::lock_guard lock(mutex);
  auto [it, added] = cache.try_emplace({locale, flags & kCollatorFlags});
  if (added) it->second = OpenCollator(locale, flags);
  return it->second.get();
}

// The locale a valid call compares in: a row of the locale table or
// LOCALE_INVARIANT.
std::optional<LCID> ValidLocale(LCID Locale, DWORD flags, const void* string1, const void* string2) {
  if (!string1 || !string2 || (flags & ~kKnownFlags) != 0) return std::nullopt;
  if (Locale == 0 || Locale == LOCALE_USER_DEFAULT)
    Locale = GetUserDefaultLCID();
  else if (Locale == LOCALE_SYSTEM_DEFAULT)
    Locale = GetSystemDefaultLCID();
  if (Locale != LOCALE_INVARIANT && !FindLocale(Locale)) return std::nullopt;
  return Locale;
}

template <typename C>
std::basic_string_view<C> View(const C* s, int count) {
  return count < 0 ? std::basic_string_view<C>(s) : std::basic_string_view<C>(s, static_cast<std::size_t>(count));
}

bool IsWordSortMark(char16_t c) {
  return c == u'-' || c == u'\'';
}

std::u16string WithoutWordSortMarks(std::u16string_view s) {
  std::u16string out(s);
  std::erase_if(out, IsWordSortMark);
  return out;
}

std::u16string FoldCase(std::u16string_view s) {
  std::u16string out(s.size(), u'\0');
  const auto length = static_cast<int32_t>(s.size());
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = u_strFoldCase(out.data(), length, s.data(), length, U_FOLD_CASE_DEFAULT, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    needed = u_strFoldCase(out.data(), needed, s.data(), length, U_FOLD_CASE_DEFAULT, &status);
  }
  out.resize(static_cast<std::size_t>(needed));
  return out;
}

UCollationResult Collate(const UCollator* collator, std::u16string_view s1, std::u16string_view s2) {
  return ucol_strcoll(collator, s1.data(), static_cast<int32_t>(s1.size()), s2.data(), static_cast<int32_t>(s2.size()));
}

int ToCompareResult(int order) {
  return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

// Each step decides only when the one before found the texts equal, so the
// order is that of a compound key and stays a total order.
int Compare(LCID locale, DWORD flags, std::u16string_view s1, std::u16string_view s2) {
  const UCollator* collator = CollatorFor(locale, flags);
  if (!collator) return 0;
  const bool wordSort = (flags & (SORT_STRINGSORT | NORM_IGNORESYMBOLS)) == 0;
  const bool marks = wordSort && (std::ranges::any_of(s1, IsWordSortMark) || std::ranges::any_of(s2, IsWordSortMark));
  UCollationResult order =
      marks ? Collate(collator, WithoutWordSortMarks(s1), WithoutWordSortMarks(s2)) : Collate(collator, s1, s2);
  if (order == UCOL_EQUAL && marks) order = Collate(collator, s1, s2);
  if (order != UCOL_EQUAL) return ToCompareResult(order);
  if (flags & (NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS)) return CSTR_EQUAL;
  if (flags & NORM_IGNORECASE) return ToCompareResult(FoldCase(s1).compare(FoldCase(s2)));
  return ToCompareResult(s1.compare(s2));
}

}  // namespace

int CompareStringW(LCID Locale, DWORD dwCmpFlags, const WCHAR* lpString1, int cchCount1, const WCHAR* lpString2,
                   int cchCount2) {
  const std::optional<LCID> locale = ValidLocale(Locale, dwCmpFlags, lpString1, lpString2);
  if (!locale) return 0;
  return Compare(*locale, dwCmpFlags, View(lpString1, cchCount1), View(lpString2, cchCount2));
}

int CompareStringA(LCID Locale, DWORD dwCmpFlags, const char* lpString1, int cchCount1, const char* lpString2,
                   int cchCount2) {
  const std::optional<LCID> locale = ValidLocale(Locale, dwCmpFlags, lpString1, lpString2);
  if (!locale) return 0;
  const TLocaleEntry* entry = FindLocale(*locale);
  const UINT codePage = entry ? entry->AnsiCodePage : CP_ACP;
  return Compare(*locale, dwCmpFlags, AnsiToString(View(lpString1, cchCount1), codePage),
                 AnsiToString(View(lpString2, cchCount2), codePage));
}

}  // namespace win
