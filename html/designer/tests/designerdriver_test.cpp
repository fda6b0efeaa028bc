// The Design view through the host as the user works it: the package loaded
// by the host's loader, a page opened in an editor window, the Design tab,
// the host's Edit commands and the code tab.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/htmlviewframe.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace markdesk {
namespace {

TEST(DesignerThroughTheHost, SelectAllAndDeleteInTheDesignTabReachTheCodeTab) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", "<html><body><p id=p>text</p></body></html>");
  const std::vector<String> tabs = editor.Tabs();
  ASSERT_EQ(tabs.size(), 2U);
  EXPECT_EQ(tabs[1], sDesignViewCaption);
  editor.ShowTab(sDesignViewCaption);
  EXPECT_TRUE(editor.Edit(u"Select All"));
  EXPECT_TRUE(editor.Edit(u"Delete"));
  editor.ShowCode();
  EXPECT_EQ(driver.BufferText(u"page.html").find("text"), std::string::npos) << driver.BufferText(u"page.html");
}

}  // namespace
}  // namespace markdesk
