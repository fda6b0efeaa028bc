/*
 * Checks how GetEggString wraps a text by a pattern read from the registry, and how GetEggStatus
 * answers for a marked item. Write stores a pattern under a status and kind; Egg looks it up and
 * returns the wrapped text. The unit remembers what it read, so the order of writes and lookups
 * decides what a test sees.
 */
#include "translation/model/uvoeggsupport.h"

#include <gtest/gtest.h>

#include "platform/win/registry.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvostrs.h"

namespace uvobase {
namespace {

// The unit started on the test's own (empty) registry and shut down after
// the test.
class UvoeggsupportTest : public ::testing::Test {
 protected:

  static void Write(const String& Name, const String& Pattern) {
    win::TRegistryIniFile(UVOBaseRegKey()).WriteString(u"EggFormat", Name, Pattern);
  }
  static String Egg(TResStatus Status, const String& Kind, const String& Text, bool Expected = true) {
    String Res;
    EXPECT_EQ(GetEggString(Status, Kind, Text, u"default", Res), Expected) << rtl::StringToUtf8(Kind);
    return Res;
  }

  TStartedEngineUnits units_{"Uvoeggsupport"};
};

TEST_F(UvoeggsupportTest, AppliesPatterns) {
  struct Case {
    const char16_t* Pattern;
    const char16_t* Text;
    const char16_t* Expected;
  };
  const Case cases[] = {
      {u"[%S]", u"Datei", u"[Datei]"},
      {u"<%s|%S>", u"ab", u"<ab|ab>"},
      {u"%%%S", u"ab", u"%ab"},
      {u"%%S", u"ab", u"%S"},
      {u"XXX", u"ab", u"XXX"},
      {u"100%", u"ab", u"100%"},
      // The text is copied as it is, whatever it holds.
      {u"[%S]", u"50%% \xFEDC %S", u"[50%% \xFEDC %S]"},
  };
  rtl::Integer i = 0;
  // Each case gets a kind of its own, K0, K1 and on: under a repeated name the cached pattern of
  // the case before would be applied.
  for (const auto& c : cases) {
    const String kind = u"K" + rtl::IntToStr(i++);
    Write(u"Translated." + kind, c.Pattern);
    EXPECT_EQ(Egg(rsTranslated, kind, c.Text), c.Expected) << rtl::StringToUtf8(c.Pattern);
  }
}

TEST_F(UvoeggsupportTest, MissingOrEmptyPatternKeepsDefault) {
  Write(u"Hold.MFM", u"");
  EXPECT_EQ(Egg(rsHold, u"MFM", u"abc", false), u"default");
  EXPECT_EQ(Egg(rsEgged, u"MFM", u"abc", false), u"default");
}

TEST_F(UvoeggsupportTest, CachesTheLastValueName) {
  Write(u"UnTranslated.MFM", u"(%S)");
  Write(u"DoNotTranslate.MFM", u"!%S");
  EXPECT_EQ(Egg(rsUnTranslated, u"MFM", u"a"), u"(a)");
  // One name is remembered at a time: the changed pattern is ignored until the lookup for
  // DoNotTranslate displaces the old entry, after which {%S} is read.
  Write(u"UnTranslated.MFM", u"{%S}");
  EXPECT_EQ(Egg(rsUnTranslated, u"MFM", u"a"), u"(a)");
  EXPECT_EQ(Egg(rsDoNotTranslate, u"MFM", u"a"), u"!a");
  EXPECT_EQ(Egg(rsUnTranslated, u"MFM", u"a"), u"{a}");
}

TEST_F(UvoeggsupportTest, StatusOfMarkedItemsIsReadAtStartUp) {
  EXPECT_EQ(GetEggStatus(rsTranslated, u"MFM"), rsAutoTranslated);
  uvoeggsupport::Finalize();

  win::TRegistryIniFile(UVOBaseRegKey()).WriteBool(u"EggFormat", u"UseEggedStatus", true);
  // UseEggedStatus is taken over at start-up, so the unit is shut down and started again for the
  // new value to count, and the later false changes nothing.
  uvoeggsupport::Initialize();
  EXPECT_EQ(GetEggStatus(rsHold, u"RC"), rsEgged);
  win::TRegistryIniFile(UVOBaseRegKey()).WriteBool(u"EggFormat", u"UseEggedStatus", false);
  EXPECT_EQ(GetEggStatus(rsHold, u"RC"), rsEgged);
}

}  // namespace
}  // namespace uvobase
