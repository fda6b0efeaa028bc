/*
 * Sends keys to a draw grid without a form and checks where the current cell, the selection and
 * the top row end up. The shared fixture hides a column and two neighbouring rows, so a plain step
 * of one would land on a hidden cell and fail. Within a test the state carries over: each key
 * starts from where the one before it left the cell. A separate test walks a very tall grid row by
 * row and counts the steps.
 */
#include <gtest/gtest.h>

#include "platform/pantil/grids.h"

namespace pantil {
namespace {

// A 6 x 8 grid (one fixed row and column) whose column 2 and rows 3 and 4
// are hidden.
class GridKeysTest : public ::testing::Test {
 protected:
  // Sizes of -1 and 0 both hide. That leaves columns 1, 3, 4 and 5 and rows 1, 2, 5, 6 and 7 to
  // move through.
  GridKeysTest() {
    grid.SetColCount(6);
    grid.SetRowCount(8);
    grid.SetColWidths(2, -1);
    grid.SetRowHeights(3, -1);
    grid.SetRowHeights(4, 0);
  }

  // Returns the position after the key, so a key that was refused or ignored shows up as an
  // unchanged cell.
  TGridCoord Press(Word Key, TShiftState Shift = {}) {
    grid.SimulateKey(Key, Shift);
    return {grid.Col(), grid.Row()};
  }

  TDrawGrid grid{nullptr};
};

TEST_F(GridKeysTest, KeysMoveTheCurrentCellOverHiddenRowsAndColumns) {
  struct Step {
    Word Key;
    TShiftState Shift;
    TGridCoord Expected;
  };
  // The order matters, since each step starts where the last one ended. A page is three shown
  // rows: from row 1 over 2 and 5 to 6, and back from 7 over 6 and 5 to 2. Moves past an edge stop
  // there.
  const Step steps[] = {
      {VK_RIGHT, {}, {3, 1}},     {VK_LEFT, {}, {1, 1}},  {VK_LEFT, {}, {1, 1}},       {VK_DOWN, {}, {1, 2}},
      {VK_DOWN, {}, {1, 5}},      {VK_UP, {}, {1, 2}},    {VK_END, {}, {5, 2}},        {VK_HOME, {}, {1, 2}},
      {VK_END, {ssCtrl}, {5, 7}}, {VK_DOWN, {}, {5, 7}},  {VK_HOME, {ssCtrl}, {1, 1}}, {VK_NEXT, {}, {1, 6}},
      {VK_NEXT, {}, {1, 7}},      {VK_PRIOR, {}, {1, 2}}, {VK_PRIOR, {}, {1, 1}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Press(step.Key, step.Shift), step.Expected) << "key " << step.Key;
  }
}

TEST_F(GridKeysTest, TabNeedsTheOptionAndStopsOnlyInTabStopColumns) {
  EXPECT_EQ(Press(VK_TAB), (TGridCoord{1, 1}));
  grid.SetOptions(grid.Options() + TGridOptions{goTabs});
  // Column 2 is hidden and column 4 is no tab stop, so Tab visits 1, 3 and 5. After column 5 it
  // goes on in the next shown row, from row 2 to row 5.
  grid.SetTabStops(4, false);
  struct Step {
    TShiftState Shift;
    TGridCoord Expected;
  };
  for (const Step& step : {Step{{}, {3, 1}}, Step{{}, {5, 1}}, Step{{}, {1, 2}}, Step{{}, {3, 2}}, Step{{}, {5, 2}},
                           Step{{}, {1, 5}}, Step{{ssShift}, {5, 2}}}) {
    EXPECT_EQ(Press(VK_TAB, step.Shift), step.Expected);
  }
  // Shift+Tab moves the anchor with the cell.
  EXPECT_EQ(grid.Selection(), (TGridRect{5, 2, 5, 2}));
  grid.SetCol(1);
  grid.SetRow(7);
  EXPECT_EQ(Press(VK_TAB, {ssShift}), (TGridCoord{5, 6}));
  grid.SetCol(5);
  EXPECT_EQ(Press(VK_TAB), (TGridCoord{1, 7}));
  EXPECT_EQ(Press(VK_TAB), (TGridCoord{3, 7}));
  // From the last cell Tab wraps round to the first cell that is not fixed.
  grid.SetCol(5);
  EXPECT_EQ(Press(VK_TAB), (TGridCoord{1, 1}));
}

TEST_F(GridKeysTest, ShiftExtendsTheSelectionOnlyWithRangeSelect) {
  Press(VK_DOWN, {ssShift});
  Press(VK_RIGHT, {ssShift});
  // The anchor stays at (1, 1) while the current cell goes to (3, 2). The hidden column 2 lies
  // inside the rectangle.
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 3, 2}));
  Press(VK_DOWN);
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 5, 3, 5}));
  // Without range select Shift is ignored: the cell moves from row 5 to 6 and the selection stays
  // one cell.
  grid.SetOptions(grid.Options() - TGridOptions{goRangeSelect});
  Press(VK_DOWN, {ssShift});
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 6, 3, 6}));
}

