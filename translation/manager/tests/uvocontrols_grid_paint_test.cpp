/*
 * Checks what the grid draws by reading back the calls its canvas recorded instead of comparing
 * pixels. Each test fills rows, sets the state under test, and then calls Paint, which repaints
 * once and cuts the recorded calls into one slice per cell, keyed by column and row. The
 * expectations pick calls of one kind from a slice and compare their colours, fonts and
 * coordinates with values derived from the cell's own rectangle. Colour schemes are state outside
 * the grid, so a test that switches or edits one does so before the Paint it should affect.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "translation/manager/tests/uvocontrols_grid_fixture.h"
#include "translation/manager/uvocolors.h"
#include "translation/model/uvoconst.h"

namespace uvobase::testgrid {
namespace {

using namespace pantil;

// What painting a cell left on the canvas.
struct TPaintedCell {
  // The rectangle handed to the draw-cell event; expected coordinates are offsets from it, so they
  // hold wherever the cell lies.
  TRect Rect;
  // Calls recorded since the previous cell's event, in drawing order.
  std::vector<TCanvasRecord> Records;

  std::vector<TCanvasRecord> Calls(TCanvasCall Call) const {
    std::vector<TCanvasRecord> calls;
    for (const TCanvasRecord& record : Records)
      if (record.Call == Call) calls.push_back(record);
    return calls;
  }
  // The one call of that kind.
  TCanvasRecord Only(TCanvasCall Call) const {
    // A wrong count fails the test without stopping it. With no call at all a default record is
    // returned, so the caller's checks fail on its values and front() is not called on an empty
    // vector.
    const std::vector<TCanvasRecord> calls = Calls(Call);
    EXPECT_EQ(calls.size(), 1u) << "call " << Call;
    return calls.empty() ? TCanvasRecord{} : calls.front();
  }
};

class GridPaintTest : public GridTest {
 protected:
  // Paints the grid; the owner's draw-cell event, raised last for each cell,
  // tells which drawing calls belong to which cell.
  std::map<std::pair<Integer, Integer>, TPaintedCell> Paint() {
    // A repaint that drew one cell twice would keep only the later slice, because the key is the
    // cell.
    std::map<std::pair<Integer, Integer>, TPaintedCell> cells;
    TCanvas& canvas = *grid_->Canvas();
    // Start from an empty record list, so that index 0 belongs to the first cell painted.
    canvas.ClearRecords();
    size_t start = 0;
    grid_->OnDrawCell = [&](TObject*, Integer col, Integer row, const TRect& rect, TGridDrawState) {
      const std::vector<TCanvasRecord>& records = canvas.Records();
      // If the first cell leaves 4 records and the second brings the list to 7, the slices are [0,
      // 4) and [4, 7). The records are copied, so a later repaint that clears the canvas does not
      // touch them.
      cells[{col, row}] = {rect, {records.begin() + static_cast<std::ptrdiff_t>(start), records.end()}};
      start = records.size();
    };
    grid_->Repaint();
    // The handler refers to locals of this method, so it must be gone before they are.
    grid_->OnDrawCell = nullptr;
    return cells;
  }

  static TColor Role(TUVOColor role) { return SelectedColorsScheme()->GetColor(role); }
};

TEST_F(GridPaintTest, StatusMarkerTakesTheColourOfTheStatus) {
  Fill({{u"a", SStatusUntranslated, u""},
        {u"b", SStatusTranslated, u""},
        {u"c", SStatusAutoTranslated, u""},
        {u"d", SStatusHold, u""},
        {u"e", u"", u""}});
  // Expected roles by row, row 1 first. A held item and an item with an empty status share the
  // unused colour.
  const TUVOColor roles[] = {iclUntranslatedItemColor, iclTranslatedItemColor, iclAuto_TranslatedItemColor,
                             iclUnusedItemColor, iclUnusedItemColor};
  TCanvas measure;
  measure.SetFont(*UVOGridDefaultFont);
  // The marker's size follows the height of the text, measured here on a separate canvas with the
  // same font.
  const Integer side = measure.TextHeight(u"1");
  auto cells = Paint();
  for (Integer row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    const TPaintedCell& cell = cells.at({0, row});
    const TRect& r = cell.Rect;
    const TCanvasRecord square = cell.Only(ccRectangle);
    EXPECT_EQ(square.Brush.Color, Role(roles[row - 1]));
    EXPECT_EQ(square.Pen.Color, clBlack);
    // With a text height of 16 the square runs from Left + 3 to Left + 18, so it is 15 pixels
    // wide, one less than the text height.
    EXPECT_EQ(square.Rect, Rect(r.Left + 3, r.Top + 3, r.Left + 2 + side, r.Top + 2 + side));
    const TCanvasRecord text = cell.Only(ccTextOut);
    EXPECT_EQ(text.Text, IntToStr(row));
    // The row number starts 3 pixels right of the square: with side 16 the square ends at Left +
    // 18 and the text begins at Left + 21.
    EXPECT_EQ(text.Points.front(), Point(r.Left + 5 + side, r.Top + 3));
    EXPECT_EQ(text.Brush.Color, clBtnFace);
    EXPECT_EQ(text.Font.Name, UVOGridDefaultFont->Name());
    const TCanvasRecord frame = cell.Only(ccFrameRect);
    // The frame lies one pixel outside the cell on all four sides.
    EXPECT_EQ(frame.Rect, Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1));
    EXPECT_EQ(frame.Brush.Color, clBlack);
  }
}

TEST_F(GridPaintTest, FixedCellsWithoutMarkerShowTheirText) {
  const struct {
    const char* name;
    void (*prepare)(TUVOGrid&);
  } cases[] = {
      {"colours off", [](TUVOGrid&) { UVOColorSchemes->SetUseColors(false); }},
      {"no status column", [](TUVOGrid& grid) { grid.SetStatusCol(-1); }},
      {"hidden row", [](TUVOGrid& grid) { grid.SetRowHeights(1, -1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one grid, so the rows, the status column and the colours are set afresh
    // before each case makes its single change.
    FillTexts({u"a", u"b"});
    grid_->SetStatusCol(kStatusCol);
    UVOColorSchemes->SetUseColors(true);
    c.prepare(*grid_);
    // This has to be a copy: the map returned by Paint is a temporary, and a reference into it
    // would dangle after this statement.
    const TPaintedCell cell = Paint().at({0, 1});
    EXPECT_TRUE(cell.Calls(ccRectangle).empty());
    const TCanvasRecord text = cell.Only(ccTextRect);
    EXPECT_EQ(text.Text, u"1");
    EXPECT_EQ(text.Rect, cell.Rect);
    EXPECT_EQ(text.Points.front(), Point(cell.Rect.Left + 2, cell.Rect.Top + 2));
    EXPECT_EQ(text.Brush.Color, clBtnFace);
  }
}

TEST_F(GridPaintTest, DataCellsTakeTheirColoursFromEditTypeAndSelection) {
  FillTexts({u"a", u"b"});
  // Marks the row through its definition, which leaves the current cell in row 1; the table below
  // needs both kinds of highlight in one painting.
  grid_->RowDef(2)->SetSelected(true);
  const struct {
    Integer col;
    Integer row;
    TUVOColor background;
    // The background expected once the colour scheme is switched off.
    TColor plainBackground;
  } cases[] = {
      {kStatusCol, 1, iclNon_EditBackgroundColor, clGray},
      {kTextCol, 1, iclEditBackgroundColor, grid_->Color()},
      // The current cell, and a row of the row selection.
      {kIdCol, 1, iclSelectionBackground, clHighlight},
      {kTextCol, 2, iclSelectionBackground, clHighlight},
  };
  auto cells = Paint();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    const TPaintedCell& cell = cells.at({c.col, c.row});
    const TCanvasRecord text = cell.Only(ccTextRect);
    EXPECT_EQ(text.Text, grid_->Cells(c.col, c.row));
    EXPECT_EQ(text.Points.front(), Point(cell.Rect.Left + 2, cell.Rect.Top + 2));
    EXPECT_EQ(text.Brush.Color, Role(c.background));
    // Relies on the order of TUVOColor: the text colour of a role is the enumerator right after
    // its background.
    EXPECT_EQ(text.Font.Color, Role(static_cast<TUVOColor>(c.background + 1)));
    EXPECT_EQ(text.Font.Name, grid_->ColDefs()->Items(c.col)->Font()->Name());
  }

  // The same cells again without the scheme, where fixed system colours and the grid's own colour
  // take over.
  UVOColorSchemes->SetUseColors(false);
  cells = Paint();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    EXPECT_EQ(cells.at({c.col, c.row}).Only(ccTextRect).Brush.Color, c.plainBackground);
  }
  EXPECT_EQ(cells.at({kTextCol, 2}).Only(ccTextRect).Font.Color, clHighlightText);
}

TEST_F(GridPaintTest, SilverCellsGetAGreyFrame) {
  FillTexts({u"a"});
  SelectedColorsScheme()->SetColor(iclEditBackgroundColor, clSilver);
  auto cells = Paint();
  const TPaintedCell& cell = cells.at({kTextCol, 1});
  const TCanvasRecord frame = cell.Only(ccFrameRect);
  EXPECT_EQ(frame.Brush.Color, clGray);
  // The frame is shifted one pixel to the right of the cell, while its top and bottom are the
  // cell's own.
  EXPECT_EQ(frame.Rect, Rect(cell.Rect.Left + 1, cell.Rect.Top, cell.Rect.Right + 1, cell.Rect.Bottom));
  EXPECT_TRUE(cells.at({kStatusCol, 1}).Calls(ccFrameRect).empty());
}

TEST_F(GridPaintTest, SortedColumnShowsItsMarker) {
  grid_->ColDefs()->Items(kTextCol)->SetSortDirection(sdUp);
  grid_->ColDefs()->Items(kIdCol)->SetSortDirection(sdDown);
  // Wide enough for the caption and the marker side by side, unlike the translation column.
  grid_->SetColWidths(kIdCol, 300);
  auto cells = Paint();
  EXPECT_TRUE(cells.at({kStatusCol, 0}).Calls(ccLineTo).empty());
  using TLine = std::pair<TColor, std::vector<TPoint>>;
  auto linesOf = [](const TPaintedCell& cell) {
    std::vector<TLine> lines;
    for (const TCanvasRecord& line : cell.Calls(ccLineTo)) lines.emplace_back(line.Pen.Color, line.Points);
    return lines;
  };

  // A narrow column: the marker moves right of the caption, keeping its
  // size.
  const TPaintedCell& up = cells.at({kTextCol, 0});
  const std::vector<TLine> upLines = linesOf(up);
  // Stops the test here if a line is missing, since the points below are read by index.
  ASSERT_EQ(upLines.size(), 3u);
  const TPoint bottomLeft = upLines[0].second[0];
  const TPoint apex = upLines[0].second[1];
  // Four pixels stay free above and below the marker, so a header 24 pixels high gives a side of
  // 16.
  const Integer side = up.Rect.Height() - 8;
  const TPoint bottomRight = Point(bottomLeft.X + side, bottomLeft.Y);
  EXPECT_EQ(bottomLeft.Y, up.Rect.Bottom - 4);
  EXPECT_EQ(apex, Point((bottomLeft.X + bottomRight.X) / 2, up.Rect.Top + 4));
  TCanvas measure;
  measure.SetFont(*UVOGridDefaultFont);
  // The larger value wins. In a header from 0 to 64 with a caption 60 pixels wide, Right - 20 is
  // 44 but the caption needs 65, so the marker starts at 65 and passes the column's edge.
  EXPECT_EQ(bottomLeft.X, std::max(up.Rect.Right - 20, up.Rect.Left + measure.TextWidth(u"Translation") + 5));
  EXPECT_EQ(upLines, (std::vector<TLine>{{clBtnShadow, {bottomLeft, apex}},
                                         {clBtnHighlight, {bottomLeft, bottomRight}},
                                         {clBtnHighlight, {bottomRight, apex}}}));

  // A wide column: at the right end of the header.
  const TPaintedCell& down = cells.at({kIdCol, 0});
  const TRect r = down.Rect;
  // Sixteen pixels wide, from Right - 20 to Right - 4. The left slope takes the shadow colour and
  // the other two lines the highlight, as for the upward marker.
  const TPoint topLeft = Point(r.Right - 20, r.Top + 4);
  const TPoint topRight = Point(r.Right - 4, r.Top + 4);
  const TPoint bottom = Point((r.Right - 20 + r.Right - 4) / 2, r.Bottom - 4);
  EXPECT_EQ(linesOf(down), (std::vector<TLine>{{clBtnHighlight, {topLeft, topRight}},
                                               {clBtnHighlight, {topRight, bottom}},
                                               {clBtnShadow, {topLeft, bottom}}}));
}

TEST_F(GridPaintTest, HiddenRowsAndColumnsLeaveALine) {
  FillTexts({u"a", u"b", u"c"});
  grid_->SetShowRow(2, false);
  grid_->HideColumn(kStatusCol);
  auto cells = Paint();

  // Hidden cells still raise the draw-cell event, so they have an entry in the map.
  const TPaintedCell& row = cells.at({kIdCol, 2});
  EXPECT_TRUE(row.Calls(ccTextRect).empty());
  const TCanvasRecord across = row.Only(ccLineTo);
  EXPECT_EQ(across.Pen.Color, clSilver);
  // A hidden row draws along its bottom edge, a hidden column along its right edge.
  EXPECT_EQ(across.Points, (std::vector<TPoint>{{row.Rect.Left, row.Rect.Bottom}, {row.Rect.Right, row.Rect.Bottom}}));

  const TPaintedCell& col = cells.at({kStatusCol, 1});
  EXPECT_TRUE(col.Calls(ccTextRect).empty());
  const TCanvasRecord down = col.Only(ccLineTo);
  EXPECT_EQ(down.Pen.Color, clSilver);
  EXPECT_EQ(down.Points, (std::vector<TPoint>{{col.Rect.Right, col.Rect.Top}, {col.Rect.Right, col.Rect.Bottom}}));
}

}  // namespace
}  // namespace uvobase::testgrid
