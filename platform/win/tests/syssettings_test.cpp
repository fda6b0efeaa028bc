/*
 * Checks how the process-wide settings (locale ids, code pages, separators, collation and time
 * zone) follow the environment and how setters and pins change them. A test normally calls
 * SetLocale, which changes LANG and LC_ALL and resets the settings, and then reads the results
 * through the Win32 and rtl functions. Expected separators come from a fixed table or from ICU's
 * own formats. Because the state is shared by the whole process, the fixture and PinnedSettings
 * put it back afterwards.
 */
#include "platform/win/syssettings.h"

#include <gtest/gtest.h>
#include <unicode/udat.h>
#include <unicode/unum.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/localetable.h"
#include "testing/pinnedsettings.h"
#include "testing/scopedenv.h"

namespace win {
namespace {

// Each test reads the settings from an environment of its own and leaves
// them as the process had them.
class SysSettingsTest : public ::testing::Test {
 protected:
  // Null unsets the variable.
  void SetLocale(const char* lang, const char* lcAll = nullptr) {
    env_.Set("LANG", lang);
    env_.Set("LC_ALL", lcAll);
    // Comes after both variables, so that settings derived from here on see the new pair and not a
    // mix of old and new.
    ResetSystemSettings();
  }

  // Settings, format settings, collation and time zone are process-wide:
  // pinned here, they get their values back after the environment.
  ::testing::PinnedSettings restore_;
  ::testing::ScopedEnv env_;
};

// A value's script is its likely one ("sr_RS" is Cyrillic) unless a modifier
// says otherwise ("@latin"); modifiers that name no locale ("@euro") do not count.
TEST_F(SysSettingsTest, LocaleAndCodePagesFollowLang) {
  // A bare language takes its usual country, so "de" gives the same row as "de_DE". "C", "POSIX",
  // an unset LANG and the unknown "xx_YY" all fall back to US English, 0x0409. Hindi has neither
  // an ANSI nor an OEM code page, which reads as 0. Finnish is the row whose time separator is not
  // a colon.
  const struct {
    const char* lang;
    LCID lcid;
    UINT ansi;
    UINT oem;
    char16_t decimal;
    char16_t time;
  } cases[] = {
      {"zh_CN.UTF-8", 0x0804, 936, 936, u'.', u':'},
      {"zh_TW.UTF-8", 0x0404, 950, 950, u'.', u':'},
      {"ja_JP.UTF-8", 0x0411, 932, 932, u'.', u':'},
      {"ko_KR.UTF-8", 0x0412, 949, 949, u'.', u':'},
      {"de_DE.UTF-8", 0x0407, 1252, 850, u',', u':'},
      {"de", 0x0407, 1252, 850, u',', u':'},
      {"en_US.UTF-8", 0x0409, 1252, 437, u'.', u':'},
      {"en_GB.UTF-8", 0x0809, 1252, 850, u'.', u':'},
      {"fi_FI.UTF-8", 0x040B, 1252, 850, u',', u'.'},
      {"ru_RU.UTF-8", 0x0419, 1251, 866, u',', u':'},
      {"pl_PL.UTF-8", 0x0415, 1250, 852, u',', u':'},
      {"sr_RS@latin", 0x241A, 1250, 852, u',', u':'},
      {"tr_TR.UTF-8", 0x041F, 1254, 857, u',', u':'},
      {"el_GR.UTF-8", 0x0408, 1253, 737, u',', u':'},
      {"he_IL.UTF-8", 0x040D, 1255, 862, u'.', u':'},
      {"hi_IN.UTF-8", 0x0439, 0, 0, u'.', u':'},
      {"C", 0x0409, 1252, 437, u'.', u':'},
      {"C.UTF-8", 0x0409, 1252, 437, u'.', u':'},
      {"POSIX", 0x0409, 1252, 437, u'.', u':'},
      {nullptr, 0x0409, 1252, 437, u'.', u':'},
      {"xx_YY", 0x0409, 1252, 437, u'.', u':'},
      {"sr_RS.UTF-8", 0x281A, 1251, 866, u',', u':'},
      {"uz_UZ.UTF-8", 0x0443, 1254, 857, u',', u':'},
      {"zh_HK.UTF-8", 0x0C04, 950, 950, u'.', u':'},
      {"ca_ES.UTF-8@valencia", 0x0803, 1252, 850, u',', u':'},
      {"de_DE@euro", 0x0407, 1252, 850, u',', u':'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "(unset)");
    SetLocale(c.lang);
    // After a reset the user, system and thread locales agree; they part when a setter changes one
    // of them.
    EXPECT_EQ(GetUserDefaultLCID(), c.lcid);
    EXPECT_EQ(GetSystemDefaultLCID(), c.lcid);
    EXPECT_EQ(GetThreadLocale(), c.lcid);
    EXPECT_EQ(GetACP(), c.ansi);
    EXPECT_EQ(GetOEMCP(), c.oem);
    EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, c.decimal);
    EXPECT_EQ(rtl::FormatSettings().TimeSeparator, c.time);
  }
}

// The separators are those a number format of the locale writes: read from
// the locale's symbols, held here against ICU's own number format.
TEST_F(SysSettingsTest, NumberSeparatorsAreThoseOfTheLocalesNumberFormat) {
  // Returns the symbol as a string, not a character, because ICU allows symbols of several UTF-16
  // units. The caller can then tell by the size whether it fits a one-character setting.
  const auto formatSymbol = [](const char* locale, UNumberFormatSymbol symbol) {
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status);
    UChar text[8] = {};
    const int32_t length = unum_getSymbol(format, symbol, text, 8, &status);
    unum_close(format);
    return std::u16string(text, static_cast<std::size_t>(std::max(length, 0)));
  };
  for (const char* lang : {"en_US", "de_DE", "fr_FR", "de_CH", "hi_IN", "ar_SA", "ru_RU"}) {
    SCOPED_TRACE(lang);
    SetLocale((std::string(lang) + ".UTF-8").c_str());
    EXPECT_EQ(std::u16string(1, rtl::FormatSettings().DecimalSeparator),
              formatSymbol(lang, UNUM_DECIMAL_SEPARATOR_SYMBOL));
    const std::u16string grouping = formatSymbol(lang, UNUM_GROUPING_SEPARATOR_SYMBOL);
    // ThousandSeparator holds a single character. When ICU's grouping symbol is not exactly one
    // unit long, a comma is expected in its place.
    EXPECT_EQ(std::u16string(1, rtl::FormatSettings().ThousandSeparator), grouping.size() == 1 ? grouping : u",");
  }
}

