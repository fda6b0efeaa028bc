/*
 * Checks the calls that enumerate locales and that answer single facts about one. The enumeration
 * reports through a plain callback, which stores what it gets in variables of this file that the
 * fixture clears before each test. The queries go through a helper that turns a failed call into a
 * visible text, and run under pinned settings, because default locales and display names depend on
 * the user's locale. The display names are compared with ICU's own for every row of the locale
 * table.
 */
#include "platform/win/nls.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/system.h"
#include "platform/win/localetable.h"
#include "testing/pinnedsettings.h"

namespace win {
namespace {

// What the enumeration delivered, and after how many it stops.
std::vector<rtl::String> delivered;
// 0 means never stop: the callback compares after adding an entry, when the count is at least 1.
std::size_t stopAfter = 0;

// The callback gets nothing but the text, so it has to use variables outside itself. Returning
// FALSE asks the enumeration to end.
BOOL Collect(LPWSTR text) {
  delivered.emplace_back(text);
  return delivered.size() == stopAfter ? FALSE : TRUE;
}

class EnumSystemLocalesTest : public ::testing::Test {
 protected:
  // The variables outlive a test, so entries of an earlier one would otherwise be counted again.
  void SetUp() override {
    delivered.clear();
    stopAfter = 0;
  }
};

TEST_F(EnumSystemLocalesTest, DeliversEveryLocaleAsEightHexDigits) {
  EXPECT_EQ(EnumSystemLocalesW(Collect, LCID_SUPPORTED), TRUE);
  ASSERT_EQ(delivered.size(), LocaleTable().size());
  EXPECT_EQ(delivered.front(), u"00000001");
  EXPECT_NE(std::ranges::find(delivered, u"00000409"), delivered.end());
  // The letter digit shows that the identifiers are written with capital hex digits.
  EXPECT_NE(std::ranges::find(delivered, u"0000040A"), delivered.end());
  EXPECT_NE(std::ranges::find(delivered, u"00000009"), delivered.end());
}

TEST_F(EnumSystemLocalesTest, StopsWhenTheProcedureSaysSo) {
  stopAfter = 3;
  // An enumeration that the callback ends early still counts as a success.
  EXPECT_EQ(EnumSystemLocalesW(Collect, LCID_INSTALLED), TRUE);
  EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(EnumSystemLocalesTest, FlagsAndProcedureAreChecked) {
  EXPECT_EQ(EnumSystemLocalesW(nullptr, LCID_SUPPORTED), FALSE);
  EXPECT_EQ(EnumSystemLocalesW(Collect, 0), FALSE);
  // This flag is accepted on its own but delivers nothing. The check that follows covers all three
  // calls, so the two refused ones may not have called back either.
  EXPECT_EQ(EnumSystemLocalesW(Collect, LCID_ALTERNATE_SORTS), TRUE);
  EXPECT_TRUE(delivered.empty());
}

rtl::String Info(LCID locale, LCTYPE type) {
  WCHAR buffer[256] = {};
  const int length = GetLocaleInfoW(locale, type, buffer, 256);
  // The length includes the terminator, so one is taken off. An empty answer has length 1 and
  // gives an empty text, which keeps it apart from a failure with length 0.
  return length > 0 ? rtl::String(buffer, length - 1) : u"(failed)";
}

// Pins the settings for each test, so that names such as "German (Germany)" do not depend on the
// machine's own locale.
class GetLocaleInfoTest : public ::testing::Test {
 protected:
  ::testing::PinnedSettings pinned_;
};

TEST_F(GetLocaleInfoTest, AnswersTheFieldsOfTheTable) {
  const struct {
    LCID locale;
    LCTYPE type;
    const char16_t* expected;
  } cases[] = {
      {0x0804, LOCALE_IDEFAULTANSICODEPAGE, u"936"},
      {0x0419, LOCALE_IDEFAULTANSICODEPAGE, u"1251"},
      {0x0419, LOCALE_IDEFAULTCODEPAGE, u"866"},
      {0x0439, LOCALE_IDEFAULTANSICODEPAGE, u"0"},
      {0x0409, LOCALE_SISO639LANGNAME, u"en"},
      {0x0409, LOCALE_SISO3166CTRYNAME, u"US"},
      {0x0009, LOCALE_SISO3166CTRYNAME, u""},
      {0x0409, LOCALE_SNAME, u"en-US"},
      {0x241A, LOCALE_SNAME, u"sr-Latn-RS"},
      {0x0009, LOCALE_SNAME, u"en"},
      {0x0407, LOCALE_SENGLANGUAGE, u"German"},
      {0x0804, LOCALE_SENGLANGUAGE, u"Chinese"},
      {0x0407, LOCALE_SLANGUAGE, u"German (Germany)"},
      {0x0FFF, LOCALE_SNAME, u"(failed)"},
      {0x0409, 0x7777, u"(failed)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.locale << " " << c.type);
    EXPECT_EQ(Info(c.locale, c.type), c.expected);
  }
}

// LOCALE_SLANGUAGE follows the user's language, here Chinese, while LOCALE_SENGLANGUAGE stays
// English whatever the user has.
TEST(GetLocaleInfoUiTest, DisplayNamesAreInTheUsersLanguage) {
  ::testing::PinnedSettings pinned({.AnsiCodePage = 936, .OEMCodePage = 936, .UserLCID = 0x0804});
  EXPECT_EQ(Info(0x0407, LOCALE_SLANGUAGE), u"德语（德国）");
  EXPECT_EQ(Info(0x0407, LOCALE_SENGLANGUAGE), u"German");
}

// Every display name is ICU's own display name of the locale in the user's
// language, names with keywords included ("es_ES@collation=traditional"),
// also after the user's language changed and changed back. The users' locales
// are read from ICU's data in each way it has: from a parent (en_US, de_DE),
// from data of their own (pt_PT), through an alias (zh_TW, zh_CN) and from
// nothing but ICU's default locale (st).
TEST(GetLocaleInfoUiTest, DisplayNamesOfEveryLocaleAreIcusOwn) {
  for (const LCID user :
       {LCID{0x0409}, LCID{0x0407}, LCID{0x0804}, LCID{0x0816}, LCID{0x0404}, LCID{0x0030}, LCID{0x0409}}) {
    ::testing::PinnedSettings pinned({.UserLCID = user});
    const std::string inLocale = IcuLocaleName(user);
    for (const TLocaleEntry& entry : LocaleTable()) {
      const std::string locale = IcuLocaleName(entry.Id);
      UChar text[256] = {};
      UErrorCode status = U_ZERO_ERROR;
      const int32_t length = uloc_getDisplayName(locale.c_str(), inLocale.c_str(), text, 256, &status);
      // Where ICU fails or gives an empty name, the English name from the table is expected
      // instead. The text is built from its length, so it needs no terminator.
      const rtl::String expected =
          U_SUCCESS(status) && length > 0 ? rtl::String(text, text + length) : rtl::ToString(entry.EnglishName);
      // Ends the test at the first difference; a wrong language would otherwise report nearly
      // every row.
      ASSERT_EQ(Info(entry.Id, LOCALE_SLANGUAGE), expected) << locale << " in " << inLocale;
    }
  }
}

TEST_F(GetLocaleInfoTest, DefaultLocalesResolveThroughTheSettings) {
  ::testing::PinnedSettings pinned({.UserLCID = 0x0411, .SystemLCID = 0x0419});
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SNAME), u"ja-JP");
  EXPECT_EQ(Info(LOCALE_NEUTRAL, LOCALE_SNAME), u"ja-JP");
  EXPECT_EQ(Info(LOCALE_SYSTEM_DEFAULT, LOCALE_SNAME), u"ru-RU");
}

// "en-US" needs 6 characters with its terminator. Size 0 asks for that number, while size 5, a
// negative size and a null buffer with a size all fail with 0.
TEST_F(GetLocaleInfoTest, BufferSizeFollowsTheWindowsRules) {
  WCHAR buffer[8];
  std::ranges::fill(buffer, u'#');
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SNAME, nullptr, 0), 6);
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SNAME, buffer, 5), 0);
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SNAME, buffer, -1), 0);
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SNAME, nullptr, 6), 0);
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SNAME, buffer, 6), 6);
  // The length 7 is given because the text contains a zero. The # after it shows that nothing was
  // written behind the terminator.
  EXPECT_EQ(rtl::String(buffer, 7), rtl::String(u"en-US\0#", 7));
}

}  // namespace
}  // namespace win
