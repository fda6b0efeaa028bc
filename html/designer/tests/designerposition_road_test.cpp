// Absolute positioning switched on from the Design view's toolbar, as the
// user clicks it, and taken back with the host's Edit Undo.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/browser/style.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

const std::string kPositionPage =
    "<html>\n<body>\n<p>line</p>\n"
    "<div id=\"box\" style=\"top:-4px; left:10px; width:40px; height:20px\">box</div>\n</body>\n</html>\n";

// The click places the element where it stood, at its container's edge
// for a place beyond it; one Undo takes back the click whole.
TEST(DesignerPositionRoad, OneUndoTakesBackOneClickOfAbsolutePositioning) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"position.html", kPositionPage);
  editor.ShowTab(sDesignViewCaption);
  browser::Document& page = *designertest::ShownBrowser(editor).GetActiveDocument();
  browser::Element& box = *page.getElementsByTagName(u"div").at(0);
  const String before = browser::HTMLStyle(box).cssText();
  designertest::ClickOnElement(editor, u"box");
  testing::ClickCaption(editor.Window(), u"绝对位置");
  const browser::HTMLStyle style(box);
  EXPECT_EQ(style.position(), u"absolute");
  EXPECT_EQ((browser::TPoint{style.pixelLeft(), style.pixelTop()}), (browser::TPoint{10, 0}));

  EXPECT_TRUE(editor.Edit(u"Undo"));
  EXPECT_EQ(browser::HTMLStyle(box).cssText(), before);
  EXPECT_FALSE(editor.Edit(u"Undo")) << "nothing else to take back";
  EXPECT_TRUE(editor.Edit(u"Redo"));
  EXPECT_EQ(style.position(), u"absolute");
  EXPECT_EQ((browser::TPoint{style.pixelLeft(), style.pixelTop()}), (browser::TPoint{10, 0}));
}

}  // namespace
}  // namespace markdesk
