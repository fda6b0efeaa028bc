/*
 * Checks what a string grid stores and how it shows it: texts and objects kept by cell, lists that
 * give a view of one column or row, repaint requests and painting. The fixture labels each cell
 * with its first position, so after moves and deletions the text itself tells where a cell came
 * from. The lists write straight through to the grid, and changes in one show up in the other. The
 * paint test compares the drawing handler's calls with the records kept by the canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/pantil/grids.h"

namespace pantil {
namespace {

// A 4 x 4 string grid whose cell (c, r) holds "c,r"; row r's first cell
// holds object r.
class StringGridTest : public ::testing::Test {
 protected:
  StringGridTest() {
    grid.SetColCount(4);
    grid.SetRowCount(4);
    for (Integer r = 0; r < 4; ++r) {
      for (Integer c = 0; c < 4; ++c) grid.SetCells(c, r, rtl::Format(u"%d,%d", {c, r}));
      // The objects are compared by address, so they need no content to be told apart.
      grid.SetObjects(0, r, &objects[r]);
    }
  }

  TStringGrid grid{nullptr};
  TObject objects[4];
};

TEST_F(StringGridTest, CellsAndObjectsStayWithTheirColumnsAndRows) {
  // The columns now stand in the order 0, 2, 3, 1 and the rows in the order 3, 0, 1, 2. Cell (3,
  // 2) thus holds what was labelled "1,1".
  grid.MoveColumn(1, 3);
  grid.MoveRow(3, 0);
  EXPECT_EQ(grid.Cells(3, 2), u"1,1");
  EXPECT_EQ(grid.Cells(1, 0), u"2,3");
  EXPECT_EQ(grid.Objects(0, 0), &objects[3]);
  grid.DeleteColumn(0);
  grid.DeleteRow(0);
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), 3);
  // With the first column and row gone, columns 2, 3, 1 and rows 0, 1, 2 remain, so the corner
  // reads "2,0".
  EXPECT_EQ(grid.Cells(0, 0), u"2,0");
  EXPECT_EQ(grid.Cells(2, 1), u"1,1");
  // Shrinking drops cells; growing again brings empty ones.
  grid.SetColCount(2);
  grid.SetRowCount(2);
  grid.SetColCount(3);
  grid.SetRowCount(3);
  EXPECT_EQ(grid.Cells(0, 1), u"2,1");
  EXPECT_EQ(grid.Cells(2, 1), u"");
  EXPECT_EQ(grid.Cells(0, 2), u"");
  // Reading outside the grid gives nothing; writing raises.
  EXPECT_EQ(grid.Cells(7, 7), u"");
  EXPECT_EQ(grid.Objects(-1, 0), nullptr);
  // Index 3 is the first one outside, as the grid is back to three columns.
  EXPECT_THROW(grid.SetCells(3, 0, u"x"), EInvalidGridOperation);
  EXPECT_THROW(grid.SetObjects(0, -1, nullptr), EInvalidGridOperation);
  EXPECT_THROW(grid.MoveRow(0, 3), EInvalidGridOperation);
  EXPECT_THROW(grid.DeleteColumn(3), EInvalidGridOperation);
}

TEST_F(StringGridTest, MovesFollowTheCurrentCellAndTellTheOwner) {
  std::vector<std::pair<Integer, Integer>> moved;
  grid.OnRowMoved = [&](TObject*, Integer From, Integer To) { moved.emplace_back(From, To); };
  grid.SetCol(2);
  grid.SetRow(3);
  grid.MoveRow(3, 1);
  grid.MoveColumn(1, 3);
  // The current row is the one that moved, so it goes along to 1. Column 2 was not moved itself,
  // but taking column 1 out from before it shifts it to 1.
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(moved, (std::vector<std::pair<Integer, Integer>>{{3, 1}}));
  // Deleting a row is no move.
  grid.DeleteRow(2);
  EXPECT_EQ(moved.size(), 1u);
  EXPECT_EQ(grid.Row(), 1);
}

TEST_F(StringGridTest, ColumnsAndRowsAreListsOfTheirCells) {
  rtl::TStrings* col = grid.Cols(2);
  rtl::TStrings* row = grid.Rows(1);
  // Asking again returns the same list object, so a caller may keep the pointer and its update
  // state.
  EXPECT_EQ(col, grid.Cols(2));
  EXPECT_EQ(col->Count(), 4);
  // Each text contains a comma, so each is quoted to keep the four entries apart.
  EXPECT_EQ(col->CommaText(), u"\"2,0\",\"2,1\",\"2,2\",\"2,3\"");
  EXPECT_EQ(row->Objects(0), &objects[1]);
  row->Put(3, u"new");
  EXPECT_EQ(grid.Cells(3, 1), u"new");

  col->Clear();
  EXPECT_EQ(grid.Cells(2, 3), u"");
  EXPECT_EQ(col->Add(u"a"), 0);
  // An empty text is stored as one space. The row then counts as taken, and the next additions go
  // to rows 2 and 3.
  EXPECT_EQ(col->Add(u""), 1);
  EXPECT_EQ(grid.Cells(2, 1), u" ");
  rtl::TStringList source;
  // The fifth item has no column to go to and is dropped.
  source.SetCommaText(u"x,y,z,w,extra");
  grid.SetRows(0, source);
  EXPECT_EQ(grid.Cells(3, 0), u"w");
  // The length of a list is that of the grid, so inserting or deleting through it raises.
  EXPECT_THROW(col->Insert(0, u"x"), EInvalidGridOperation);
  EXPECT_THROW(row->Delete(0), EInvalidGridOperation);
  EXPECT_THROW(grid.Cols(4), EInvalidGridOperation);

  for (Integer c = 2; c < 4; ++c) {
    EXPECT_EQ(col->Add(u"fill"), c);
  }
  // With no free cell left, Add answers -1 and does not raise.
  EXPECT_EQ(col->Add(u"full"), -1);
}

TEST_F(StringGridTest, ListsInUpdateModeHoldBackRepaintRequests) {
  // Drops the requests that filling the grid has left behind.
  grid.ClearInvalidated();
  grid.SetCells(1, 2, u"x");
  EXPECT_EQ(grid.Invalidated(), (std::vector<TGridRect>{{1, 2, 1, 2}}));
  grid.ClearInvalidated();
  // The hold covers the whole grid: a change in column 1 is kept back as long as any list is still
  // updating, so the first EndUpdate releases nothing.
  grid.Cols(1)->BeginUpdate();
  grid.Cols(3)->BeginUpdate();
  grid.SetCells(1, 1, u"y");
  grid.Cols(1)->EndUpdate();
  EXPECT_TRUE(grid.Invalidated().empty());
  grid.Cols(3)->EndUpdate();
  // The whole grid, once; later requests add nothing.
  grid.SetCells(2, 2, u"z");
  EXPECT_EQ(grid.Invalidated(), (std::vector<TGridRect>{{0, 0, 3, 3}}));
}

TEST_F(StringGridTest, PaintDrawsEveryCellInViewWithItsState) {
  struct Drawn {
    Integer Col, Row;
    TRect Rect;
    TGridDrawState State;
  };
  std::vector<Drawn> drawn;
  grid.OnDrawCell = [&](TObject*, Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState State) {
    drawn.push_back({ACol, ARow, Rect, State});
  };
  // Column 3 starts at 195 and is cut off at 200, yet it is drawn. With row 2 hidden, row 3 starts
  // at 50.
  grid.SetBounds(0, 0, 200, 80);
  grid.SetRowHeights(2, -1);
  grid.SetSelection({1, 1, 2, 3});
  grid.Canvas()->ClearRecords();
  grid.Repaint();
  // Columns 0-3 start within 200 pixels, rows 0-3 within 80 (row 2 hidden).
  ASSERT_EQ(drawn.size(), 16u);
  auto find = [&](Integer Col, Integer Row) {
    // The result is used without a check for the end; the count asserted above ensures that the
    // cells asked for are there.
    return *std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.Col == Col && d.Row == Row; });
  };
  EXPECT_EQ(find(0, 1).State, TGridDrawState{gdFixed});
  EXPECT_EQ(find(1, 3).State, TGridDrawState{gdSelected});
  EXPECT_EQ(find(2, 3).Rect, Rect(130, 50, 194, 74));
  // A hidden row is still passed to the handler. Its height of -1 is added as it is, so the
  // bottom, 49, lies above the top, 50.
  EXPECT_EQ(find(1, 2).Rect, Rect(65, 50, 129, 49));
  EXPECT_EQ(find(1, 2).State, TGridDrawState{gdSelected});

  // Default drawing fills each shown cell and writes its text.
  const auto& records = grid.Canvas()->Records();
  const auto text = std::find_if(records.begin(), records.end(),
                                 [](const TCanvasRecord& r) { return r.Call == ccTextRect && r.Text == u"2,3"; });
  ASSERT_NE(text, records.end());
  EXPECT_EQ(text->Rect, Rect(130, 50, 194, 74));
  // The text starts 2 pixels in from the cell's corner at (130, 50).
  EXPECT_EQ(text->Points.front(), Point(132, 52));
  EXPECT_EQ(text->Brush.Color, clHighlight);
  EXPECT_EQ(text->Font.Color, clHighlightText);
  // Four columns times three shown rows. The hidden row reached the handler but gets no fill.
  EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const TCanvasRecord& r) { return r.Call == ccFillRect; }),
            12);
}

}  // namespace
}  // namespace pantil
