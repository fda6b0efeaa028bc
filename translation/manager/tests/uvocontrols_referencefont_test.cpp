/*
 * Checks how a font's character set is turned into a code page and a locale. The fixture's tests
 * hand a font with a known charset to one TReferenceFont and compare the code page or locale that
 * comes back. The reference font carries state from call to call, so the order of SetFont and
 * GetCodePage matters. The last test starts and stops the unit itself to watch the shared
 * ReferenceFont instance.
 */
#include "translation/manager/uvocontrols_referencefont.h"

#include <gtest/gtest.h>

#include "platform/win/syssettings.h"
#include "testing/languages.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {
namespace {

using ::testing::kEnglish;
constexpr win::LCID kRussian = 0x0419;
constexpr win::LCID kGreek = 0x0408;
using ::testing::kChinese;

class ReferenceFontTest : public ::testing::Test {
 protected:
  // Changes the font passed in and returns that same object, so a call can set the charset and
  // pass the font on in one expression.
  static pantil::TFont& WithCharset(pantil::TFont& Font, pantil::TFontCharset Charset) {
    Font.SetCharset(Charset);
    return Font;
  }

  TReferenceFont ref_;
  TStartedUnits units_{"Uvointlutils"};
};

TEST_F(ReferenceFontTest, CodePageOfTheCharacterSet) {
  const std::pair<pantil::TFontCharset, Integer> cases[] = {
      {pantil::ANSI_CHARSET, 1252}, {pantil::GB2312_CHARSET, 936}, {pantil::RUSSIAN_CHARSET, 1251},
      {pantil::THAI_CHARSET, 874},  {pantil::OEM_CHARSET, 0},      {pantil::MAC_CHARSET, 0},
  };
  for (const auto& [charset, codePage] : cases) {
    pantil::TFont font;
    ref_.SetFont(&WithCharset(font, charset));
    EXPECT_EQ(ref_.GetCodePage(&font), codePage) << int{charset};
    EXPECT_EQ(CharsetToCodePage(charset), codePage) << int{charset};
  }
}

TEST_F(ReferenceFontTest, DefaultCharsetBecomesTheScreens) {
  pantil::TFont font;
  ASSERT_EQ(font.Charset(), pantil::DEFAULT_CHARSET);
  // SetFont writes to the font it is given: DEFAULT_CHARSET is replaced by a charset whose code
  // page is the system's ANSI one.
  ref_.SetFont(&font);
  EXPECT_NE(font.Charset(), pantil::DEFAULT_CHARSET);
  EXPECT_EQ(CharsetToCodePage(font.Charset()), static_cast<Integer>(win::GetACP()));
  EXPECT_EQ(ref_.GetCodePage(&font), static_cast<Integer>(win::GetACP()));
}

TEST_F(ReferenceFontTest, RemembersTheLastFont) {
  pantil::TFont font;
  EXPECT_EQ(ref_.GetCodePage(&WithCharset(font, pantil::GREEK_CHARSET)), 1253);
  // The charset changes on the same font object, and GetCodePage goes on answering 1253.
  // SetFont(nullptr) does not clear that answer either; handing the font to SetFont again brings
  // 1251.
  font.SetCharset(pantil::RUSSIAN_CHARSET);
  EXPECT_EQ(ref_.GetCodePage(&font), 1253);
  ref_.SetFont(nullptr);
  EXPECT_EQ(ref_.GetCodePage(&font), 1253);
  ref_.SetFont(&font);
  EXPECT_EQ(ref_.GetCodePage(&font), 1251);
}

TEST_F(ReferenceFontTest, PicksTheLocaleThatSuitsTheFont) {
  pantil::TFont font;
  WithCharset(font, pantil::RUSSIAN_CHARSET);
  EXPECT_EQ(ref_.GetLCID(&font, kEnglish, kRussian), kRussian);
  EXPECT_EQ(ref_.GetLCID(&font, kRussian, kEnglish), kRussian);
  WithCharset(font, pantil::ANSI_CHARSET);
  EXPECT_EQ(ref_.GetLCID(&font, kEnglish, kRussian), kEnglish);

  // Neither given locale suits: the default locale when it does, else the
  // first installed language that does.
  const win::LCID defaultLCID = UVODefaultLCID();
  const Integer defaultCodePage = static_cast<Integer>(LCIDToCodePage(defaultLCID));
  WithCharset(font, pantil::GB2312_CHARSET);
  // On a system whose own code page is 936 the default locale must win. Elsewhere the call with
  // two zero locales supplies the expected value, and the loop below proves that no earlier
  // installed language has page 936.
  const win::LCID chineseLike = defaultCodePage == 936 ? defaultLCID : ref_.GetLCID(&font, 0, 0);
  EXPECT_EQ(ref_.GetLCID(&font, kEnglish, kGreek), chineseLike);
  EXPECT_EQ(LCIDToCodePage(chineseLike), 936u);
  if (defaultCodePage != 936) {
    for (Integer i = 0; i < UVOLanguages->Count() && UVOLanguages->GetLCID(i) != chineseLike; ++i)
      EXPECT_NE(UVOLanguages->GetCodePage(i), 936u) << i;
  }

  // No locale writes the symbol code page.
  WithCharset(font, pantil::SYMBOL_CHARSET);
  EXPECT_EQ(ref_.GetLCID(&font, kChinese, kGreek), defaultLCID);
}

TEST(ReferenceFontUnitTest, StartUpCreatesTheInstance) {
  uvocontrols_referencefont::Initialize();
  EXPECT_NE(ReferenceFont, nullptr);
  uvocontrols_referencefont::Finalize();
  EXPECT_EQ(ReferenceFont, nullptr);
}

}  // namespace
}  // namespace uvobase
