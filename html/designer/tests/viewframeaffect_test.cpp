// The host's align and size commands on the Design view: each affect value
// runs the designer's action on the page shown, and its state tells whether
// the command is enabled (1) and checked (2).
#include <gtest/gtest.h>

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/browser/style.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ClickOnElement;
using designertest::ShownBrowser;

THTMLViewFrame& AffectedView(testing::TEditorDriver& Editor) {
  auto* view = dynamic_cast<THTMLViewFrame*>(hostkit::ShownEditorSubViewFrame(Editor.Window()));
  if (!view) throw rtl::Exception(u"the window shows no Design view");
  return *view;
}

TEST(ViewFrameAffect, TheHostsAlignAndSizeCommandsRunTheDesignersActions) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(
      u"page.html",
      "<html><body ms_positioning=\"GridLayout\">"
      "<div id=box style=\"position:absolute;left:16px;top:16px;width:64px;height:24px;z-index:1\">box</div>"
      "<div id=top style=\"position:absolute;left:16px;top:80px;width:64px;height:24px;z-index:5\">top</div>"
      "</body></html>");
  editor.ShowTab(sDesignViewCaption);
  THTMLViewFrame& view = AffectedView(editor);
  ClickOnElement(editor, u"box");
  // Snap to grid follows its action's check.
  const bool snapping = HTMLDesignerCommands->HTMLSnapToGridActn->Checked();
  EXPECT_EQ(view.OnAlignAffectState(&view, 17), 1 | (snapping ? 2 : 0));
  view.OnAlign(&view, 18);
  EXPECT_EQ(HTMLDesignerCommands->HTMLSnapToGridActn->Checked(), !snapping);
  // One element is no group to give one size.
  EXPECT_EQ(view.OnSizeAffectState(&view, 9), 0);
  EXPECT_EQ(view.OnAlignAffectState(&view, 20), 1);
  view.OnAlign(&view, 20);
  browser::Element* box = ShownBrowser(editor).CurrentElement();
  ASSERT_TRUE(box);
  EXPECT_GT(browser::HTMLStyle(*box).zIndex(), 5);
  // A value the designer does not take does nothing.
  EXPECT_EQ(view.OnAlignAffectState(&view, 7), 0);
  editor.ShowCode();
  EXPECT_EQ(view.OnAlignAffectState(&view, 20), 0);
}

}  // namespace
}  // namespace markdesk
