/*
 * Drives row selection, header clicks and column dragging with simulated keys and mouse events,
 * and compares the marks of the data rows after each gesture. The fixture supplies eight rows on a
 * shown form, and Click and Middle turn cells into client coordinates. Gestures build on each
 * other: a click or key sets the anchor and current row that the next one extends from, so the
 * order of the steps inside a test matters. Where the in-place editor is involved, Edit opens it
 * by moving the clock, and the owner's events record which changed cells were reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "translation/manager/tests/uvocontrols_grid_input_fixture.h"

namespace uvobase::testgrid {
namespace {

using namespace pantil;

using GridSelectTest = InputGridTest;

TEST_F(GridSelectTest, ShiftAndCtrlKeysMarkRowsFromTheAnchor) {
  // End goes to the last row shown.
  grid_->SetShowRow(8, false);
  // Sets the anchor at row 3, from which the Shift steps below measure their range.
  Click(kIdCol, 3);
  struct Step {
    Word Key;
    TShiftState Shift;
    Integer Row;
    std::vector<bool> Marks;
  };
  // Each step starts from the state the previous one left. Ctrl with Space toggles the current row
  // 2 off and on again, and Shift with End then rebuilds the range from anchor 3 to row 7, which
  // drops row 2.
  const std::vector<Step> steps = {
      {VK_DOWN, {ssShift}, 4, MarksOf({3, 4})},
      {VK_DOWN, {ssShift}, 5, MarksOf({3, 4, 5})},
      // Back towards the anchor unmarks the row left.
      {VK_UP, {ssShift}, 4, MarksOf({3, 4})},
      {VK_UP, {ssShift}, 3, MarksOf({3})},
      {VK_UP, {ssShift}, 2, MarksOf({2, 3})},
      {VK_SPACE, {ssCtrl}, 2, MarksOf({3})},
      {VK_SPACE, {ssCtrl}, 2, MarksOf({2, 3})},
      {VK_END, {ssShift}, 7, MarksOf({3, 4, 5, 6, 7})},
      {VK_HOME, {ssShift}, 1, MarksOf({1, 2, 3})},
  };
  for (const Step& step : steps) {
    grid_->SimulateKey(step.Key, step.Shift);
    EXPECT_EQ(grid_->Row(), step.Row) << "key " << step.Key;
    EXPECT_EQ(Marks(), step.Marks) << "key " << step.Key;
  }
  EXPECT_EQ(grid_->GetSelectedRows(), 3);
  EXPECT_TRUE(grid_->SelectionIsContigous());
  // A plain key ends the row selection.
  grid_->SimulateKey(VK_DOWN);
  EXPECT_FALSE(grid_->IsRangeSelectOn());
  EXPECT_EQ(Marks(), MarksOf({}));
}

TEST_F(GridSelectTest, MouseInTheFixedColumnSelectsRows) {
  Click(0, 2);
  EXPECT_EQ(grid_->Row(), 2);
  EXPECT_EQ(Marks(), MarksOf({2}));

  // Dragging down the fixed column.
  const TPoint from = Middle(0, 2);
  const TPoint to = Middle(0, 5);
  grid_->SimulateMouseDown(mbLeft, {}, from.X, from.Y);
  // The move event goes straight from row 2 to row 5, so the rows jumped over must be marked too.
  grid_->SimulateMouseMove({ssLeft}, to.X, to.Y);
  EXPECT_EQ(Marks(), MarksOf({2, 3, 4, 5}));
  grid_->SimulateMouseUp(mbLeft, {}, to.X, to.Y);
  EXPECT_EQ(Marks(), MarksOf({2, 3, 4, 5}));

  // The anchor is still row 2 from the drag, so the range grows to 7.
  Click(0, 7, {ssShift});
  EXPECT_EQ(Marks(), MarksOf({2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(grid_->Row(), 7);
  // Ctrl takes row 4 out and keeps the others, leaving a gap that makes the selection no longer
  // contiguous.
  Click(0, 4, {ssCtrl});
  EXPECT_EQ(Marks(), MarksOf({2, 3, 5, 6, 7}));
  EXPECT_FALSE(grid_->SelectionIsContigous());

  // The right button keeps the marks, while a left click on a data cell drops them.
  Click(kIdCol, 3, {}, mbRight);
  EXPECT_EQ(Marks(), MarksOf({2, 3, 5, 6, 7}));
  Click(kIdCol, 3);
  EXPECT_EQ(Marks(), MarksOf({}));
  EXPECT_EQ(grid_->GetSelectedRows(), 0);
}

TEST_F(GridSelectTest, ShiftWithCtrlSelectsNothingAndIsIgnoredWhileDragging) {
  const TShiftState both{ssShift, ssCtrl};
  Click(0, 3, both);
  EXPECT_EQ(Marks(), MarksOf({}));

  const TPoint from = Middle(0, 2);
  grid_->SimulateMouseDown(mbLeft, {}, from.X, from.Y);
  const TPoint far = Middle(0, 6);
  // With both modifiers held the move to row 6 is ignored, and only the row marked by the press
  // stays.
  grid_->SimulateMouseMove(TShiftState{ssLeft} + both, far.X, far.Y);
  grid_->SimulateMouseUp(mbLeft, both, far.X, far.Y);
  EXPECT_EQ(Marks(), MarksOf({2}));
  // The drag is still on: the ignored release did not end it.
  const TPoint near = Middle(0, 4);
  grid_->SimulateMouseMove({ssLeft}, near.X, near.Y);
  EXPECT_EQ(Marks(), MarksOf({2, 3, 4}));
}

TEST_F(GridSelectTest, RowRangesAndTheWholeGrid) {
  // The bounds may come in descending order: 7 and 3 mark rows 3 to 7, and the current row becomes
  // 7.
  grid_->SelectRows(7, 3, true);
  EXPECT_EQ(Marks(), MarksOf({3, 4, 5, 6, 7}));
  EXPECT_EQ(grid_->Row(), 7);

  grid_->SelectAllRows();
  EXPECT_EQ(Marks(), MarksOf({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(grid_->Row(), 8);

  // A hidden row is never marked.
  grid_->SetShowRow(5, false);
  grid_->SetSelected(5, true);
  EXPECT_FALSE(grid_->Selected(5));
  // Eight rows less the hidden one.
  EXPECT_EQ(grid_->GetSelectedRows(), 7);

  grid_->ClearRangeSelection(false);
  EXPECT_EQ(Marks(), MarksOf({}));
}

TEST_F(GridSelectTest, AClearedGridTakesEveryGesture) {
  grid_->ClearGrid(0, 0, 0, 0);
  // Clearing keeps the header and one empty data row, so the gestures below still have a cell to
  // land on although it stands for no item.
  ASSERT_EQ(grid_->RowCount(), 2);
  grid_->SelectAllRows();
  grid_->SimulateKey(VK_DOWN, {ssShift});
  grid_->SimulateKey(VK_SPACE, {ssCtrl});
  Click(0, 1);
  Click(0, 1, {ssCtrl});
  Edit(kTextCol, 1);
  grid_->SimulateKey(VK_RETURN);
  Tick();
  EXPECT_FALSE(grid_->Selected(1));
  EXPECT_EQ(grid_->GetSelectedRows(), 0);
  EXPECT_TRUE(app_.Log().empty());
}

TEST_F(GridSelectTest, AnInvalidCellStartsNoRowSelection) {
  grid_->ColDefs()->Items(kTextCol)->SetValidate(
      [](TUVOGrid* grid, Integer col, Integer row) { return grid->Cells(col, row) != u"bad"; });
  Edit(kTextCol, 2);
  // The open editor now holds a text that the column's validator rejects, which must keep the
  // current cell where it is.
  grid_->InplaceEditor()->SetText(u"bad");
  grid_->SimulateKey(VK_DOWN, {ssShift});
  Click(0, 4);
  EXPECT_EQ(grid_->Row(), 2);
  EXPECT_EQ(Marks(), MarksOf({}));
  // Selecting by a direct call is refused just as the key and the click were.
  grid_->SelectAllRows();
  EXPECT_EQ(grid_->Row(), 2);
  EXPECT_EQ(Marks(), MarksOf({}));
  EXPECT_FALSE(grid_->IsRangeSelectOn());
  // The editor is armed again on the cell.
  EXPECT_EQ(grid_->Timer()->Tag(), 1);
}

// A gesture that starts a row selection: a key, or a click at (Col, Row).
struct SelectionStart {
  const char* Name;
  // Zero means the gesture is a click, and then Col and Row must be set.
  Word Key;
  TShiftState Shift;
  Integer Col = -1;
  Integer Row = -1;
};

class GridSelectionStartTest : public InputGridTest, public ::testing::WithParamInterface<SelectionStart> {};

// The row selection moves the current cell itself, so the owner would not
// hear of the text typed into the cell it leaves.
TEST_P(GridSelectionStartTest, ReportsTheEditedCellOnce) {
  Edit(kTextCol, 2);
  grid_->InplaceEditor()->SetText(u"new");
  const SelectionStart& start = GetParam();
  if (start.Key != 0)
    grid_->SimulateKey(start.Key, start.Shift);
  else
    Click(start.Col, start.Row, start.Shift);
  ASSERT_TRUE(grid_->IsRangeSelectOn());
  EXPECT_EQ(changes_, (std::vector<TCellReport>{{kTextCol, 2, u"new"}}));
  // Data row 2 is item 1, because the items count from 0 and row 0 is the header.
  EXPECT_EQ(items_[1].Text, u"new");

  // Leaves the row and comes back, which must not report the old change a second time.
  grid_->SimulateKey(VK_DOWN);
  grid_->SimulateKey(VK_UP);
  EXPECT_EQ(changes_.size(), 1u);
}

// The Name of each entry becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gestures, GridSelectionStartTest,
                         ::testing::Values(SelectionStart{"ShiftDown", VK_DOWN, {ssShift}},
                                           SelectionStart{"CtrlDown", VK_DOWN, {ssCtrl}},
                                           SelectionStart{"ClickInTheFixedColumn", 0, {}, 0, 4},
                                           SelectionStart{"ShiftClickInTheFixedColumn", 0, {ssShift}, 0, 4}),
                         [](const ::testing::TestParamInfo<SelectionStart>& testInfo) { return testInfo.param.Name; });

TEST_F(GridSelectTest, ClearingTheSelectionReopensTheEditorsOnce) {
  grid_->SetCol(kTextCol);
  grid_->SelectRow(2, true, false);
  grid_->ClearRangeSelection(false);
  EXPECT_EQ(grid_->Timer()->Tag(), -1);

  grid_->SelectRow(2, true, false);
  // A false flag holds back one reopening: clearing the selection leaves the timer off and sets
  // the flag to true again, so the next clearing reopens as usual.
  ReopenEditorFlag = false;
  grid_->ClearRangeSelection(false);
  EXPECT_FALSE(grid_->Timer()->Enabled());
  EXPECT_TRUE(ReopenEditorFlag);
}

TEST_F(GridSelectTest, HeaderClicksGoToTheOwner) {
  std::vector<std::vector<Integer>> clicks;
  int homes = 0;
  grid_->OnFixedColClick = [&](TObject*, Integer index, TShiftState, Integer oldX, Integer oldY, Integer x, Integer y) {
    clicks.push_back({index, oldX, oldY, x, y});
  };
  grid_->OnHomeClick = [&](TObject*) { ++homes; };
  // Makes (kIdCol, 3) the current cell, which the header click must report as the old position.
  Click(kIdCol, 3);
  grid_->SelectRow(3, true, false);

  Click(kStatusCol, 0);
  const TPoint at = Middle(kStatusCol, 0);
  EXPECT_EQ(clicks, (std::vector<std::vector<Integer>>{{kStatusCol, kIdCol, 3, at.X, at.Y}}));
  EXPECT_FALSE(grid_->IsRangeSelectOn());

  // Released over another header: no click.
  const TPoint other = Middle(kTextCol, 0);
  // Press and release must hit the same header to count as a click.
  grid_->SimulateMouseDown(mbLeft, {}, at.X, at.Y);
  grid_->SimulateMouseUp(mbLeft, {}, other.X, other.Y);
  EXPECT_EQ(clicks.size(), 1u);

  // The corner cell, column 0 of the header row, has an event of its own.
  Click(0, 0);
  EXPECT_EQ(homes, 1);
}

TEST_F(GridSelectTest, DraggingAHeaderSixPixelsMovesTheColumn) {
  const TPoint from = Middle(kIdCol, 0);
  const TPoint to = Middle(kTextCol, 0);
  grid_->SimulateMouseDown(mbLeft, {}, from.X, from.Y);
  // Five pixels are still a click; the sixth turns column moving on, and the release turns it off
  // again.
  grid_->SimulateMouseMove({ssLeft}, from.X + 5, from.Y);
  EXPECT_FALSE(grid_->Options().Contains(goColMoving));
  grid_->SimulateMouseMove({ssLeft}, from.X + 6, from.Y);
  EXPECT_TRUE(grid_->Options().Contains(goColMoving));
  grid_->SimulateMouseMove({ssLeft}, to.X, to.Y);
  grid_->SimulateMouseUp(mbLeft, {}, to.X, to.Y);
  EXPECT_FALSE(grid_->Options().Contains(goColMoving));
  auto& defs = dynamic_cast<TColDefs&>(*grid_->ColDefs());
  // The first column went to the third place, so the status column moved up into its position.
  EXPECT_EQ(defs.Items(kTextCol)->ID(), u"Id");
  EXPECT_EQ(defs.Items(kIdCol)->ID(), u"Status");

  // Escape ends a drag before the column moves.
  grid_->SimulateMouseDown(mbLeft, {}, to.X, to.Y);
  grid_->SimulateMouseMove({ssLeft}, from.X, from.Y);
  grid_->SimulateKey(VK_ESCAPE);
  grid_->SimulateMouseUp(mbLeft, {}, from.X, from.Y);
  EXPECT_EQ(defs.Items(kTextCol)->ID(), u"Id");
  EXPECT_FALSE(grid_->Options().Contains(goColMoving));
}

TEST_F(GridSelectTest, DoubleClickOnAColumnBorderFitsTheColumnLeftOfIt) {
  grid_->SetOptions(grid_->Options() + TGridOptions{goColSizing});
  grid_->SetColWidths(kIdCol, 200);
  grid_->ResizeCol(kIdCol);
  const Integer fitted = grid_->ColWidths(kIdCol);
  // The fitted width must differ from 200, or the checks in the loop would pass without any
  // fitting.
  ASSERT_NE(fitted, 200);
  const Integer statusWidth = grid_->ColWidths(kStatusCol);
  int plainDoubleClicks = 0;
  grid_->OnDblClick = [&](TObject*) { ++plainDoubleClicks; };
  const Integer y = Middle(kIdCol, 0).Y;
  // Either side of the border, within the line width and 3 pixels.
  for (Integer offset : {-2, 2}) {
    grid_->SetColWidths(kIdCol, 200);
    const Integer border = grid_->CellRect(kIdCol, 0).Right;
    grid_->SimulateMouseDblClick({}, border + offset, y);
    EXPECT_EQ(grid_->ColWidths(kIdCol), fitted) << offset;
    EXPECT_EQ(grid_->ColWidths(kStatusCol), statusWidth) << offset;
  }
  // A double click on the border is used up by the fitting; inside the header, as below, it
  // reaches the owner and resizes nothing.
  EXPECT_EQ(plainDoubleClicks, 0);

  grid_->SetColWidths(kIdCol, 200);
  grid_->SimulateMouseDblClick({}, Middle(kIdCol, 0).X, y);
  EXPECT_EQ(grid_->ColWidths(kIdCol), 200);
  EXPECT_EQ(plainDoubleClicks, 1);
}

}  // namespace
}  // namespace uvobase::testgrid
