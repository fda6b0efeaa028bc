// Keys the user presses into the Design view, through the host as the user
// works it: the arrows with Ctrl or Shift move and size the selected
// positioned element by a pixel or a grid step, Delete takes it out, Ctrl+Z
// and Ctrl+Y take the edit back and make it again, Ctrl+B makes the selected
// text bold, and each edit reaches the file; the caret's moves leave no
// trace in the browser's command log.
#include <gtest/gtest.h>

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/browser/style.h"
#include "platform/hostkit/core/editoroptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ClickInDesign;
using designertest::ClickOnElement;
using designertest::ShownBrowser;
using pantil::ssCtrl;
using pantil::ssShift;

const std::string kPositionedPage =
    "<html>\n<body>\n"
    "<div id=box style=\"position:absolute;left:10px;top:20px;width:30px;height:40px\">box</div>\n"
    "<p id=text>some text</p>\n"
    "</body>\n</html>\n";

browser::Element* ShownElement(testing::TEditorDriver& Editor, rtl::StringView Id) {
  for (browser::Element* e : ShownBrowser(Editor).GetActiveDocument()->all())
    if (e->RawAttribute(u"id") == String(Id)) return e;
  return nullptr;
}

String StyleOf(testing::TEditorDriver& Editor, rtl::StringView Id, rtl::StringView Property) {
  return browser::HTMLStyle(*ShownElement(Editor, Id)).getPropertyValue(Property);
}

struct TArrowCase {
  const char* Name;
  rtl::Word Key;
  pantil::TShiftState Shift;
  const char16_t* Property;
  const char16_t* Expected;
};

TEST(DesignerKeysRoad, ArrowsMoveAndSizeTheSelectedElementAndTheFileKeepsIt) {
  const TArrowCase cases[] = {
      {"ctrl right moves a pixel", pantil::VK_RIGHT, {ssCtrl}, u"left", u"11px"},
      {"ctrl up", pantil::VK_UP, {ssCtrl}, u"top", u"19px"},
      {"ctrl shift down moves a grid step", pantil::VK_DOWN, {ssCtrl, ssShift}, u"top", u"28px"},
      {"shift right widens", pantil::VK_RIGHT, {ssShift}, u"width", u"31px"},
      {"shift up lowers", pantil::VK_UP, {ssShift}, u"height", u"39px"},
  };
  for (const TArrowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", kPositionedPage);
    editor.ShowTab(sDesignViewCaption);
    ClickOnElement(editor, u"box");
    editor.Key(c.Key, c.Shift);
    EXPECT_EQ(StyleOf(editor, u"box", c.Property), c.Expected);
    EXPECT_TRUE(editor.Save());
    const std::string file = driver.FileBytes(u"page.html");
    EXPECT_NE(file.find(rtl::StringToUtf8(String(c.Property) + u": " + c.Expected)), std::string::npos) << file;
  }
}

// A box sized down by keys stops at nothing: no negative size reaches the
// file.
TEST(DesignerKeysRoad, ShiftLeftAndUpStopAtNothing) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor =
      driver.Open(u"page.html",
                  "<html><body><div id=box style=\"position:absolute;left:10px;top:20px;width:1px;height:1px\">"
                  "</div></body></html>");
  editor.ShowTab(sDesignViewCaption);
  ClickOnElement(editor, u"box");
  for (const rtl::Word arrow : {pantil::VK_LEFT, pantil::VK_LEFT, pantil::VK_UP, pantil::VK_UP})
    editor.Key(arrow, {ssShift});
  EXPECT_EQ(StyleOf(editor, u"box", u"width"), u"0px");
  EXPECT_EQ(StyleOf(editor, u"box", u"height"), u"0px");
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(driver.FileBytes(u"page.html").find("-1px"), std::string::npos) << driver.FileBytes(u"page.html");
}