// The time separator is read from the locale's data, and is the character
// after the hours in the short time pattern of ICU's own time format, for
// every locale of the table that a LANG of its ICU name selects.
TEST_F(SysSettingsTest, TimeSeparatorIsThatOfTheLocalesTimeFormat) {
  const auto formatSeparator = [](const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    // With UDAT_NONE for the date the pattern holds the time alone, so the first hour letter found
    // belongs to the short time.
    UDateFormat* format = udat_open(UDAT_SHORT, UDAT_NONE, locale.c_str(), nullptr, -1, nullptr, -1, &status);
    UChar text[64] = {};
    const int32_t length = udat_toPattern(format, false, text, 64, &status);
    udat_close(format);
    const std::u16string_view pattern(text, static_cast<std::size_t>(std::max(length, 0)));
    const auto hours = pattern.find_first_of(u"HhKk");
    // Skips the whole run of the hour letter: in "HH:mm" the run starts at 0 and the character at
    // 2, the colon, is taken; in "H.mm" it is the point at 1. Without an hour letter npos is
    // passed on and the next line answers with a colon.
    const auto after = hours == pattern.npos ? hours : pattern.find_first_not_of(pattern[hours], hours);
    const char16_t c = after == pattern.npos ? u':' : pattern[after];
    // A letter, quote or space after the hours begins other text, such as a day period or a quoted
    // literal, and is no separator; a colon is expected then.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'' || c == u' ' ? u':' : c;
  };
  std::size_t checked = 0;
  for (const TLocaleEntry& entry : LocaleTable()) {
    const std::string locale = IcuLocaleName(entry.Id);
    SetLocale((locale + ".UTF-8").c_str());
    // The ICU name of an entry can select a different id of the table. Such an entry is skipped,
    // since the settings then describe another locale than the one compared.
    if (GetUserDefaultLCID() != entry.Id) continue;
    EXPECT_EQ(rtl::FormatSettings().TimeSeparator, formatSeparator(locale)) << locale;
    ++checked;
  }
  // Keeps the test from passing with nearly everything skipped: more than half of the table must
  // have been compared.
  EXPECT_GT(checked, LocaleTable().size() / 2);
}

