/*
 * Checks the arithmetic that places a grid's columns and rows, first on the axis type alone and
 * then through a draw grid with no owner or form. The axis test applies random changes to the axis
 * and to a plain vector, then compares each answer with a walk over that vector. The grid tests
 * work from fixed default sizes, so their expected pixels can be worked out by hand. They cover
 * cell rectangles, hit tests, hidden sizes, limits on counts and scrolling.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/pantil/grids.h"

namespace pantil {
namespace {

// The axis answers as a plain walk over the sizes would, after any mix of
// changes.
TEST(GridAxisTest, AgreesWithAWalkOverTheSizes) {
  TGridAxis axis;
  std::vector<Integer> sizes;
  // Has to equal the line width a new axis starts with, since no SetLineWidth call comes before
  // the first comparison.
  Integer line = 1;
  // A fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(7);
  auto pick = [&](Integer Low, Integer High) { return std::uniform_int_distribution<Integer>(Low, High)(random); };
  // A shown item takes its size plus the line after it, so 10 with a 1-pixel line takes 11. A size
  // of zero or less takes nothing, not even the line.
  auto room = [&](Integer Size) { return Size > 0 ? Size + line : 0; };
  axis.SetCount(40, 10);
  sizes.assign(40, 10);
  for (int round = 0; round < 400; ++round) {
    switch (pick(0, 5)) {
      case 0: {
        const Integer i = pick(0, axis.Count() - 1);
        // The range reaches below zero on purpose, so hidden items turn up among the shown ones.
        sizes[static_cast<size_t>(i)] = pick(-3, 12);
        axis.SetSize(i, sizes[static_cast<size_t>(i)]);
        break;
      }
      case 1: {
        const Integer from = pick(0, axis.Count() - 1);
        const Integer to = pick(0, axis.Count() - 1);
        MoveElement(sizes, from, to);
        axis.Move(from, to);
        break;
      }
      case 2:
        // The last item is kept, because the other cases pick an index from 0 to Count() - 1 and
        // need at least one.
        if (axis.Count() > 1) {
          const Integer i = pick(0, axis.Count() - 1);
          sizes.erase(sizes.begin() + i);
          axis.Delete(i);
        }
        break;
      case 3: {
        const Integer count = pick(1, 60);
        // Growing gives the new items size 5 and leaves existing sizes alone; shrinking cuts from
        // the end.
        sizes.resize(static_cast<size_t>(count), 5);
        axis.SetCount(count, 5);
        break;
      }
      case 4:
        line = pick(0, 3);
        axis.SetLineWidth(line);
        break;
      default:
        break;
    }
    rtl::Int64 start = 0;
    for (Integer i = 0; i < axis.Count(); ++i) {
      ASSERT_EQ(axis.Start(i), start) << "round " << round << " item " << i;
      const Integer size = sizes[static_cast<size_t>(i)];
      // A hidden item covers no pixel, so At cannot answer with it. For a shown one the first
      // pixel and the last, which may belong to its line, must both lead back to it.
      if (room(size) > 0) {
        ASSERT_EQ(axis.At(start), i);
        ASSERT_EQ(axis.At(start + room(size) - 1), i);
      }
      // The value -1 means both "not found yet" and the expected answer when no shown item
      // follows.
      Integer next = -1;
      for (Integer j = i + 1; j < axis.Count() && next < 0; ++j) {
        if (sizes[static_cast<size_t>(j)] > 0) next = j;
      }
      Integer prev = -1;
      for (Integer j = i - 1; j >= 0 && prev < 0; --j) {
        if (sizes[static_cast<size_t>(j)] > 0) prev = j;
      }
      ASSERT_EQ(axis.NextShown(i), next);
      ASSERT_EQ(axis.PrevShown(i), prev);
      start += room(size);
    }
    ASSERT_EQ(axis.Total(), start);
    // The position just past the end answers the count, and a negative one answers -1. With 40
    // items of 10 and 1-pixel lines the total is 440, so At(440) is 40.
    ASSERT_EQ(axis.At(start), axis.Count());
    ASSERT_EQ(axis.At(-1), -1);
  }
}

TEST(GridOptionsTest, OptionsKeepTheBitValuesProgramsStore) {
  // Options saved as a number depend on each one keeping its bit, so reordering the enumeration
  // would change what stored values mean.
  EXPECT_EQ(TGridOptions::FromBits(0x48AF), (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                                          goDrawFocusSelected, goColSizing, goTabs, goThumbTracking}));
  EXPECT_EQ(TDrawGrid(nullptr).Options().Bits(), 0x1F);
}

// The default grid: 5 x 5 cells of 64 x 24 pixels with 1-pixel lines, one
// fixed row and column, 320 x 120 pixels.
class GridGeometryTest : public ::testing::Test {
 protected:
  TDrawGrid grid{nullptr};
};

TEST_F(GridGeometryTest, CellsLieWhereTheSizesPutThem) {
  struct Case {
    Integer Col, Row;
    TRect Expected;
  };
  // Column 2 starts at 2 * 65 = 130 and row 3 at 3 * 25 = 75. The rectangle ends after 64 and 24
  // pixels and leaves out the line. Cells off the grid give an empty rectangle.
  for (const Case& c : {Case{0, 0, Rect(0, 0, 64, 24)}, Case{2, 3, Rect(130, 75, 194, 99)},
                        Case{4, 4, Rect(260, 100, 324, 124)}, Case{5, 0, TRect{}}, Case{-1, 0, TRect{}}}) {
    EXPECT_EQ(grid.CellRect(c.Col, c.Row), c.Expected) << c.Col << "," << c.Row;
  }
  // Counts whole cells that are not fixed. Column 4 ends at 324, past the 320 pixels, so columns 1
  // to 3 remain; row 4 ends at 124, past 120.
  EXPECT_EQ(grid.VisibleColCount(), 3);
  EXPECT_EQ(grid.VisibleRowCount(), 3);
  // A cell's room includes the line after it.
  EXPECT_EQ(grid.MouseCoord(64, 24), (TGridCoord{0, 0}));
  EXPECT_EQ(grid.MouseCoord(65, 25), (TGridCoord{1, 1}));
  // One coordinate outside makes both -1, even though y = 10 lies in row 0.
  EXPECT_EQ(grid.MouseCoord(400, 10), (TGridCoord{-1, -1}));
  EXPECT_EQ(grid.MouseCoord(-1, 10), (TGridCoord{-1, -1}));
}

TEST_F(GridGeometryTest, HiddenColumnsAndRowsTakeNoRoomAndKeepTheirSign) {
  grid.SetColWidths(1, -grid.GridLineWidth());
  grid.SetRowHeights(2, 0);
  EXPECT_EQ(grid.ColWidths(1), -1);
  EXPECT_EQ(grid.RowHeights(2), 0);
  EXPECT_EQ(grid.CellRect(1, 1), TRect{});
  // With column 1 hidden, column 2 starts at 65, right after the fixed column. With row 2 hidden,
  // row 3 starts at 50.
  EXPECT_EQ(grid.CellRect(2, 3), Rect(65, 50, 129, 74));
  EXPECT_EQ(grid.MouseCoord(70, 55), (TGridCoord{2, 3}));
  // Scrolling counts the rows in between, shown or not.
  grid.SetTopRow(3);
  // Row 3 now follows the fixed row directly and starts at 25. Row 1 is scrolled out and has an
  // empty rectangle.
  EXPECT_EQ(grid.CellRect(2, 3), Rect(65, 25, 129, 49));
  EXPECT_EQ(grid.CellRect(2, 1), TRect{});
  EXPECT_EQ(grid.VisibleRowCount(), 2);
}

TEST_F(GridGeometryTest, DefaultSizesReplaceSizesSetOneByOne) {
  grid.SetColWidths(2, 10);
  // A hidden row is no exception: the new default height makes it visible again.
  grid.SetRowHeights(3, -1);
  grid.SetDefaultColWidth(30);
  grid.SetDefaultRowHeight(20);
  for (Integer i = 0; i < 5; ++i) {
    EXPECT_EQ(grid.ColWidths(i), 30);
    EXPECT_EQ(grid.RowHeights(i), 20);
  }
  // Reading outside the grid answers the default; writing raises.
  EXPECT_EQ(grid.ColWidths(99), 30);
  EXPECT_THROW(grid.SetColWidths(5, 1), EInvalidGridOperation);
  EXPECT_THROW(grid.SetRowHeights(-1, 1), EInvalidGridOperation);
  EXPECT_THROW(grid.SetTabStops(5, false), EInvalidGridOperation);
  EXPECT_THROW(grid.SetGridLineWidth(-1), EInvalidGridOperation);
}

TEST_F(GridGeometryTest, CountsKeepTheCurrentCellAndFixedCountsWithinTheGrid) {
  grid.SetColCount(8);
  grid.SetRowCount(10);
  EXPECT_EQ(grid.ColWidths(7), 64);
  grid.SetCol(7);
  grid.SetRow(9);
  // Rows 7, 8 and 9 are the three whole rows that fit below the fixed row.
  EXPECT_EQ(grid.TopRow(), 7);
  grid.SetRowCount(4);
  grid.SetColCount(3);
  // Row 9 is pulled back to the last row, 3, and column 7 to column 2. The top row and the
  // selection follow, so nothing points past the end.
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.TopRow(), 3);
  EXPECT_EQ(grid.Selection(), (TGridRect{2, 3, 2, 3}));
  grid.SetRowCount(0);
  // A count of zero becomes one. Fixed rows must stay below the row count, so they drop to zero.
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0);

  EXPECT_THROW(grid.SetFixedCols(3), EInvalidGridOperation);
  EXPECT_THROW(grid.SetFixedCols(-1), EInvalidGridOperation);
  // With three columns, two is the most that may be fixed. Column 2 is then the one column left
  // for the current cell and for scrolling.
  grid.SetFixedCols(2);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.LeftCol(), 2);
  EXPECT_THROW(grid.SetCol(5), EInvalidGridOperation);
}

TEST_F(GridGeometryTest, ScrollingBringsTheCurrentCellIntoViewAndStopsAtTheEnd) {
  grid.SetRowCount(100);
  grid.SetRow(50);
  // Row 50 becomes the last whole row: rows 48, 49 and 50 fit below the
  // fixed row.
  EXPECT_EQ(grid.TopRow(), 48);
  grid.SetRow(10);
  // Going up scrolls just far enough to make the current row the first one.
  EXPECT_EQ(grid.TopRow(), 10);
  grid.SetTopRow(500);
  // The top row is held between the first row that is not fixed, 1, and the last row, 99.
  EXPECT_EQ(grid.TopRow(), 99);
  grid.SetTopRow(0);
  EXPECT_EQ(grid.TopRow(), 1);
}

}  // namespace
}  // namespace pantil
