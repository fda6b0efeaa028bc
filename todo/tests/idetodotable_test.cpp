/*
 * Checks the HTML made from a to-do list, from single title cells to the saved file. The tests put
 * items straight into the list, change settings of the table or its columns, and compare the
 * result exactly or search it for exact pieces. Changes to blanks, attribute order or line ends
 * therefore fail here as well.
 */
#include "todo/idetodotable.h"

#include <gtest/gtest.h>

#include "platform/rtl/atomicfile.h"
#include "testing/answerer.h"
#include "testing/commands.h"
#include "testing/tempdir.h"
#include "todo/idetodolist.h"
#include "todo/tests/foreignitem.h"

namespace tasknotes {
namespace {

using testing_todo::TForeignItem;

// Members are built in this order and destroyed in reverse, so the application scope is there for
// the whole life of the list and the table.
class HTMLTableTest : public ::testing::Test {
 protected:
  void Add(const String& Text, Integer Priority = 0, const String& Owner = {}) {
    list_->FItems->Add(ComPtr<hostkit::IWJEToDoItem>(rtl::MakeInterfaced<TForeignItem>(Text, Priority, Owner)));
  }
  testing::ApplicationScope app_;
  ComPtr<TToDoList> list_ = rtl::MakeInterfaced<TToDoList>();
  THTMLTable table_;
};

// The default titles in column order; their widths of 45, 5, 5, 15, 15 and 15 add up to 100
// percent.
const String kHeader =
    u"<TR>\r\n"
    u"  <TH ALIGN=LEFT WIDTH=\"45%\">操作项目</TH>\r\n"
    u"  <TH ALIGN=CENTER WIDTH=\"5%\">状态</TH>\r\n"
    u"  <TH ALIGN=CENTER WIDTH=\"5%\">优先</TH>\r\n"
    u"  <TH ALIGN=CENTER WIDTH=\"15%\">所有者</TH>\r\n"
    u"  <TH ALIGN=CENTER WIDTH=\"15%\">类别</TH>\r\n"
    u"  <TH ALIGN=LEFT WIDTH=\"15%\">模块</TH>\r\n"
    u"</TR>\r\n";

TEST_F(HTMLTableTest, WithTheDefaultsAnEmptyListIsTheOpeningTagTheHeaderAndTheEnd) {
  EXPECT_EQ(table_.GenerateTable(*list_),
            u"<TABLE  BGCOLOR=\"#FFFFFF\" BORDER=1 WIDTH=\"100%\">\r\n" + kHeader + u"</TABLE>\r\n");
}

TEST_F(HTMLTableTest, CellsShowADashForEmptyValuesAndHiddenColumnsAreLeftOut) {
  Add(u" fix it", 0, u"");
  Add(u"ship", 2, u"Ann");
  table_.GetColumn(ctModule).SetVisible(false);
  table_.GetColumn(ctCategory).SetVisible(false);
  table_.SetCaption(u"App.mqproj");
  table_.SetCellSpacing(3);
  const String html = table_.GenerateTable(*list_);
  EXPECT_NE(html.find(u"<CAPTION>App.mqproj</CAPTION>\r\n"), String::npos);
  EXPECT_NE(html.find(u" CELLSPACING=3"), String::npos);
  // Priority 0 and the empty owner both become a dash, while the text keeps its leading blank. The
  // row ends after the owner because the category and module cells are hidden.
  EXPECT_NE(html.find(u"<TR>\r\n"
                      u"  <TD ALIGN=LEFT WIDTH=\"45%\"> fix it</TD>\r\n"
                      u"  <TD ALIGN=CENTER WIDTH=\"5%\">挂起</TD>\r\n"
                      u"  <TD ALIGN=CENTER WIDTH=\"5%\">-</TD>\r\n"
                      u"  <TD ALIGN=CENTER WIDTH=\"15%\">-</TD>\r\n"
                      u"</TR>\r\n"),
            String::npos);
  EXPECT_NE(html.find(u"  <TD ALIGN=CENTER WIDTH=\"5%\">2</TD>\r\n"), String::npos);
  EXPECT_EQ(html.find(u"a.pas"), String::npos);
  EXPECT_EQ(html.find(u"类别"), String::npos);
}

TEST_F(HTMLTableTest, FontSettingsWrapTheCellText) {
  THTMLColumn& column = table_.GetColumn(ctActionItem);
  // The colour value holds red in its lowest byte, so 0x0000FF is written as "#FF0000".
  column.SetFont({5, u"Arial", true, true, 0x0000FF});
  column.SetVAlign(vaTop);
  column.SetWrap(false);
  column.SetHeight(20);
  EXPECT_EQ(column.TitleTags(),
            u"  <TH ALIGN=LEFT VALIGN=TOP NOWRAP HEIGHT=20 WIDTH=\"45%\"><FONT SIZE=5 FACE=\"Arial\" "
            u"COLOR=\"#FF0000\"><B><I>操作项目</I></B></FONT></TH>\r\n");
  // Size 3, no face, no style and colour 0 are the defaults; with all of them set the FONT tag
  // disappears entirely.
  column.SetFont({3, u"", false, false, 0});
  EXPECT_EQ(column.TitleTags(), u"  <TH ALIGN=LEFT VALIGN=TOP NOWRAP HEIGHT=20 WIDTH=\"45%\">操作项目</TH>\r\n");
}

TEST_F(HTMLTableTest, EveryTextIsEscapedAndAPercentInTheFaceStaysText) {
  Add(u"a < b & \"c\" %s", 0, u"<Ann>");
  table_.SetCaption(u"R&D");
  THTMLColumn& column = table_.GetColumn(ctOwner);
  column.SetTitle(u"<b>Owner</b>");
  // Only the face differs from the defaults, so FACE is the tag's one attribute. Its "%s" must
  // come out unchanged in the title and in the cell, even though other text is placed around it.
  column.SetFont({3, u"100%s \"Sans\"", false, false, 0});
  const String html = table_.GenerateTable(*list_);
  EXPECT_NE(html.find(u"<CAPTION>R&amp;D</CAPTION>"), String::npos);
  EXPECT_NE(html.find(u">a &lt; b &amp; &quot;c&quot; %s</TD>"), String::npos);
  EXPECT_NE(html.find(u"<FONT FACE=\"100%s &quot;Sans&quot;\">&lt;b&gt;Owner&lt;/b&gt;</FONT></TH>"), String::npos);
  EXPECT_NE(html.find(u"<FONT FACE=\"100%s &quot;Sans&quot;\">&lt;Ann&gt;</FONT></TD>"), String::npos);
  // An independent HTML reader gets the texts back as they were.
  if (!::testing::ToolInstalled("xmllint")) return;
  const ::testing::ScopedTempDir dir;
  const String file = dir.File(u"ToDoTable.html");
  table_.SaveToFile(*list_, file);
  const auto read = [&](const std::string& XPath) {
    // The expression stands in single quotes for the shell, so the XPath strings inside it have to
    // use double quotes.
    return ::testing::RunTool("xmllint --nonet --html", "--xpath '" + XPath + "'", rtl::StringToUtf8(file)).Output;
  };
  EXPECT_EQ(read("string(//caption)"), "R&D\n");
  EXPECT_EQ(read("count(//font[.=\"<Ann>\"])"), "1\n");
  EXPECT_EQ(read("count(//font[.=\"<b>Owner</b>\"])"), "1\n");
}

TEST_F(HTMLTableTest, SavedTablesAreUtf16WithAByteOrderMark) {
  testing::ScopedTempDir dir;
  const String file = dir.File(u"ToDoTable.html");
  table_.SaveToFile(*list_, file);
  const std::string bytes = rtl::ReadFileBytes(file);
  ASSERT_GE(bytes.size(), 4u);
  // The length is given because the literal contains a zero byte, at which the string would
  // otherwise end. After the mark, "<" is stored low byte first.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
  // Two bytes for the mark and two for each UTF-16 unit: a text of 10 units makes a file of 22
  // bytes.
  EXPECT_EQ(bytes.size(), 2 + 2 * table_.HTML().size());
}

}  // namespace
}  // namespace tasknotes
