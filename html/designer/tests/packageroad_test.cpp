// The designer package as the host's package loader takes it in and out,
// with pages open in editor windows: loaded twice it is there once.
#include <gtest/gtest.h>

#include "html/designer/htmlviewframe.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace markdesk {
namespace {

const std::string kPage = "<html><body><p id=p>text</p></body></html>";

String Package() {
  return rtl::Utf8ToString(MARKDESK_FILE);
}

// Loaded twice before the main window stands, the package registers once:
// the main window's start makes one command form and one snippet manager,
// an HTML page has one Design tab, and the package stays until it is unloaded
// as often as it was loaded.
TEST(PackageRoad, APackageLoadedTwiceIsThereOnceUntilUnloadedTwice) {
  testing::THostDriver driver({Package(), Package()});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kPage);
  const std::vector<String> withDesign{u"page.html", sDesignViewCaption};
  EXPECT_EQ(editor.Tabs(), withDesign);
  EXPECT_EQ(driver.Host().Palette().PaletteNotifierCount(), 1);

  driver.UnloadPackage(Package());
  EXPECT_EQ(editor.Tabs(), withDesign);
  editor.ShowTab(sDesignViewCaption);
  driver.UnloadPackage(Package());
  EXPECT_EQ(editor.Tabs(), std::vector<String>{u"page.html"});
  EXPECT_EQ(driver.Host().Palette().PaletteNotifierCount(), 0);
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace markdesk
