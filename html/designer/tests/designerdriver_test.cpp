// The Design view through the host as the user works it: the package loaded
// by the host's loader, a page opened in an editor window, clicks and typing
// in the Design tab and in the code tab, the host's tab switch, Edit
// commands, save and close.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ClickInCode;
using designertest::ClickInDesign;

const std::string kPage = "<html>\n<body>\n<p id=a>alpha</p>\n<p id=b>beta</p>\n</body>\n</html>\n";

TEST(DesignerThroughTheHost, SelectAllAndDeleteInTheDesignTabReachTheCodeTab) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kPage);
  const std::vector<String> tabs = editor.Tabs();
  ASSERT_EQ(tabs.size(), 2U);
  EXPECT_EQ(tabs[1], sDesignViewCaption);
  editor.ShowTab(sDesignViewCaption);
  EXPECT_TRUE(editor.Edit(u"Select All"));
  EXPECT_TRUE(editor.Edit(u"Delete"));
  editor.ShowCode();
  EXPECT_EQ(driver.BufferText(u"page.html").find("alpha"), std::string::npos) << driver.BufferText(u"page.html");
}

// Leaving the Design tab for the code tab writes the page into the buffer;
// coming back shows the buffer as it now is. So an edit on either side
// survives the other, whichever comes first.
TEST(DesignerThroughTheHost, DesignAndCodeEditsBothReachTheFileInEitherOrder) {
  for (const bool designFirst : {true, false}) {
    SCOPED_TRACE(designFirst ? "design first" : "code first");
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", kPage);
    const auto designEdit = [&] {
      editor.ShowTab(sDesignViewCaption);
      ClickInDesign(editor, u"a", 0);
      editor.Type(u"D");
    };
    const auto codeEdit = [&] {
      editor.ShowCode();
      ClickInCode(editor, driver.BufferText(u"page.html"), "beta");
      editor.Type(u"C");
    };
    if (designFirst) {
      designEdit();
      codeEdit();
      editor.ShowTab(sDesignViewCaption);
    } else {
      codeEdit();
      designEdit();
    }
    EXPECT_TRUE(editor.Save());
    const std::string file = driver.FileBytes(u"page.html");
    EXPECT_NE(file.find(">Dalpha<"), std::string::npos) << file;
    EXPECT_NE(file.find(">Cbeta<"), std::string::npos) << file;
    EXPECT_FALSE(driver.BufferModified(u"page.html"));
  }
}

// Closing the window asks whether to save what the Design view holds: Yes
// saves it, No leaves the file as it was, Cancel keeps the window with the
// edit still there to be saved.
TEST(DesignerThroughTheHost, ClosingTheWindowKeepsOrDropsTheDesignEditAsTheUserAnswers) {
  struct TCase {
    pantil::TModalResult Answer;
    bool Closed;
    bool Saved;
  };
  for (const TCase& c :
       {TCase{pantil::mrYes, true, true}, TCase{pantil::mrNo, true, false}, TCase{pantil::mrCancel, false, false}}) {
    SCOPED_TRACE(c.Answer);
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", kPage);
    editor.ShowTab(sDesignViewCaption);
    ClickInDesign(editor, u"b", 0);
    editor.Type(u"E");
    {
      testing::ModalAnswerer answer({c.Answer});
      EXPECT_EQ(editor.Close(), c.Closed);
      EXPECT_EQ(answer.Questions().size(), 1U);
    }
    EXPECT_EQ(driver.FileBytes(u"page.html").find(">Ebeta<") != std::string::npos, c.Saved);
    if (c.Closed) continue;
    EXPECT_TRUE(editor.Save());
    EXPECT_NE(driver.FileBytes(u"page.html").find(">Ebeta<"), std::string::npos);
  }
}

// With the module in a second window, closing the first asks nothing: its
// Design edit goes into the buffer the second window shows and saves.
TEST(DesignerThroughTheHost, ClosingOneOfTwoWindowsHandsTheDesignEditToTheOther) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& first = driver.Open(u"page.html", kPage);
  testing::TEditorDriver& second = driver.NewWindow(u"page.html");
  first.ShowTab(sDesignViewCaption);
  ClickInDesign(first, u"a", 5);
  first.Type(u"!");
  {
    testing::ModalAnswerer none(std::vector<pantil::TModalResult>{});
    EXPECT_TRUE(first.Close());
  }
  EXPECT_NE(driver.BufferText(u"page.html").find(">alpha!<"), std::string::npos);
  EXPECT_TRUE(second.Save());
  EXPECT_NE(driver.FileBytes(u"page.html").find(">alpha!<"), std::string::npos);
}

}  // namespace
}  // namespace markdesk
