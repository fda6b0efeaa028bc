// The designer's commands in two editor windows, each showing a page in its
// Design view: a table command from the menu bar acts on the page of the
// window the user clicked into, whichever window showed its page last, and
// keeps doing so in the window left when the other one closes.
#include <gtest/gtest.h>

#include "html/designer/htmltageditorform.h"
#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

const std::string kTablePageA =
    "<html><body><table><tr><td id=\"a1\">a1</td></tr><tr><td id=\"a2\">a2</td></tr><tr><td "
    "id=\"a3\">a3</td></tr></table></body></html>\n";
const std::string kTablePageB =
    "<html><body><table><tr><td id=\"b1\">b1</td></tr><tr><td id=\"b2\">b2</td></tr><tr><td "
    "id=\"b3\">b3</td></tr></table></body></html>\n";
const std::vector<String> kDeleteRowItem = {u"表", u"删除", u"行"};

class DesignerWindowCommands : public ::testing::Test {
 protected:
  static testing::TEditorDriver& Design(testing::TEditorDriver& Editor) {
    Editor.ShowTab(sDesignViewCaption);
    return Editor;
  }

  // A click into the cell Cell, its row deleted from the menu bar, Letter
  // typed where the caret lands (the cell after it) and the page saved.
  void DeleteRowTypeAndSave(testing::TEditorDriver& Editor, const char16_t* Cell, const String& Letter) {
    designertest::ClickInDesign(Editor, Cell, 0);
    ASSERT_TRUE(driver_.Menu(kDeleteRowItem)) << "Delete Row is disabled in " << rtl::StringToUtf8(Cell);
    Editor.Type(Letter);
    ASSERT_TRUE(Editor.Save());
  }

  // The saved file Name has each of Present and none of Absent.
  void ExpectFile(const String& Name, const std::vector<std::string>& Present,
                  const std::vector<std::string>& Absent) const {
    const std::string saved = driver_.FileBytes(Name);
    for (const std::string& text : Present) EXPECT_NE(saved.find(text), std::string::npos) << text << " in " << saved;
    for (const std::string& text : Absent) EXPECT_EQ(saved.find(text), std::string::npos) << text << " in " << saved;
  }

  testing::THostDriver driver_{{rtl::Utf8ToString(MARKDESK_FILE)}};
  testing::TEditorDriver& a_ = Design(driver_.Open(u"a.html", kTablePageA));
  testing::TEditorDriver& b_ = Design(driver_.Open(u"b.html", kTablePageB));
};

// Twice in each window, in turn: the second time the browser clicked into
// already has its window's focus, so only the window's activation tells.
TEST_F(DesignerWindowCommands, TableCommandsActOnThePageOfTheWindowClickedInto) {
  DeleteRowTypeAndSave(a_, u"a1", u"X");
  ExpectFile(u"a.html", {">Xa2<", ">a3<"}, {"a1"});
  EXPECT_EQ(driver_.FileBytes(u"b.html"), kTablePageB);

  DeleteRowTypeAndSave(b_, u"b1", u"Y");
  ExpectFile(u"b.html", {">Yb2<", ">b3<"}, {"b1", "X"});
  ExpectFile(u"a.html", {">Xa2<", ">a3<"}, {"a1", "Y"});

  DeleteRowTypeAndSave(a_, u"a2", u"X");
  ExpectFile(u"a.html", {">Xa3<"}, {"a1", "a2", "Y"});
  ExpectFile(u"b.html", {">Yb2<", ">b3<"}, {"b1", "X"});

  DeleteRowTypeAndSave(b_, u"b2", u"Y");
  ExpectFile(u"b.html", {">Yb3<"}, {"b1", "b2", "X"});
  ExpectFile(u"a.html", {">Xa3<"}, {"a1", "a2", "Y"});
}

// The tag editor edits the page of the window clicked into, as that page's
// file reads.
TEST_F(DesignerWindowCommands, TheTagEditorTakesThePageOfTheWindowClickedInto) {
  const struct {
    testing::TEditorDriver& editor;
    const char16_t* cell;
    const char* file;
  } clicks[] = {{a_, u"a1", "a.html"}, {b_, u"b1", "b.html"}, {a_, u"a2", "a.html"}};
  for (const auto& [editor, cell, file] : clicks) {
    SCOPED_TRACE(file);
    designertest::ClickInDesign(editor, cell, 0);
    ASSERT_NE(TagEditorFrm, nullptr);
    const TTagEditorPanel* panel = TagEditorFrm->ActiveTagEditor();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&panel->Browser(), &designertest::ShownBrowser(editor));
    EXPECT_TRUE(rtl::StringToUtf8(panel->EditBuffer().FileName()).ends_with(file))
        << rtl::StringToUtf8(panel->EditBuffer().FileName());
  }
}

// The other window going back to its code tab takes the designer's menus
// with it; the window the user then works in in its Design view brings them
// back.
TEST_F(DesignerWindowCommands, TheMenusFollowTheWindowLeftInItsDesignView) {
  b_.ShowCode();
  DeleteRowTypeAndSave(a_, u"a1", u"X");
  ExpectFile(u"a.html", {">Xa2<", ">a3<"}, {"a1"});
  EXPECT_EQ(driver_.FileBytes(u"b.html"), kTablePageB);
}

// A window whose page is read-only leaves the commands to no page: what
// the user asks there from the menu bar does not reach the other window's.
TEST_F(DesignerWindowCommands, AReadOnlyPageTakesTheCommandsFromTheOtherWindow) {
  b_.ShowCode();
  ASSERT_TRUE(b_.ContextMenu(*hostkit::ShownCodeEditView(b_.Window())->EditControl(), hostkit::sReadOnlyItemCaption));
  b_.ShowTab(sDesignViewCaption);
  designertest::ClickInDesign(a_, u"a1", 0);
  designertest::ClickInDesign(b_, u"b1", 0);
  EXPECT_FALSE(driver_.Menu(kDeleteRowItem));
  ASSERT_TRUE(a_.Save());
  EXPECT_EQ(driver_.FileBytes(u"a.html"), kTablePageA);
}

// The window whose page has the commands closes: the one left takes them,
// and they act on its page.
TEST_F(DesignerWindowCommands, TheWindowLeftTakesTheCommandsWhenTheOtherCloses) {
  DeleteRowTypeAndSave(a_, u"a1", u"X");
  ASSERT_TRUE(a_.Close());

  DeleteRowTypeAndSave(b_, u"b1", u"Y");
  ExpectFile(u"b.html", {">Yb2<", ">b3<"}, {"b1", "X"});
  DeleteRowTypeAndSave(b_, u"b2", u"Y");
  ExpectFile(u"b.html", {">Yb3<"}, {"b1", "b2", "X"});
  ExpectFile(u"a.html", {">Xa2<", ">a3<"}, {"a1", "Y"});
}

}  // namespace
}  // namespace markdesk
