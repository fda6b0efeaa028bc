// The Design view's format toolbar through the host as the user works it: a
// font size or name picked for the selected text shows in its box at once,
// a list button is down in the list it made.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/pantil/comctrls_comboboxex.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ClickInDesign;

const std::string kFormatPage = "<html><body><p id=text>some text</p></body></html>";

THTMLViewFrame& ShownView(testing::TEditorDriver& Editor) {
  auto* view = dynamic_cast<THTMLViewFrame*>(hostkit::ShownEditorSubViewFrame(Editor.Window()));
  if (!view) throw rtl::Exception(u"the window shows no Design view");
  return *view;
}

// The view's format toolbar, where the user picks a font.
pantil::TToolBar& FormatToolbar(testing::TEditorDriver& Editor) {
  pantil::TToolBar* toolbar = ShownView(Editor).FindToolbar(sHTMLFormatToolbarName);
  if (!toolbar) throw rtl::Exception(u"the Design view has no format toolbar");
  return *toolbar;
}

const String& ComboText(testing::TEditorDriver& Editor, const String& Name) {
  return dynamic_cast<pantil::TComboBoxEx&>(*FormatToolbar(Editor).FindComponent(Name)).Text();
}

TEST(DesignCombosRoad, APickedFontShowsInItsBoxOnceApplied) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kFormatPage);
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"text", 0);
  ASSERT_TRUE(editor.Edit(u"Select All"));
  testing::PickComboEntry(FormatToolbar(editor), sFontSizeComboName, u"5");
  EXPECT_EQ(ComboText(editor, sFontSizeComboName), u"5");
  testing::PickComboEntry(FormatToolbar(editor), sFontNameComboName, u"Arial");
  EXPECT_EQ(ComboText(editor, sFontNameComboName), u"Arial");
  EXPECT_EQ(ComboText(editor, sFontSizeComboName), u"5");
  EXPECT_TRUE(editor.Save());
  const std::string file = driver.FileBytes(u"page.html");
  EXPECT_NE(file.find("Arial"), std::string::npos) << file;
}

// The font of the text at the caret shows in its box with its image
// (TrueType or not) at once.
TEST(DesignCombosRoad, TheCurrentFontShowsWithItsImage) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor =
      driver.Open(u"page.html", "<html><body><p><font id=text face=\"Arial\">some text</font></p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"text", 0);
  const auto& combo = dynamic_cast<pantil::TComboBoxEx&>(*FormatToolbar(editor).FindComponent(sFontNameComboName));
  ASSERT_EQ(combo.Text(), u"Arial");
  EXPECT_NE(combo.ItemImageIndex(combo.ItemIndex()), -1);
}

pantil::TToolButton& FormatButton(testing::TEditorDriver& Editor, const String& Hint) {
  pantil::TToolBar& toolbar = FormatToolbar(Editor);
  for (Integer i = 0; i < toolbar.ButtonCount(); ++i)
    if (toolbar.Buttons(i)->Hint() == Hint) return *toolbar.Buttons(i);
  throw rtl::Exception(u"no button %s on the format toolbar", {Hint});
}

// The list buttons show the list the caret is in as soon as it is made, and
// a second click takes it back.
TEST(DesignCombosRoad, AListButtonIsDownOnceItsListIsMade) {
  for (const char16_t* hint : {u"已排序列表", u"未排序列表"}) {
    SCOPED_TRACE(rtl::StringToUtf8(hint));
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", kFormatPage);
    editor.ShowTab(sDesignViewCaption);
    ClickInDesign(editor, u"text", 2);
    pantil::TToolButton& button = FormatButton(editor, hint);
    EXPECT_FALSE(button.Down());
    editor.Click(button);
    EXPECT_TRUE(button.Down());
    editor.Click(button);
    EXPECT_FALSE(button.Down());
  }
}

// A paragraph made a list item keeps what its author gave it, in the file
// too, and gives it back when it leaves the list.
TEST(DesignCombosRoad, AParagraphMadeAListItemKeepsItsAttributes) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor =
      driver.Open(u"page.html", "<html><body><p id=\"text\" class=\"note\">some text</p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"text", 2);
  pantil::TToolButton& button = FormatButton(editor, u"未排序列表");
  editor.Click(button);
  EXPECT_TRUE(editor.Save());
  std::string file = driver.FileBytes(u"page.html");
  EXPECT_NE(file.find("<li id=\"text\" class=\"note\">some text"), std::string::npos) << file;
  ClickInDesign(editor, u"text", 2);
  editor.Click(button);
  EXPECT_TRUE(editor.Save());
  file = driver.FileBytes(u"page.html");
  EXPECT_NE(file.find("<p id=\"text\" class=\"note\">some text</p>"), std::string::npos) << file;
}

}  // namespace
}  // namespace markdesk
