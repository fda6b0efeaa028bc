// Saving what the Design view holds, through the host as the user works it:
// every edit reaches the file however often the user saved before, and a
// save leaves the user's Undo and Redo as they were.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ClickInDesign;
using designertest::ShownBrowser;

const std::string kSavedPage = "<html>\n<body>\n<p id=a>alpha</p>\n<p id=b>beta</p>\n</body>\n</html>\n";

// The text of the element Id as the Design view shows it.
String TextShownIn(testing::TEditorDriver& Editor, rtl::StringView Id) {
  for (browser::Element* e : ShownBrowser(Editor).GetActiveDocument()->all())
    if (e->RawAttribute(u"id") == String(Id)) return e->innerText();
  throw rtl::Exception(u"no element %s", {String(Id)});
}

// Each edit marks the module modified again and the next save writes it;
// the last one, left unsaved, is saved by the Yes of the closing window.
TEST(DesignerSaveRoad, EveryEditReachesTheFileHoweverOftenTheUserSaved) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kSavedPage);
  editor.ShowTab(sDesignViewCaption);
  const auto edit = [&](rtl::StringView Id, std::size_t Offset, rtl::StringView Text) {
    ClickInDesign(editor, Id, Offset);
    editor.Type(Text);
    EXPECT_TRUE(driver.BufferModified(u"page.html"));
  };
  edit(u"a", 0, u"one ");
  EXPECT_TRUE(editor.Save());
  edit(u"b", 0, u"two ");
  EXPECT_TRUE(editor.Save());
  EXPECT_NE(driver.FileBytes(u"page.html").find(">two beta<"), std::string::npos) << driver.FileBytes(u"page.html");
  edit(u"a", 9, u" three");
  {
    testing::ModalAnswerer answer({pantil::mrYes});
    EXPECT_TRUE(editor.Close());
    EXPECT_EQ(answer.Questions().size(), 1U);
  }
  const std::string file = driver.FileBytes(u"page.html");
  EXPECT_NE(file.find(">one alpha three<"), std::string::npos) << file;
  EXPECT_NE(file.find(">two beta<"), std::string::npos) << file;
}

// The user's edit is one Undo away after a save, which left nothing of its
// own to undo; what the user undid before a save can be made again after it.
TEST(DesignerSaveRoad, ASaveLeavesUndoAndRedoAsTheUserLeftThem) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kSavedPage);
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"a", 0);
  editor.Type(u"x");
  EXPECT_TRUE(editor.Save());
  EXPECT_FALSE(driver.BufferModified(u"page.html"));

  EXPECT_TRUE(editor.Edit(u"Undo"));
  EXPECT_EQ(TextShownIn(editor, u"a"), u"alpha");
  EXPECT_TRUE(driver.BufferModified(u"page.html"));
  EXPECT_FALSE(editor.Edit(u"Undo"));
  EXPECT_TRUE(editor.Save());
  EXPECT_NE(driver.FileBytes(u"page.html").find(">alpha<"), std::string::npos) << driver.FileBytes(u"page.html");

  EXPECT_TRUE(editor.Edit(u"Redo"));
  EXPECT_EQ(TextShownIn(editor, u"a"), u"xalpha");
  EXPECT_TRUE(editor.Save());
  EXPECT_NE(driver.FileBytes(u"page.html").find(">xalpha<"), std::string::npos) << driver.FileBytes(u"page.html");
}

// The caret left inside a server block the page holds in its text: the
// block is saved whole, as its author wrote it.
TEST(DesignerSaveRoad, ACaretInAServerBlockLeavesTheBlockWhole) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor =
      driver.Open(u"page.html", "<html>\n<body>\n<p id=a>alpha</p>\n<p id=s>a <%= Now %> b</p>\n</body>\n</html>\n");
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"a", 0);
  editor.Type(u"x");
  ClickInDesign(editor, u"s", 5);
  EXPECT_TRUE(editor.Save());
  const std::string file = driver.FileBytes(u"page.html");
  EXPECT_NE(file.find(">xalpha<"), std::string::npos) << file;
  EXPECT_NE(file.find(">a <%= Now %> b<"), std::string::npos) << file;
}

// The buffer made read-only in the code tab of a second window: the save
// asks whether to write the Design view's page into it anyway. No fails the
// save and keeps the page modified; Yes writes it and saves.
TEST(DesignerSaveRoad, ARefusedWriteBackFailsTheSaveAndKeepsThePageModified) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& first = driver.Open(u"page.html", kSavedPage);
  testing::TEditorDriver& second = driver.NewWindow(u"page.html");
  first.ShowTab(sDesignViewCaption);
  ClickInDesign(first, u"a", 0);
  first.Type(u"x");
  ASSERT_TRUE(
      second.ContextMenu(*hostkit::ShownCodeEditView(second.Window())->EditControl(), hostkit::sReadOnlyItemCaption));
  {
    // No to the question, then the error is shown.
    testing::ModalAnswerer answer({pantil::mrNo, pantil::mrOk});
    EXPECT_FALSE(first.Save());
    EXPECT_EQ(answer.Questions().size(), 2U);
  }
  EXPECT_TRUE(driver.BufferModified(u"page.html"));
  EXPECT_EQ(driver.FileBytes(u"page.html"), kSavedPage);
  {
    testing::ModalAnswerer answer({pantil::mrYes});
    EXPECT_TRUE(first.Save());
  }
  EXPECT_NE(driver.FileBytes(u"page.html").find(">xalpha<"), std::string::npos) << driver.FileBytes(u"page.html");
}

}  // namespace
}  // namespace markdesk
