// The table commands of the Design view's menu on tables whose rows the page
// wrote in part: cells written right in a table, whose row the browser adds,
// and rows whose end tag the page leaves out. After the command, a word typed
// and a save, the page opened again shows each cell in the row it had.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using TRows = std::vector<std::vector<std::string>>;

// The texts of the cells of each row of the page the Design view shows.
TRows ShownRows(testing::TEditorDriver& Editor) {
  TRows rows;
  for (browser::Element* row : designertest::ShownBrowser(Editor).GetActiveDocument()->getElementsByTagName(u"tr")) {
    rows.emplace_back();
    for (browser::Element* cell : row->getElementsByTagName(u"td"))
      rows.back().push_back(rtl::StringToUtf8(cell->innerText()));
  }
  return rows;
}

struct TTableCommandCase {
  const char* name;
  std::string page;
  const char16_t* cell;  // the id of the cell the command is run in
  std::vector<String> command;
  TRows rows;  // after the command and "W" typed in the cell "e"
};

// The page saved, opened in a host of its own, shows Rows.
void ExpectRowsWhenOpened(const std::string& Saved, const TRows& Rows) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", Saved);
  editor.ShowTab(sDesignViewCaption);
  EXPECT_EQ(ShownRows(editor), Rows) << "saved: " << Saved;
}

// Opens Page, runs Command (none: empty) in the cell Cell, types Letter
// before the text of the cell "e" and saves; the saved page, opened again,
// shows Rows. The saved page.
std::string CommandTypeSaveAndReopen(const std::string& Page, const char16_t* Cell, const std::vector<String>& Command,
                                     const String& Letter, const TRows& Rows) {
  std::string saved;
  {
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", Page);
    editor.ShowTab(sDesignViewCaption);
    if (!Command.empty()) {
      designertest::ClickInDesign(editor, Cell, 0);
      EXPECT_TRUE(driver.Menu(Command));
    }
    designertest::ClickInDesign(editor, u"e", 0);
    editor.Type(Letter);
    EXPECT_TRUE(editor.Save());
    saved = driver.FileBytes(u"page.html");
  }
  ExpectRowsWhenOpened(saved, Rows);
  return saved;
}

const std::vector<String> kMoveDown = {u"表", u"移动", u"下移一行"};
const std::vector<String> kMoveUp = {u"表", u"移动", u"上移一行"};
const std::vector<String> kDeleteRow = {u"表", u"删除", u"行"};
const std::vector<String> kDeleteCell = {u"表", u"删除", u"单元格"};
const std::vector<String> kDeleteColumn = {u"表", u"删除", u"列"};
const std::vector<String> kRowAbove = {u"表", u"插入", u"行上面(A)"};

TEST(DesignerTableRoad, CellsStayInTheirRowsThroughTableCommands) {
  const TTableCommandCase cases[] = {
      {"row of the browser moved below a row without its end tag",
       "<table><td id=\"e\">a</td><tr><td>x</td></table>\n", u"e", kMoveDown, {{"x"}, {"Wa"}}},
      {"row without its end tag moved above a row of the browser",
       "<table>\n<td id=\"e\">a</td>\n<tr><td id=\"c\">x</td>\n</table>\n", u"c", kMoveUp, {{"x"}, {"Wa"}}},
      {"row between two rows of the browser deleted",
       "<table><td id=\"e\">a</td><tr><td id=\"c\">x</td></tr><td>b</td></table>\n", u"c", kDeleteRow,
       {{"Wa"}, {"b"}}},
      {"row added above a row of the browser", "<table>\n<td id=\"e\">a<td>b</td>\n</table>\n", u"e", kRowAbove,
       {{"", ""}, {"Wa", "b"}}},
  };
  for (const TTableCommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string saved = CommandTypeSaveAndReopen(c.page, c.cell, c.command, u"W", c.rows);
    // Once more on the saved page, without a command: only the word changes.
    TRows rows = c.rows;
    for (auto& row : rows)
      for (std::string& cell : row)
        if (cell.starts_with("W")) cell.insert(0, "Y");
    std::string expected = saved;
    expected.insert(expected.find(">Wa") + 1, "Y");
    EXPECT_EQ(CommandTypeSaveAndReopen(saved, c.cell, {}, u"Y", rows), expected);
  }
}

// A command that deletes the cell holding the caret leaves it in the cell
// that takes that one's place (or the one before), or after a table left
// without cells: what the user types next goes there, never between rows or
// cells, where a browser would move it out of the table.
TEST(DesignerTableRoad, TextTypedAfterADeletionGoesIntoACell) {
  const std::string table =
      "<table><tr><td>a</td></tr><tr><td id=\"e\">x</td><td>y</td></tr><tr><td>b</td><td>c</td></tr></table>\n";
  const struct {
    const char* name;
    std::string page;
    std::vector<String> command;
    TRows rows;
  } cases[] = {
      {"row", table, kDeleteRow, {{"a"}, {"Wb", "c"}}},
      {"cell", table, kDeleteCell, {{"a"}, {"Wy"}, {"b", "c"}}},
      {"column", table, kDeleteColumn, {{}, {"Wy"}, {"c"}}},
      {"last row", "<table><tr><td id=\"e\">x</td></tr></table>\n", kDeleteRow, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string saved;
    {
      testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
      testing::TEditorDriver& editor = driver.Open(u"page.html", c.page);
      editor.ShowTab(sDesignViewCaption);
      designertest::ClickInDesign(editor, u"e", 0);
      EXPECT_TRUE(driver.Menu(c.command));
      editor.Type(u"W");
      EXPECT_TRUE(editor.Save());
      saved = driver.FileBytes(u"page.html");
    }
    ExpectRowsWhenOpened(saved, c.rows);
    if (c.rows.empty()) {
      EXPECT_NE(saved.find("</table>W"), std::string::npos) << saved;
    }
  }
}

}  // namespace
}  // namespace markdesk
