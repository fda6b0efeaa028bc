// The main road through the Design view, with the real parts and the host as
// the user works it: the package loaded by the host, a page opened in an
// editor window, the Design tab, a click and typing in the page, and the
// host's File Save; the file holds the page with the edit, the rest as
// written.
#include <gtest/gtest.h>

#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designerroads.h"
#include "platform/hostkit/core/modules.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ClickInDesign;
using designertest::ShownBrowser;

const std::string kRoadPage =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
    "<%@ Page Language=\"C#\" %>\n"
    "<html>\n"
    "<head>\n"
    "  <title lang=\"de\">Grüße</title>\n"
    "</head>\n"
    "<body>\n"
    "  <p id=\"f\">Grüße, 世界</p>\n"
    "  <p id=\"s\">second</p>\n"
    "</body>\n"
    "</html>\n"
    "<!-- after the page -->\n"
    "<% Response.End() %>\n";

// The page as the save writes it: what lies before <html> and after </html>
// byte for byte, the markup in the user's layout, the edit in place.
std::string WithEdit(const std::string& Page, const std::string& Before, const std::string& After) {
  std::string edited = Page;
  edited.replace(edited.find(Before), Before.size(), After);
  return edited;
}

TEST(DesignerMainRoad, AnEditInTheBrowserReachesTheFileWithTheRestAsWritten) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"road.html", kRoadPage);
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"s", 0);
  editor.Type(u"the ");
  EXPECT_TRUE(driver.BufferModified(u"road.html"));

  ASSERT_TRUE(editor.Save());
  const std::string expected = WithEdit(kRoadPage, "\"s\">second", "\"s\">the second");
  EXPECT_EQ(driver.BufferText(u"road.html"), expected);
  EXPECT_EQ(driver.FileBytes(u"road.html"), expected);
  EXPECT_EQ(hostkit::FindDocModule(driver.Dir().File(u"road.html"))->UndoCount(), 1);
  EXPECT_FALSE(ShownBrowser(editor).Modified());
  EXPECT_EQ(driver.App().Log(), std::vector<rtl::String>());
}

// The first write-back of a frame leaves the editor caret alone; a later one
// after the view was shown again puts it where the browser caret was, the
// parser's byte offset turned into a column by the edit view.
TEST(DesignerMainRoad, TheCaretLandsWhereItWasAfterNonASCIIText) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"caret.html", kRoadPage);
  const hostkit::TDocModule& doc = *hostkit::FindDocModule(driver.Dir().File(u"caret.html"));
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"s", 0);
  editor.Type(u"the ");
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(doc.CursorPos(), hostkit::TWQEEditPos());

  editor.ShowCode();
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"f", 0);
  editor.Type(u"¡");
  // Before "界", in the paragraph's text as it now stands.
  ClickInDesign(editor, u"f", String(u"¡Grüße, 世界").find(u'界'));
  ASSERT_TRUE(editor.Save());

  const std::string expected =
      WithEdit(WithEdit(kRoadPage, "\"s\">second", "\"s\">the second"), "\"f\">Grüße", "\"f\">¡Grüße");
  ASSERT_EQ(doc.Text(), expected);
  const hostkit::TWQEEditPos caret = doc.CursorPos();
  EXPECT_EQ(caret.Line, 8);
  // "  <p id="f">¡Grüße, 世" holds 21 characters: the caret stands before "界".
  EXPECT_EQ(caret.Col, 22);
  EXPECT_GT(doc.MoveViewToCursorCount(), 0);
}

}  // namespace
}  // namespace markdesk
