// The Design view's local menu, through the host as the user works it: a
// right click in the page pops it up, and its edit items act on the page.
#include <gtest/gtest.h>

#include "html/designer/htmldesignercmds.h"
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

// The local menu's toolbar sub-menu lists the view's toolbars, each checked
// while it shows: a click hides one, the next shows it again.
TEST(DesignerLocalMenu, TheToolbarSubMenuHidesAndShowsTheViewsToolbars) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", "<html><body><p>text</p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  auto* view = dynamic_cast<THTMLViewFrame*>(hostkit::ShownEditorSubViewFrame(editor.Window()));
  ASSERT_TRUE(view);
  pantil::TToolBar* format = view->FindToolbar(sHTMLFormatToolbarName);
  ASSERT_TRUE(format);
  ASSERT_TRUE(format->Visible());
  const std::vector<String> path{u"工具栏(T)", sHTMLFormatToolBarCaption};
  ASSERT_TRUE(editor.ContextMenu(ShownBrowser(editor), path));
  EXPECT_FALSE(format->Visible());
  ASSERT_TRUE(editor.ContextMenu(ShownBrowser(editor), path));
  EXPECT_TRUE(format->Visible());
  // Each toolbar of the view has its entry.
  EXPECT_TRUE(editor.ContextMenu(ShownBrowser(editor), {u"工具栏(T)", sHTMLDesignToolBarCaption}));
  EXPECT_FALSE(view->FindToolbar(sHTMLDesignToolbarName)->Visible());
}

}  // namespace
}  // namespace markdesk