TEST(DesignerKeysRoad, DeleteUndoAndRedoByKeysReachTheFile) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kPositionedPage);
  editor.ShowTab(sDesignViewCaption);
  ClickOnElement(editor, u"box");
  editor.Key(pantil::VK_DELETE);
  EXPECT_EQ(ShownElement(editor, u"box"), nullptr);
  editor.Key('Z', {ssCtrl});
  EXPECT_NE(ShownElement(editor, u"box"), nullptr);
  EXPECT_TRUE(editor.Save());
  EXPECT_NE(driver.FileBytes(u"page.html").find("id=\"box\""), std::string::npos) << driver.FileBytes(u"page.html");
  editor.Key('Y', {ssCtrl});
  EXPECT_EQ(ShownElement(editor, u"box"), nullptr);
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(driver.FileBytes(u"page.html").find("id=\"box\""), std::string::npos) << driver.FileBytes(u"page.html");
}

TEST(DesignerKeysRoad, CtrlBMakesTheSelectedTextBold) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", "<html><body><p id=text>some text</p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"text", 0);
  ASSERT_TRUE(editor.Edit(u"Select All"));
  editor.Key('B', {ssCtrl});
  EXPECT_TRUE(editor.Save());
  EXPECT_NE(driver.FileBytes(u"page.html").find("<b>some text</b>"), std::string::npos)
      << driver.FileBytes(u"page.html");
}

// Escape takes the selection from an element to the one around it.
TEST(DesignerKeysRoad, EscapeSelectsTheEnclosingElement) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(
      u"page.html",
      "<html><body><div id=outer style=\"position:absolute;left:0;top:0;width:300px;height:200px\">"
      "<input id=inner style=\"position:absolute;left:10px;top:10px\"></div><p id=text>after</p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  ClickOnElement(editor, u"inner");
  ASSERT_EQ(ShownBrowser(editor).CurrentElement(), ShownElement(editor, u"inner"));
  editor.Key(pantil::VK_ESCAPE);
  EXPECT_EQ(ShownBrowser(editor).CurrentElement(), ShownElement(editor, u"outer"));
  editor.Key(pantil::VK_DELETE);
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(driver.FileBytes(u"page.html").find("outer"), std::string::npos) << driver.FileBytes(u"page.html");
}

// F12 goes from the page to its code, what was edited written back.
TEST(DesignerKeysRoad, F12ShowsThePagesCode) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", "<html><body><p id=text>some text</p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"text", 0);
  editor.Type(u"new ");
  editor.Key(pantil::VK_F12);
  EXPECT_EQ(hostkit::ShownEditorSubViewFrame(editor.Window()), nullptr);
  EXPECT_NE(driver.BufferText(u"page.html").find("new some text"), std::string::npos)
      << driver.BufferText(u"page.html");
}

// Insert switches the editor's insert mode, for the code editor and the
// page alike; the key, which changes nothing on the page, hands the
// selection on once it settles.
TEST(DesignerKeysRoad, InsertSwitchesTheInsertModeAndTheSelectionIsHandedOn) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kPositionedPage);
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"text", 0);
  pantil::Application->AdvanceTime(200);
  ASSERT_FALSE(HTMLDesignerCommands->SelectionTimer->Enabled());
  ASSERT_TRUE(hostkit::EditorInsertMode());
  const rtl::TScopeExit restore([] { hostkit::SetEditorInsertMode(true); });
  editor.Key(pantil::VK_INSERT);
  EXPECT_FALSE(hostkit::EditorInsertMode());
  EXPECT_TRUE(ShownBrowser(editor).CommandState(browser::IDM_OVERWRITE) & browser::OLECMDF_LATCHED);
  EXPECT_TRUE(HTMLDesignerCommands->SelectionTimer->Enabled());
  editor.Key(pantil::VK_INSERT);
  EXPECT_TRUE(hostkit::EditorInsertMode());
}

// The toolbar's boxes ask the page for its font at every move of the caret;
// the browser keeps no record of such questions, however long the user
// works.
TEST(DesignerKeysRoad, CaretMovesLeaveTheBrowsersCommandLogAsItWas) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kPositionedPage);
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"text", 4);
  const std::size_t logged = ShownBrowser(editor).CommandTarget().ExecutedCommands().size();
  for (int move = 0; move < 20; ++move) {
    editor.Key(pantil::VK_RIGHT);
    editor.Key(pantil::VK_LEFT);
  }
  EXPECT_EQ(ShownBrowser(editor).CommandTarget().ExecutedCommands().size(), logged);
}

}  // namespace
}  // namespace markdesk
