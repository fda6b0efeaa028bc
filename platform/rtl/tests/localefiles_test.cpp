// A file's localized variant for the user-interface locale, most specific
// first, and the locale taken from the environment.
#include "platform/rtl/localefiles.h"

#include <gtest/gtest.h>

#include "platform/rtl/atomicfile.h"
#include "testing/scopedenv.h"
#include "testing/tempdir.h"

namespace rtl {
namespace {

TEST(LocaleFiles, TheMostSpecificVariantThatExistsIsFound) {
  testing::ScopedTempDir dir;
  const String file = dir.File(u"Texts.xml");
  WriteFileAtomically(file, "plain");
  testing::ScopedEnv env;
  env.Set("LANG", "zh_CN.UTF-8");
  EXPECT_EQ(UILocaleName(), u"zh-CN");
  EXPECT_EQ(GetLocaleFile(file), String()) << "the file itself is no variant";

  WriteFileAtomically(dir.File(u"Texts.zh.xml"), "language");
  EXPECT_EQ(GetLocaleFile(file), dir.File(u"Texts.zh.xml"));
  WriteFileAtomically(dir.File(u"Texts.zh-CN.xml"), "region");
  EXPECT_EQ(GetLocaleFile(file), dir.File(u"Texts.zh-CN.xml"));

  SetUILocaleName(u"de-DE");
  EXPECT_EQ(GetLocaleFile(file), String());
  SetUILocaleName(u"");
  env.Set("LANG", "C");
  EXPECT_EQ(UILocaleName(), String());
  EXPECT_EQ(GetLocaleFile(file), String());
}

}  // namespace
}  // namespace rtl
