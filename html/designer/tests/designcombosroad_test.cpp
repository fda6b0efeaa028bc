// The Design view's format toolbar through the host as the user works it: a
// font size or name picked for the selected text shows in its box at once.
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

}  // namespace
}  // namespace markdesk
