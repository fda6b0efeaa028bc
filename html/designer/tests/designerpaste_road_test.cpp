// Copy and paste in the Design view through the host's Edit menu, as the
// user copies an element and pastes it elsewhere in the page: what the
// file holds, and the page read from it again.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

const std::string kListPage =
    "<html>\n<body>\n<ul>\n<li id=\"item\" style=\"width:100px\">one\n<li>two\n</ul>\n"
    "<p id=\"after\">after</p>\n</body>\n</html>\n";

// A list item the page wrote without its end tag, copied into the text of
// a paragraph, is written whole: read again, it holds its own text only.
TEST(DesignerPasteRoad, APastedListItemIsSavedWholeAndReadBackAsCopied) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"list.html", kListPage);
  editor.ShowTab(sDesignViewCaption);
  designertest::ClickOnElement(editor, u"item");
  ASSERT_TRUE(editor.Edit(u"Copy"));
  designertest::ClickInDesign(editor, u"after", 2);
  ASSERT_TRUE(editor.Edit(u"Paste"));
  ASSERT_TRUE(editor.Save());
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

}  // namespace
}  // namespace markdesk
