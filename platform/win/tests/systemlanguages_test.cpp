/*
 * Holds the list of system languages against the locale table, then looks up known Windows
 * abbreviations by id. The first test covers the whole list, the second a few languages and two
 * ids that have none.
 */
#include "platform/win/systemlanguages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "platform/win/localetable.h"

namespace win {
namespace {

// Every country-specific locale is a system language, no neutral one is, and
// every extension is three upper-case letters that no other language has.
TEST(SystemLanguagesTest, AreTheCountryLocalesWithDistinctExtensions) {
  std::set<LCID> countryLocales;
  for (const TLocaleEntry& entry : LocaleTable())
    if (*entry.Country != '\0') countryLocales.insert(entry.Id);
  std::set<LCID> ids;
  std::set<std::string> exts;
  LCID previous = 0;
  for (const TSystemLanguage& language : SystemLanguages()) {
    // Strictly rising ids, starting above 0, rule out duplicates, which the set below would hide.
    EXPECT_LT(previous, language.Id);
    previous = language.Id;
    ids.insert(language.Id);
    const std::string ext = language.Ext;
    EXPECT_EQ(ext.size(), 3u) << ext;
    for (const char c : ext) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c))) << ext;
    // The insertion fails when an earlier language already has the extension.
    EXPECT_TRUE(exts.insert(ext).second) << ext;
  }
  // Equal sets check both directions: no country locale is left out and no neutral one is let in.
  EXPECT_EQ(ids, countryLocales);
}

TEST(SystemLanguagesTest, CarryTheWindowsAbbreviations) {
  const struct {
    LCID Id;
    const char* Ext;
  } cases[] = {{0x0407, "DEU"}, {0x040C, "FRA"}, {0x0409, "ENU"}, {0x0809, "ENG"},
               {0x0804, "CHS"}, {0x0404, "CHT"}, {0x0411, "JPN"}, {0x0416, "PTB"}};
  for (const auto& c : cases) {
    const TSystemLanguage* language = FindSystemLanguage(c.Id);
    ASSERT_NE(language, nullptr) << c.Ext;
    EXPECT_STREQ(language->Ext, c.Ext);
  }
  // 0x0007 is German without a country, so it has no entry, unlike 0x0407 above.
  EXPECT_EQ(FindSystemLanguage(0x0007), nullptr);
  EXPECT_EQ(FindSystemLanguage(0xFFFF), nullptr);
}

}  // namespace
}  // namespace win
