// The Design view's local menu, through the host as the user works it: a
// right click in the page pops it up, and its edit items act on the page.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ClickOnElement;
using designertest::ShownBrowser;

TEST(DesignerLocalMenu, ARightClickInThePageOffersTheEditCommands) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor =
      driver.Open(u"page.html",
                  "<html><body><div id=gone style=\"position:absolute;left:10px;top:10px;width:40px;height:20px\">"
                  "</div><p>kept</p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  ClickOnElement(editor, u"gone");
  ASSERT_TRUE(editor.ContextMenu(ShownBrowser(editor), u"Delete"));
  EXPECT_TRUE(editor.Save());
  const std::string file = driver.FileBytes(u"page.html");
  EXPECT_EQ(file.find("gone"), std::string::npos) << file;
  EXPECT_NE(file.find("kept"), std::string::npos) << file;
}

}  // namespace
}  // namespace markdesk
