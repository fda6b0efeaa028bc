#include "platform/win/localetable.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <cctype>

namespace win {

namespace {

constexpr TLocaleEntry kLocales[] = {
#include "platform/win/localetable.inc"
};

bool SameAsciiText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::span<const TLocaleEntry> LocaleTable() {
  return kLocales;
}

const TLocaleEntry* FindLocale(LCID Id) {
  const auto it = std::ranges::lower_bound(kLocales, Id, {}, &TLocaleEntry::Id);
  return it != std::end(kLocales) && it->Id == Id ? &*it : nullptr;
}

const TLocaleEntry* FindLocaleByTag(std::string_view Tag) {
  const auto exact = std::ranges::find_if(kLocales, [&](const TLocaleEntry& e) { return SameAsciiText(e.Tag, Tag); });
  if (exact != std::end(kLocales)) return &*exact;
  const std::string key = LangTagWithoutScript(Tag);
  const auto loose = std::ranges::find_if(kLocales, [&](const TLocaleEntry& e) {
    return SameAsciiText(LangTagWithoutScript(std::string_view(e.Tag)), key);
  });
  return loose != std::end(kLocales) ? &*loose : nullptr;
}

// The table was generated from ICU's own identifier mapping, which also keeps
// what a tag leaves out (the traditional sort order of 0x040A); an ICU that
// no longer knows an identifier still reads its tag.
std::string IcuLocaleName(LCID Id) {
  const TLocaleEntry* entry = FindLocale(Id);
  if (!entry) return {};
  char name[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(Id, name, sizeof name, &status);
  if (U_SUCCESS(status) && uloc_getLCID(name) == Id) return name;
  status = U_ZERO_ERROR;
  uloc_forLanguageTag(entry->Tag, name, sizeof name, nullptr, &status);
  return U_SUCCESS(status) ? std::string(name) : std::string();
}

}  // namespace win
