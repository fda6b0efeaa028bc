// The Design view of a page whose code cannot be designed, as the user sees
// it through the host.
#include <gtest/gtest.h>

#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

// A page the builder refuses shows read-only in its Design view: the
// palette offers no snippets there, also while another window's Design
// view holds a page that can be designed, and though the page's code
// editor had the focus before its Design tab was shown.
TEST(DesignerLoadRoad, APageThatCannotBeDesignedOffersNoSnippets) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)}, rtl::Utf8ToString(MARKDESK_DATA_DIR));
  testing::TEditorDriver& valid = driver.Open(u"valid.html", "<html><body><p id=p>text</p></body></html>");
  valid.ShowTab(sDesignViewCaption);
  designertest::ClickInDesign(valid, u"p", 1);
  EXPECT_GE(driver.ToolPalette().RowOf(u"HtmlItem0"), 0);

  testing::TEditorDriver& broken = driver.Open(u"broken.html", "<html><body><p>text</body></html><!-- open");
  broken.ShowTab(sDesignViewCaption);
  EXPECT_TRUE(driver.Host().Palette().HasToolPaletteContext(sHTMLDesignerReadOnlyContext));
  EXPECT_EQ(driver.ToolPalette().RowOf(u"HtmlItem0"), -1);
}

}  // namespace
}  // namespace markdesk
