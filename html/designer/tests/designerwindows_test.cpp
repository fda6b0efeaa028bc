// The Design view in more than one editor window, through the host as the
// user works it: each window's Edit commands act on the page it shows, the
// tag editor window serves every window whichever made it or closes, a save
// while the tag editor has the focus writes what was typed there, and the
// inspector lets go of the page of a window that closes.
#include <gtest/gtest.h>

#include "html/designer/htmltageditorform.h"
#include "html/designer/tests/designerroads.h"
#include "html/designer/tests/designertesting.h"
#include "platform/hostkit/ide/editortabs.h"
#include "platform/hostkit/ide/mainwindowcommands.h"
#include "platform/hostkit/ide/propinspservices.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::DesignPageText;
using designertest::TDesignViewHost;

const std::string kPageA = "<html><body><p id=pa>first page</p></body></html>\n";
const std::string kPageB = "<html><body><p id=pb>second page</p></body></html>\n";
const String sShowTagEditorItem = u"标签编辑器";

// Two pages, each in the Design tab of its own window; the second shown last.
class DesignerWindows : public ::testing::Test {
 protected:
  static testing::TEditorDriver& Design(testing::TEditorDriver& Editor) {
    Editor.ShowTab(sDesignViewCaption);
    return Editor;
  }
  // The Design view of Editor's window.
  static THTMLViewFrame* View(const testing::TEditorDriver& Editor) {
    return dynamic_cast<THTMLViewFrame*>(hostkit::ShownEditorSubViewFrame(Editor.Window()));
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

// The tag editor shows in the window whose command asks for it, and stays
// with the windows left when the window that made it, or the one it was
// shown in, closes.
TEST_F(DesignerWindows, TheTagEditorServesEveryWindowWhicheverCloses) {
  const auto showTagEditor = [this](testing::TEditorDriver& Editor) {
    Editor.ShowTab(sDesignViewCaption);
    ASSERT_TRUE(driver_.Menu({u"View", sShowTagEditorItem}));
    ASSERT_NE(TagEditorFrm, nullptr);
    EXPECT_TRUE(TagEditorFrm->Visible());
    EXPECT_EQ(TagEditorFrm->HTMLViewFrame(), View(Editor));
    EXPECT_EQ(TagEditorFrm->ActiveTagEditor(), View(Editor)->ActiveHTMLFrame()->TagEditorPanel());
  };
  showTagEditor(a_);
  const TTagEditorFrm* made = TagEditorFrm;
  showTagEditor(b_);

  ASSERT_TRUE(a_.Close());
  EXPECT_EQ(TagEditorFrm, made);
  EXPECT_TRUE(TagEditorFrm->Visible());
  EXPECT_EQ(TagEditorFrm->HTMLViewFrame(), View(b_));
  EXPECT_EQ(TagEditorFrm->ActiveTagEditor(), View(b_)->ActiveHTMLFrame()->TagEditorPanel());

  // Closed where it is docked, it shows in the window the user works in.
  testing::TEditorDriver& c = Design(driver_.Open(u"c.html", kPageA));
  ASSERT_TRUE(b_.Close());
  ASSERT_TRUE(driver_.Menu({u"View", sShowTagEditorItem}));
  EXPECT_EQ(TagEditorFrm, made);
  EXPECT_TRUE(TagEditorFrm->Visible());
  EXPECT_EQ(TagEditorFrm->HTMLViewFrame(), View(c));
}

// What the user types in the tag editor is in the page at once; saved while
// the tag editor still has the focus, it is in the file.
TEST_F(DesignerWindows, SavingWhileTheTagEditorHasTheFocusWritesWhatWasTypedThere) {
  ASSERT_TRUE(driver_.Menu({u"View", sShowTagEditorItem}));
  // The whole page selected: the tag editor shows the body's markup once the
  // selection settles.
  ASSERT_TRUE(b_.Edit(u"Select All"));
  pantil::Application->AdvanceTime(200);
  TTagEditorPanel* panel = TagEditorFrm->ActiveTagEditor();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->Text().find("second page"), std::string::npos) << panel->Text();
  b_.Click(*panel->TagEditor());
  b_.Type(u"typed ");
  ASSERT_EQ(b_.Focused(), panel->TagEditor());

  EXPECT_TRUE(b_.Save());
  EXPECT_NE(driver_.FileBytes(u"b.html").find("typed"), std::string::npos) << driver_.FileBytes(u"b.html");
  EXPECT_FALSE(driver_.BufferModified(u"b.html"));
}

// The host's inspector shows the rows of an element of a page in the Design
// tab of one window while a second window shows the page's code; the first
// window closes, its page with it, the module staying open in the second:
// the inspector holds no row of that page any more, and what the user then
// types reaches nothing that is gone.
TEST(DesignerWindowsInspector, TheInspectorLetsGoOfThePageOfAWindowThatCloses) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& design = driver.Open(u"page.html", "<html><body><input id=n type=text></body></html>\n");
  testing::TEditorDriver& code = driver.NewWindow(u"page.html");
  design.ShowTab(sDesignViewCaption);
  designertest::ClickOnElement(design, u"n");
  pantil::Application->AdvanceTime(200);
  hostkit::TPropertyInspector& inspector = driver.Inspector();
  ASSERT_TRUE(inspector.SelectItem(u"value"));

  ASSERT_TRUE(design.Close());
  EXPECT_TRUE(inspector.Rows().empty());
  EXPECT_FALSE(inspector.SelectItem(u"value"));
  inspector.TypeText(u"typed");
  inspector.EndEdit();
  EXPECT_EQ(driver.BufferText(u"page.html").find("typed"), std::string::npos);
  EXPECT_TRUE(code.Close());
}

}  // namespace
}  // namespace markdesk
