// The Design view in more than one editor window, through the host as the
// user works it: each window's Edit commands act on the page it shows.
#include <gtest/gtest.h>

#include "html/designer/tests/designertesting.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::DesignPageText;

const std::string kPageA = "<html><body><p id=pa>first page</p></body></html>\n";
const std::string kPageB = "<html><body><p id=pb>second page</p></body></html>\n";

// Two pages, each in the Design tab of its own window; the second shown last.
class DesignerWindows : public ::testing::Test {
 protected:
  static testing::TEditorDriver& Design(testing::TEditorDriver& Editor) {
    Editor.ShowTab(sDesignViewCaption);
    return Editor;
  }

  testing::THostDriver driver_{{rtl::Utf8ToString(MARKDESK_FILE)}};
  testing::TEditorDriver& a_ = Design(driver_.Open(u"a.html", kPageA));
  testing::TEditorDriver& b_ = Design(driver_.Open(u"b.html", kPageB));
};

TEST_F(DesignerWindows, EachWindowsEditCommandsActOnThePageItShows) {
  EXPECT_TRUE(a_.Edit(u"Select All"));
  EXPECT_TRUE(a_.Edit(u"Delete"));
  EXPECT_EQ(DesignPageText(driver_, u"a.html"), u"");
  EXPECT_EQ(DesignPageText(driver_, u"b.html"), u"second page");

  EXPECT_TRUE(a_.Edit(u"Undo"));
  EXPECT_EQ(DesignPageText(driver_, u"a.html"), u"first page");
  // The other page has nothing to undo.
  EXPECT_FALSE(b_.Edit(u"Undo"));
  EXPECT_EQ(DesignPageText(driver_, u"b.html"), u"second page");
}

}  // namespace
}  // namespace markdesk
