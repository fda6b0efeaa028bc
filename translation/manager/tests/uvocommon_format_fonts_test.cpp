// Runs of a format string take the manager's default grid font for their
// plain text.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/pantil/graphics.h"
#include "platform/rtl/stringlist.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvocommon_format.h"

namespace uvobase {
namespace {

TEST(FormatParserFontsTest, SplitsIntoRunsWithFonts) {
  pantil::TFont name;
  pantil::TFont count;
  rtl::TStringList runs;
  // An earlier run in the list must vanish, or the count below would be six.
  runs.Add(u"stale");
  // "%s" takes argument 0 with its font. "%1:3d" takes argument 1 padded to three places, giving "
  // 42". "%%" and "%w" are not converted: they stay as written inside the plain text run.
  BuildStringFont(&runs, u"Datei %s: %1:3d%% fertig, %w", {rtl::String(u"a.pas"), 42}, {&name, &count});

  const std::vector<std::pair<rtl::String, rtl::TObject*>> expected = {
      {u"Datei ", UVOGridDefaultFont.get()},
      {u"a.pas", &name},
      {u": ", UVOGridDefaultFont.get()},
      {u" 42", &count},
      {u"%% fertig, %w", UVOGridDefaultFont.get()},
  };
  // Stops on a wrong count, before the loop could read past expected.
  ASSERT_EQ(runs.Count(), static_cast<rtl::Integer>(expected.size()));
  for (rtl::Integer i = 0; i < runs.Count(); ++i) {
    EXPECT_EQ(runs.Strings(i), expected[i].first) << i;
    EXPECT_EQ(runs.Objects(i), expected[i].second) << i;
  }
}

}  // namespace
}  // namespace uvobase
