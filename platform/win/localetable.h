// The locale table: every locale this system knows, by Windows locale
// identifier, with its language tag, ISO codes, English display name and
// code pages. The rows are generated once from ICU by tools/genlocales.sh and
// checked in (localetable.inc); they are sorted by identifier.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/win/windows.h"

namespace win {

struct TLocaleEntry {
  LCID Id;
  // "en-US"; with the script subtag where a language and country are written
  // in two scripts ("sr-Latn-RS"); the language alone for a neutral
  // identifier ("en" for $00000009).
  const char* Tag;
  // ISO 639 language code ("en") and ISO 3166 country code ("US", empty for a
  // neutral identifier).
  const char* Language;
  const char* Country;
  // English display name of the language and country ("English (United States)").
  const char* EnglishName;
  // Default ANSI code page and OEM code page; both 0 for a locale written
  // only in Unicode (Hindi, Georgian, Armenian ...).
  UINT AnsiCodePage;
  UINT OemCodePage;
};

// All rows, ascending by Id.
std::span<const TLocaleEntry> LocaleTable();
// The row of an identifier, or null.
const TLocaleEntry* FindLocale(LCID Id);

// The row of a language tag, compared ignoring letter case: the row whose tag
// is Tag; else the first row, in identifier order, whose tag equals Tag when
// both are read without their script subtag, so that "sr-RS" finds
// "sr-Latn-RS" and "zh-Hans-CN" finds "zh-CN"; null when none.
const TLocaleEntry* FindLocaleByTag(std::string_view Tag);

// The ICU locale of a row's identifier ("zh_CN", "es_ES@collation=traditional"
// for 0x040A), for ICU's collators, number formats and display names; empty
// for an identifier that is not in the table.
std::string IcuLocaleName(LCID Id);

// Tag without its script subtag, the second subtag when it has four letters:
// "sr-RS" for "sr-Latn-RS", "sr" for "sr-Latn"; other tags unchanged. The
// second step of every tag lookup compares tags in this form.
template <typename Char>
std::basic_string<Char> LangTagWithoutScript(std::basic_string_view<Char> Tag) {
  const auto first = Tag.find(Char('-'));
  if (first == Tag.npos) return std::basic_string<Char>(Tag);
  const auto second = Tag.find(Char('-'), first + 1);
  const auto end = second == Tag.npos ? Tag.size() : second;
  if (end - first - 1 != 4) return std::basic_string<Char>(Tag);
  std::basic_string<Char> result(Tag.substr(0, first));
  result += Tag.substr(end);
  return result;
}

}  // namespace win
