// The host's Search menu in the Design view, as the user works it: Find runs
// the browser's own search of the page, which asks what to find; the code
// tab and the tag editor's text offer no search of the page.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/htmltageditor.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/tests/designerroads.h"
#include "platform/browser/commandtarget.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ShownBrowser;

const String sFind = u"Find...";

// The browser's last command was its search, asking the user.
bool SearchAsked(browser::TWebBrowserEx& Browser) {
  const auto& run = Browser.CommandTarget().ExecutedCommands();
  return !run.empty() && run.back().CmdID == browser::IDM_FIND &&
         run.back().Option == browser::OLECMDEXECOPT_PROMPTUSER;
}

TEST(DesignerSearchRoad, FindInTheDesignViewRunsTheBrowsersSearchOfThePage) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", "<html><body><p id=para>text</p></body></html>");
  editor.ShowCode();
  EXPECT_FALSE(driver.Menu({u"Search", sFind})) << "the code editor has no search";
  editor.ShowTab(sDesignViewCaption);
  designertest::ClickInDesign(editor, u"para", 1);
  ASSERT_TRUE(driver.Menu({u"Search", sFind}));
  EXPECT_TRUE(SearchAsked(ShownBrowser(editor)));
  EXPECT_FALSE(driver.Menu({u"Search", u"Search Again"}));
  // The tag editor's text has the keyboard: the page is not searched.
  ASSERT_TRUE(driver.Menu({u"View", u"标签编辑器"}));
  pantil::Application->AdvanceTime(200);
  ASSERT_TRUE(TagEditorFrm && TagEditorFrm->ActiveTagEditor());
  editor.Click(*TagEditorFrm->ActiveTagEditor()->TagEditor());
  EXPECT_FALSE(driver.Menu({u"Search", sFind}));
}

}  // namespace
}  // namespace markdesk
