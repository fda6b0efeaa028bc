// Format Document from the host's Edit menu, on the page in the code editor:
// what the saved file holds.
#include <gtest/gtest.h>

#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

// The page's own names that begin as the designer's markers do, or as such
// a name carried through the Design view, are written as any other name.
TEST(FormatDocumentRoad, NamesBeginningAsMarkersDoStayThePages) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor =
      driver.Open(u"page.html", "<html><body><p quor_x=\"1\" _quor_y=\"2\" Quor_Wsp>x</p></body></html>");
  // The page in the code editor, as the user formats it.
  editor.ShowCode();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(driver.Menu({u"Edit", u"格式化文档(F)"}));
    ASSERT_TRUE(editor.Save());
    const std::string file = driver.FileBytes(u"page.html");
    EXPECT_NE(file.find("<p quor_x=\"1\" _quor_y=\"2\" quor_wsp>x</p>"), std::string::npos) << file;
  }
}

}  // namespace
}  // namespace markdesk
