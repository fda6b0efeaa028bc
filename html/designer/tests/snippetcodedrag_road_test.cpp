// The HTML snippets dragged from the host's tool palette into a page's code
// editor.
#include <gtest/gtest.h>

#include "platform/hostkit/ide/codetab.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace markdesk {
namespace {

const std::string kCodeDragPage = "<html>\n<body>\n<p>x</p>\n</body>\n</html>\n";

// The snippet goes in where the mouse lets it go; a drag that leaves the
// editor again puts its cursor back and changes nothing.
TEST(SnippetCodeDragRoad, ASnippetDraggedIntoTheCodeEditorGoesInWhereItIsLetGo) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)}, rtl::Utf8ToString(MARKDESK_DATA_DIR));
  testing::TEditorDriver& editor = driver.Open(u"page.html", kCodeDragPage);
  editor.ShowCode();
  hostkit::TCodeEditView* code = hostkit::ShownCodeEditView(editor.Window());
  ASSERT_NE(code, nullptr);
  hostkit::TCustomEditControl& control = *code->EditControl();
  editor.ClickAt(control, 3 * hostkit::TCustomEditControl::kCharWidth + 1, 1);
  hostkit::TToolPaletteControl& palette = driver.ToolPalette();
  // The first snippet, "Label".
  const rtl::Integer row = palette.RowOf(u"HtmlItem0");
  ASSERT_GE(row, 0);
  const rtl::Integer y = row * hostkit::TToolPaletteControl::kRowHeight + 5;
  // Line 3, column 4: after "<p>".
  const testing::TMousePoint intoP{&control, 3 * hostkit::TCustomEditControl::kCharWidth + 2,
                                   2 * hostkit::TCustomEditControl::kLineHeight + 4};

  editor.Drag(palette, 5, y, {{&palette, 5, y + 40}, intoP, {&palette, 5, y + 40}});
  EXPECT_EQ(driver.BufferText(u"page.html"), kCodeDragPage);
  EXPECT_EQ(code->Buffer().CursorPos(), (hostkit::TWQEEditPos{4, 1}));

  editor.Drag(palette, 5, y, {{&palette, 5, y + 40}, intoP});
  EXPECT_EQ(driver.BufferText(u"page.html"), "<html>\n<body>\n<p><span>Label</span>x</p>\n</body>\n</html>\n");
  EXPECT_EQ(driver.App().Log(), std::vector<rtl::String>());
}

}  // namespace
}  // namespace markdesk
