/*
 * Checks the table of Windows locale identifiers and the lookups built on it. Identifiers and
 * language tags must lead to a row, or to null when there is none, and the row supplies the names
 * and code pages. The ICU name and the tag without script are tested as separate conversions.
 * Sample rows cover the special cases, while the tests for order and for tags walk the whole
 * table.
 */
#include "platform/win/localetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace win {
namespace {

TEST(LocaleTableTest, RowsAscendByIdWithoutDuplicates) {
  const auto table = LocaleTable();
  ASSERT_GT(table.size(), 400u);
  // Looks for a neighbouring pair whose first identifier is greater than or equal to the second.
  // Finding none proves strictly rising order, which rules out duplicates as well.
  EXPECT_TRUE(std::ranges::adjacent_find(table, std::greater_equal<>(), &TLocaleEntry::Id) == table.end());
}

TEST(LocaleTableTest, RowsCarryTagCodesNameAndCodePages) {
  const struct {
    LCID id;
    const char* tag;
    const char* language;
    const char* country;
    // Both code pages are 0 in the rows for languages without one, such as hi-IN. They may also
    // differ within a language: en-US has OEM page 437, plain en has 850.
    UINT ansi;
    UINT oem;
  } cases[] = {
      {0x0409, "en-US", "en", "US", 1252, 437},      {0x0009, "en", "en", "", 1252, 850},
      {0x0407, "de-DE", "de", "DE", 1252, 850},      {0x0804, "zh-CN", "zh", "CN", 936, 936},
      {0x1004, "zh-SG", "zh", "SG", 936, 936},       {0x0404, "zh-TW", "zh", "TW", 950, 950},
      {0x0C04, "zh-HK", "zh", "HK", 950, 950},       {0x1404, "zh-MO", "zh", "MO", 950, 950},
      {0x0004, "zh-Hans", "zh", "", 936, 936},       {0x7C04, "zh-Hant", "zh", "", 950, 950},
      {0x0411, "ja-JP", "ja", "JP", 932, 932},       {0x0412, "ko-KR", "ko", "KR", 949, 949},
      {0x041E, "th-TH", "th", "TH", 874, 874},       {0x042A, "vi-VN", "vi", "VN", 1258, 1258},
      {0x0405, "cs-CZ", "cs", "CZ", 1250, 852},      {0x0419, "ru-RU", "ru", "RU", 1251, 866},
      {0x0408, "el-GR", "el", "GR", 1253, 737},      {0x041F, "tr-TR", "tr", "TR", 1254, 857},
      {0x040D, "he-IL", "he", "IL", 1255, 862},      {0x0401, "ar-SA", "ar", "SA", 1256, 720},
      {0x0429, "fa-IR", "fa", "IR", 1256, 720},      {0x0425, "et-EE", "et", "EE", 1257, 775},
      {0x0439, "hi-IN", "hi", "IN", 0, 0},           {0x0437, "ka-GE", "ka", "GE", 0, 0},
      {0x042B, "hy-AM", "hy", "AM", 0, 0},           {0x241A, "sr-Latn-RS", "sr", "RS", 1250, 852},
      {0x281A, "sr-Cyrl-RS", "sr", "RS", 1251, 866}, {0x042C, "az-Latn-AZ", "az", "AZ", 1254, 857},
      {0x082C, "az-Cyrl-AZ", "az", "AZ", 1251, 866}, {0x0443, "uz-Latn-UZ", "uz", "UZ", 1254, 857},
      {0x0843, "uz-Cyrl-UZ", "uz", "UZ", 1251, 866}, {0x141A, "bs-Latn-BA", "bs", "BA", 1250, 852},
      {0x201A, "bs-Cyrl-BA", "bs", "BA", 1251, 866}, {0x0803, "ca-ES-valencia", "ca", "ES", 1252, 850},
      {0x580A, "es-419", "es", "419", 1252, 850},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const TLocaleEntry* entry = FindLocale(c.id);
    // Stops the test on a missing row, because the checks below read through the pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->Tag, c.tag);
    EXPECT_STREQ(entry->Language, c.language);
    EXPECT_STREQ(entry->Country, c.country);
    EXPECT_EQ(entry->AnsiCodePage, c.ansi);
    EXPECT_EQ(entry->OemCodePage, c.oem);
  }
  EXPECT_STREQ(FindLocale(0x0409)->EnglishName, "English (United States)");
  EXPECT_STREQ(FindLocale(0x0009)->EnglishName, "English");
  EXPECT_STREQ(FindLocale(0x281A)->EnglishName, "Serbian (Cyrillic, Serbia)");
}

TEST(LocaleTableTest, UnknownIdentifiersHaveNoRow) {
  // 0x10409 has the low 16 bits of en-US, so a lookup that cut the identifier to 16 bits would
  // wrongly find a row. The identifiers 0x0000 and 0x0400, which stand for defaults, are not
  // resolved at this level.
  for (LCID id : {0x0000u, 0x007Fu, 0x0400u, 0x0FFFu, 0x10409u}) {
    EXPECT_EQ(FindLocale(id), nullptr) << std::hex << id;
    EXPECT_EQ(IcuLocaleName(id), "") << std::hex << id;
  }
}

// Case is ignored, and an exact match wins: sr-Latn finds its own row 0x701A. Otherwise the script
// is left out on both sides, so zh-Hans-CN finds zh-CN, and sr-RS fits both sr-Latn-RS and
// sr-Cyrl-RS, of which the lower identifier 0x241A is taken.
TEST(LocaleTableTest, TagsFindTheirRowExactlyElseWithoutTheScript) {
  const struct {
    const char* tag;
    LCID id;  // 0: none
  } cases[] = {
      {"en-US", 0x0409},          {"EN-us", 0x0409},      {"en", 0x0009},
      {"sr-Latn-RS", 0x241A},     {"SR-cyrl-rs", 0x281A}, {"sr-RS", 0x241A},
      {"sr-Latn", 0x701A},        {"uz-UZ", 0x0443},      {"zh-Hans-CN", 0x0804},
      {"zh-Hant-TW", 0x0404},     {"ha-Latn-NG", 0x0468}, {"es-ES", 0x040A},
      {"ca-ES-valencia", 0x0803}, {"xx-YY", 0},           {"", 0},
      {"en-Latn", 0x0009},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const TLocaleEntry* entry = FindLocaleByTag(c.tag);
    // 0 can stand for no row because no row has that identifier.
    EXPECT_EQ(entry ? entry->Id : 0, c.id);
  }
}

// Every row's tag finds the row itself, unless a lower identifier has the
// same tag (Spanish in traditional sort order shares es-ES).
TEST(LocaleTableTest, EveryTagLeadsBackToItsFirstRow) {
  for (const TLocaleEntry& entry : LocaleTable()) {
    // The search cannot fail, since the entry itself is in the table. One side is made a
    // std::string so that characters are compared, not pointers. The result is compared by address
    // below, so each call of LocaleTable() must show the same rows in memory.
    const TLocaleEntry* first =
        &*std::ranges::find_if(LocaleTable(), [&](const TLocaleEntry& e) { return std::string(e.Tag) == entry.Tag; });
    EXPECT_EQ(FindLocaleByTag(entry.Tag), first) << entry.Tag;
  }
}

TEST(LocaleTableTest, IcuLocaleNameKeepsWhatTheTagLeavesOut) {
  EXPECT_EQ(IcuLocaleName(0x0804), "zh_CN");
  EXPECT_EQ(IcuLocaleName(0x241A), "sr_Latn_RS");
  // The tag of this row is plain es-ES; the ICU name also has to carry the sort order, or it would
  // mean the modern one.
  EXPECT_EQ(IcuLocaleName(0x040A), "es_ES@collation=traditional");
  EXPECT_EQ(IcuLocaleName(0x0009), "en");
}

// The length decides: Latn has four letters and goes, while US and 419 stay. In ca-ES-valencia the
// second subtag is ES, so nothing is dropped, and sr-Latn leaves no hyphen behind.
TEST(LocaleTableTest, LangTagWithoutScriptDropsOnlyAFourLetterSecondSubtag) {
  const struct {
    std::string_view tag;
    std::string_view expected;
  } cases[] = {
      {"sr-Latn-RS", "sr-RS"},
      {"sr-Latn", "sr"},
      {"en-US", "en-US"},
      {"en", "en"},
      {"es-419", "es-419"},
      {"ca-ES-valencia", "ca-ES-valencia"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LangTagWithoutScript(c.tag), c.expected) << c.tag;
  EXPECT_EQ(LangTagWithoutScript(std::u16string_view(u"uz-Cyrl-UZ")), u"uz-UZ");
}

}  // namespace
}  // namespace win