TEST_F(SysSettingsTest, LcAllOverridesLangAndSetsTheCollation) {
  SetLocale("de_DE.UTF-8", "zh_CN.UTF-8");
  EXPECT_EQ(GetUserDefaultLCID(), 0x0804u);
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(rtl::CollationLocale(), "zh_CN");
  // An empty LC_ALL counts as unset, so LANG decides again.
  SetLocale("de_DE.UTF-8", "");
  EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
  EXPECT_EQ(rtl::CollationLocale(), "de_DE");
}

TEST_F(SysSettingsTest, SettersChangeOneSettingEach) {
  SetLocale("en_US.UTF-8");
  SetAnsiCodePage(936);
  SetOEMCodePage(437);
  SetSystemDefaultLCID(0x0411);
  SetUserDefaultLCID(0x0804);
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(GetOEMCP(), 437u);
  EXPECT_EQ(GetSystemDefaultLCID(), 0x0411u);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0804u);
  // The collation goes with the user locale, 0x0804, and not with the system locale, 0x0411.
  EXPECT_EQ(rtl::CollationLocale(), "zh_CN");
  // Setting the user and system defaults leaves the thread locale at the value from SetLocale.
  EXPECT_EQ(GetThreadLocale(), 0x0409u);
  EXPECT_EQ(SetThreadLocale(0x0407), TRUE);
  EXPECT_EQ(GetThreadLocale(), 0x0407u);
  // An id that names no locale is refused, and the thread keeps 0x0407.
  EXPECT_EQ(SetThreadLocale(0xFFFF), FALSE);
  EXPECT_EQ(GetThreadLocale(), 0x0407u);
  // A reset drops what the setters stored and returns to the values of LANG, still en_US.
  ResetSystemSettings();
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetThreadLocale(), 0x0409u);
}

TEST_F(SysSettingsTest, TimeZoneMovesLocalTime) {
  // POSIX counts the offset westwards, so "CST-8" lies eight hours ahead of UTC and the epoch,
  // midnight UTC, reads 08:00. localtime_r need not look at TZ again by itself, so the hour also
  // shows that the C library took up the new zone.
  SetTimeZone("CST-8");
  std::time_t epoch = 0;
  std::tm local{};
  localtime_r(&epoch, &local);
  EXPECT_EQ(local.tm_hour, 8);
}

TEST(PinnedSettingsTest, PinsForItsLifetimeAndRestoresAfterwards) {
  // The values of the process are noted before pinning, whatever they are, so the test does not
  // depend on the environment it is started in.
  const UINT acp = GetACP();
  const LCID user = GetUserDefaultLCID();
  const rtl::Char decimal = rtl::FormatSettings().DecimalSeparator;
  const std::string collation = rtl::CollationLocale();
  const char* tz = std::getenv("TZ");
  // Copied, because the pointer from getenv may not survive a change of TZ. The optional keeps an
  // unset TZ apart from an empty one.
  const std::optional<std::string> timeZone = tz ? std::optional<std::string>(tz) : std::nullopt;
  {
    ::testing::PinnedSettings pinned({.AnsiCodePage = 932,
                                      .OEMCodePage = 932,
                                      .UserLCID = 0x0411,
                                      .SystemLCID = 0x0411,
                                      .ThreadLocale = 0x0411,
                                      .DecimalSeparator = u',',
                                      .TimeZone = "JST-9"});
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0411u);
    EXPECT_EQ(GetThreadLocale(), 0x0411u);
    // Japanese would write a point; the comma shows that a pinned separator wins over that of the
    // pinned locale.
    EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u',');
    EXPECT_STREQ(std::getenv("TZ"), "JST-9");
  }
  // The block has ended and the pin is destroyed, so the values noted at the start must be back.
  EXPECT_EQ(GetACP(), acp);
  EXPECT_EQ(GetUserDefaultLCID(), user);
  EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, decimal);
  EXPECT_EQ(rtl::CollationLocale(), collation);
  tz = std::getenv("TZ");
  // Compared as optionals: a TZ that was unset has to be unset again, not set to an empty string.
  EXPECT_EQ(tz ? std::optional<std::string>(tz) : std::nullopt, timeZone);
}

}  // namespace
}  // namespace win