TEST_F(GridKeysTest, RowSelectMovesRowsAndSelectsThemWhole) {
  grid.SetOptions(grid.Options() + TGridOptions{goRowSelect});
  // With whole rows selected, Right steps to the next row instead of the next column.
  EXPECT_EQ(Press(VK_RIGHT), (TGridCoord{1, 2}));
  Press(VK_DOWN, {ssShift});
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 5, 5}));
}

TEST_F(GridKeysTest, SelectCellRefusesAMoveAndOnKeyDownMayTakeTheKey) {
  std::vector<TGridCoord> asked;
  grid.OnSelectCell = [&](TObject*, Integer ACol, Integer ARow, bool& CanSelect) {
    asked.push_back({ACol, ARow});
    CanSelect = ARow != 2;
  };
  EXPECT_EQ(Press(VK_DOWN), (TGridCoord{1, 1}));
  EXPECT_EQ(Press(VK_RIGHT), (TGridCoord{3, 1}));
  // The handler is asked about the target cell once for each key. After the refusal of row 2 the
  // grid does not try the next row.
  EXPECT_EQ(asked, (std::vector<TGridCoord>{{1, 2}, {3, 1}}));
  // Setting the key to zero uses it up, so the grid does not act on Left.
  grid.OnKeyDown = [](TObject*, Word& Key, TShiftState) { Key = 0; };
  EXPECT_EQ(Press(VK_LEFT), (TGridCoord{3, 1}));
}

TEST_F(GridKeysTest, CtrlScrollsWithoutMovingTheCell) {
  grid.SetRowCount(40);
  Press(VK_DOWN, {ssCtrl});
  EXPECT_EQ(grid.TopRow(), 2);
  EXPECT_EQ(grid.Row(), 1);
  Press(VK_DOWN, {ssCtrl});
  // Scrolling also steps over hidden rows, from 2 to 5, while the current row stays 1.
  EXPECT_EQ(grid.TopRow(), 5);
  Press(VK_NEXT, {ssCtrl});
  // Ctrl with a page key moves the cell within the view: to 7, the last whole row when 5 is on
  // top, and then back to 5.
  EXPECT_EQ(grid.Row(), 7);
  Press(VK_PRIOR, {ssCtrl});
  EXPECT_EQ(grid.Row(), 5);
}

// Each step costs the same whatever the grid's size: stepping through forty
// thousand rows, half of them hidden, visits every shown row once.
TEST(GridKeysLargeTest, StepsThroughManyRowsOneShownRowAtATime) {
  TDrawGrid grid(nullptr);
  constexpr Integer kRows = 40000;
  grid.SetRowCount(kRows);
  for (Integer row = 2; row < kRows; row += 2) grid.SetRowHeights(row, -1);
  Integer steps = 0;
  grid.OnSelectCell = [&](TObject*, Integer, Integer ARow, bool&) {
    ++steps;
    EXPECT_EQ(ARow % 2, 1);
  };
  while (grid.Row() < kRows - 1) grid.SimulateKey(VK_DOWN);
  // The 20000 odd rows are shown and the walk starts on the first of them, which leaves 19999
  // steps.
  EXPECT_EQ(steps, kRows / 2 - 1);
  // Three shown rows fit, 39995, 39997 and 39999, and the two hidden rows between them are counted
  // as well.
  EXPECT_EQ(grid.VisibleRowCount(), 5);
  EXPECT_GT(grid.TopRow(), kRows - 10);
}

}  // namespace
}  // namespace pantil
