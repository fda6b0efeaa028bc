// Copy and paste in the Design view through the host's Edit menu, as the
// user copies an element and pastes it elsewhere in the page: what the
// file holds, and the page read from it again.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/markup/tests/markerprefixes.h"
#include "html/designer/tests/designerroads.h"
#include "html/designer/tests/designertesting.h"
#include "platform/browser/style.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

const std::string kListPage =
    "<html>\n<body>\n<ul>\n<li id=\"item\" style=\"width:100px\">one\n<li>two\n</ul>\n"
    "<p id=\"after\">after</p>\n</body>\n</html>\n";

// Copies the element Copied in the Design view, pastes it into the text of
// the element After, and saves.
void CopyIntoAndSave(testing::TEditorDriver& Editor, rtl::StringView Copied, rtl::StringView After) {
  Editor.ShowTab(sDesignViewCaption);
  designertest::ClickOnElement(Editor, Copied);
  ASSERT_TRUE(Editor.Edit(u"Copy"));
  designertest::ClickInDesign(Editor, After, 2);
  ASSERT_TRUE(Editor.Edit(u"Paste"));
  ASSERT_TRUE(Editor.Save());
}

// Puts Markup and its Text on the clipboard, as another program copies.
void CopyAsAnotherProgram(const std::string& Markup, rtl::StringView Text) {
  pantil::Clipboard().Open();
  designertest::CopyHTML(Markup);
  pantil::Clipboard().SetAsText(String(Text));
  pantil::Clipboard().Close();
}

// A list item the page wrote without its end tag, copied into the text of
// a paragraph, is written whole: read again, it holds its own text only.
TEST(DesignerPasteRoad, APastedListItemIsSavedWholeAndReadBackAsCopied) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"list.html", kListPage);
  ASSERT_NO_FATAL_FAILURE(CopyIntoAndSave(editor, u"item", u"after"));
  const std::string file = driver.FileBytes(u"list.html");
  EXPECT_EQ(file.find("quor_"), std::string::npos) << file;

  editor.ShowCode();
  editor.ShowTab(sDesignViewCaption);
  browser::Document& page = *designertest::ShownBrowser(editor).GetActiveDocument();
  const std::vector<browser::Element*> items = page.getElementsByTagName(u"li");
  ASSERT_EQ(items.size(), 3U) << file;
  std::vector<String> texts;
  for (browser::Element* item : items) texts.push_back(rtl::Trim(item->innerText()));
  EXPECT_EQ(texts, (std::vector<String>{u"one", u"two", u"one"})) << file;
  EXPECT_NE(page.Body()->innerText().find(u"ter"), String::npos) << file;
}

// How often Needle stands in Text.
std::size_t Occurrences(const std::string& Text, std::string_view Needle) {
  std::size_t count = 0;
  for (std::size_t at = Text.find(Needle); at != std::string::npos; at = Text.find(Needle, at + 1)) ++count;
  return count;
}

// Names of the page's own that begin with the designer's marker prefix, or
// hold it, stay on an element copied in the Design view and on markup
// another program put on the clipboard; the markers alone are taken off.
TEST(DesignerPasteRoad, NamesHoldingTheMarkersPrefixStayWithWhatIsPasted) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(
      u"names.html",
      "<html>\n<body>\n<div id=\"copied\" style=\"width:100px\" quor_x=\"1\" data-QUOR_y=\"2\">one</div>\n"
      "<p id=\"after\">after</p>\n</body>\n</html>\n");
  for (std::size_t round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(CopyIntoAndSave(editor, u"copied", u"after"));
    const std::string file = driver.FileBytes(u"names.html");
    EXPECT_EQ(Occurrences(file, "quor_x=\"1\""), round + 1) << file;
    EXPECT_EQ(Occurrences(file, "data-QUOR_y=\"2\"") + Occurrences(file, "data-quor_y=\"2\""), round + 1) << file;
    EXPECT_EQ(roadtest::MarkerPrefixes(file), 2 * (round + 1)) << file;
    editor.ShowCode();
  }
  // As another program copies: its names are its own too.
  editor.ShowTab(sDesignViewCaption);
  designertest::ClickInDesign(editor, u"after", 1);
  CopyAsAnotherProgram("<span data-quor_z=\"3\">s</span><myquor_b>t</myquor_b>", u"st");
  ASSERT_TRUE(editor.Edit(u"Paste"));
  pantil::Clipboard().Clear();
  ASSERT_TRUE(editor.Save());
  const std::string file = driver.FileBytes(u"names.html");
  EXPECT_NE(file.find("<span data-quor_z=\"3\">s</span><myquor_b>t</myquor_b>"), std::string::npos) << file;
}

const std::string kPanelPage =
    "<html>\n<body ms_positioning=\"GridLayout\">\n"
    "<div id=\"panel\" ms_positioning=\"GridLayout\" "
    "style=\"position:absolute; left:96px; top:96px; width:200px; height:96px\"></div>\n</body>\n</html>\n";

// Elements another program put on the clipboard, further apart than a
// page reaches, are pasted into the selected container with their
// arrangement kept as far as it goes: the first at the container's corner,
// none left of it, and the container where it was.
TEST(DesignerPasteRoad, ElementsPastedFromFarApartLeaveTheContainerWhereItIs) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"panel.html", kPanelPage);
  editor.ShowTab(sDesignViewCaption);
  designertest::ClickOnElement(editor, u"panel");
  CopyAsAnotherProgram(
      "<input id=\"near\" style=\"position:absolute;left:-3000000000px;top:-2500000000px\">"
      "<input id=\"far\" style=\"position:absolute;left:3000000000px;top:2500000000px\">",
      u"");
  ASSERT_TRUE(editor.Edit(u"Paste"));
  pantil::Clipboard().Clear();
  browser::Document& page = *designertest::ShownBrowser(editor).GetActiveDocument();
  const auto place = [&](rtl::StringView Id) {
    for (browser::Element* e : page.all())
      if (e->RawAttribute(u"id") == String(Id)) {
        const browser::HTMLStyle style(*e);
        return browser::TPoint{style.pixelLeft(), style.pixelTop()};
      }
    return browser::TPoint{-1, -1};
  };
  EXPECT_EQ(place(u"panel"), (browser::TPoint{96, 96}));
  EXPECT_EQ(place(u"near"), (browser::TPoint{0, 0}));
  EXPECT_GT(place(u"far").X, 0);
  EXPECT_GT(place(u"far").Y, 0);
}

}  // namespace
}  // namespace markdesk
