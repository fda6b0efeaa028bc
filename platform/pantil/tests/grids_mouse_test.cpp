/*
 * Plays mouse presses, moves and releases on a string grid and checks what each gesture does:
 * select cells, open the editor, move a column or row, or change a size. The same press can start
 * different gestures depending on its position and the options in force, so tests often try it
 * before and after setting an option. Positions come from helpers that give the middle of a
 * default-sized cell; once a test has changed a size, it uses raw pixels where the helpers no
 * longer fit.
 */
#include <gtest/gtest.h>

#include "platform/pantil/grids.h"
#include "testing/answerer.h"

namespace pantil {
namespace {

// The default string grid on a form: column c's middle is at x = 32 + 65c,
// row r's at y = 12 + 25r.
class GridMouseTest : public ::testing::Test {
 protected:
  GridMouseTest() { grid->SetParent(form); }

  // Half of 64 pixels plus 65 for each column before it, line included, so column 3 gives 227.
  // This holds only while the widths are the defaults.
  static Integer X(Integer Col) { return 32 + 65 * Col; }
  static Integer Y(Integer Row) { return 12 + 25 * Row; }
  void Click(Integer Col, Integer Row, TShiftState Shift = {}) {
    grid->SimulateMouseDown(mbLeft, Shift, X(Col), Y(Row));
    grid->SimulateMouseUp(mbLeft, Shift, X(Col), Y(Row));
  }

  ::testing::ApplicationScope app;
  TForm* form = new TForm(Application);
  TStringGrid* grid = new TStringGrid(form);
};

TEST_F(GridMouseTest, PressingMovesTheCellAndDraggingSelects) {
  int clicks = 0;
  grid->OnClick = [&](TObject*) { ++clicks; };
  grid->SimulateMouseDown(mbLeft, {}, X(2), Y(2));
  EXPECT_EQ(form->ActiveControl(), grid);
  EXPECT_EQ(grid->Row(), 2);
  grid->SimulateMouseMove({ssLeft}, X(2), Y(3));
  // The last move was over column 2 and the release is over column 3, so the release itself must
  // extend the selection. The current cell stays where the press was, and the whole drag counts as
  // one click.
  grid->SimulateMouseUp(mbLeft, {}, X(3), Y(3));
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 3}));
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(clicks, 1);
  // Shift moves the other corner; a press on a fixed cell moves nothing.
  Click(1, 1, {ssShift});
  // The pressed cell lies above and left of the anchor (2, 2); the rectangle comes out with its
  // corners in order all the same.
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
  Click(0, 3);
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
  // Moves without a press select nothing.
  Click(1, 1);
  grid->SimulateMouseMove({}, X(3), Y(3));
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1}));
}

TEST_F(GridMouseTest, WithEditingAPressOnTheCurrentCellOpensTheEditor) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  grid->SetCells(2, 1, u"text");
  // The first click only makes the cell current. The second finds it current already and opens the
  // editor with its text selected.
  Click(2, 1);
  EXPECT_FALSE(grid->EditorMode());
  Click(2, 1);
  ASSERT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
  EXPECT_EQ(grid->InplaceEditor()->SelText(), u"text");
  // No drag selection while editing is on.
  grid->SimulateMouseDown(mbLeft, {}, X(1), Y(1));
  grid->SimulateMouseMove({ssLeft}, X(3), Y(3));
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1}));
}

TEST_F(GridMouseTest, AHeaderDragMovesTheColumnWithColumnMovingOn) {
  grid->SetCells(1, 2, u"one");
  std::vector<std::pair<Integer, Integer>> moves;
  grid->OnColumnMoved = [&](TObject*, Integer From, Integer To) { moves.emplace_back(From, To); };
  // Stays in the fixed row from press to release, as a column is taken by its header.
  auto drag = [&](Integer From, Integer To) {
    grid->SimulateMouseDown(mbLeft, {}, X(From), Y(0));
    grid->SimulateMouseMove({ssLeft}, X(To), Y(0));
    grid->SimulateMouseUp(mbLeft, {}, X(To), Y(0));
  };
  drag(1, 3);
  EXPECT_TRUE(moves.empty());
  grid->SetOptions(grid->Options() + TGridOptions{goColMoving});
  drag(1, 3);
  EXPECT_EQ(moves, (std::vector<std::pair<Integer, Integer>>{{1, 3}}));
  EXPECT_EQ(grid->Cells(3, 2), u"one");
  // A cancelled drag moves nothing; the press a grid sends itself starts one.
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X(3), Y(0)));
  // Ends the drag before the release, so the release that follows finds nothing to drop.
  grid->Perform(WM_CANCELMODE, 0, 0);
  grid->SimulateMouseUp(mbLeft, {}, X(1), Y(0));
  EXPECT_EQ(moves.size(), 1u);
  // Dropped left of the data columns, the column goes first.
  grid->SetColWidths(0, 30);
  // With column 0 at 30 pixels, column 3 covers x = 161 to 225, so 170 takes hold of it. The drop
  // at x = 5 is over the fixed column, and the target becomes 1.
  grid->SimulateMouseDown(mbLeft, {}, 170, Y(0));
  grid->SimulateMouseUp(mbLeft, {}, 5, Y(0));
  EXPECT_EQ(moves.back(), (std::pair<Integer, Integer>{3, 1}));

  // Rows move by their fixed cells likewise.
  grid->SetOptions(grid->Options() + TGridOptions{goRowMoving});
  // Row 1 goes to place 3 and row 2 moves up by one, taking "one" from cell (1, 2) to (1, 1).
  grid->SimulateMouseDown(mbLeft, {}, 5, Y(1));
  grid->SimulateMouseUp(mbLeft, {}, 5, Y(3));
  EXPECT_EQ(grid->Cells(1, 2), u"");
  EXPECT_EQ(grid->Cells(1, 1), u"one");
}

TEST_F(GridMouseTest, TheCurrentCellIsDrawnFocusedWhileTheGridIsActive) {
  std::vector<TGridDrawState> states;
  grid->OnDrawCell = [&](TObject*, Integer ACol, Integer ARow, const TRect&, TGridDrawState State) {
    if (ACol == 1 && ARow == 1) states.push_back(State);
  };
  grid->Repaint();
  Click(1, 1);
  grid->Repaint();
  // Exactly two entries, one for each Repaint. The click makes the grid active, which adds the
  // focused state to the second.
  EXPECT_EQ(states, (std::vector<TGridDrawState>{{gdSelected}, {gdSelected, gdFocused}}));
}

TEST_F(GridMouseTest, BordersSizeColumnsAndRowsAndShowTheSizingCursor) {
  // Column 1's line is x = 129; row 1's is y = 49.
  grid->SimulateMouseMove({}, 129, Y(0));
  // Without the sizing options a border is like the rest of the header.
  EXPECT_EQ(grid->MouseCursor(), crDefault);
  grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goRowSizing});
  struct Case {
    Integer X, Y;
    TCursor Cursor;
  };
  // A border is caught up to 3 pixels away: 126 and 132 count for the line at 129, while 133 does
  // not. It is caught only in the fixed row or column, and the fixed column's own border at 64
  // cannot be dragged.
  for (const Case& c :
       {Case{126, Y(0), crHSplit}, Case{132, Y(0), crHSplit}, Case{133, Y(0), crDefault}, Case{129, Y(1), crDefault},
        Case{X(0), 49, crVSplit}, Case{X(0), 45, crDefault}, Case{64, Y(0), crDefault}}) {
    grid->SimulateMouseMove({}, c.X, c.Y);
    EXPECT_EQ(grid->MouseCursor(), c.Cursor) << c.X << "," << c.Y;
  }
  grid->SimulateMouseDown(mbLeft, {}, 131, Y(0));
  grid->SimulateMouseMove({ssLeft}, 150, Y(0));
  EXPECT_EQ(grid->MouseCursor(), crHSplit);
  grid->SimulateMouseUp(mbLeft, {}, 150, Y(0));
  // The change is measured from the press, not from the line: 150 - 131 = 19, and 64 + 19 = 83.
  EXPECT_EQ(grid->ColWidths(1), 83);
  grid->SimulateMouseDown(mbLeft, {}, X(0), 49);
  grid->SimulateMouseUp(mbLeft, {}, X(0), 30);
  // Pulled up by 49 - 30 = 19 pixels, the height goes from 24 to 5.
  EXPECT_EQ(grid->RowHeights(1), 5);
  // Dragged onto its start the border leaves the size alone.
  grid->SimulateMouseDown(mbLeft, {}, X(0), 29);
  grid->SimulateMouseUp(mbLeft, {}, X(0), 10);
  EXPECT_EQ(grid->RowHeights(1), 5);
}

TEST_F(GridMouseTest, ADoubleClickSeesWhereItHappenedAndTheCursorThere) {
  std::vector<std::pair<TPoint, TCursor>> seen;
  class TWatchGrid : public TStringGrid {
   public:
    using TStringGrid::TStringGrid;
    // A local class cannot capture the test's vector, so it gets a pointer, which must be set
    // before the first double click.
    std::vector<std::pair<TPoint, TCursor>>* Seen = nullptr;
    void DblClick() override { Seen->emplace_back(HitTest(), MouseCursor()); }
  };
  auto* watch = new TWatchGrid(form);
  watch->SetParent(form);
  watch->Seen = &seen;
  watch->SetOptions(watch->Options() + TGridOptions{goColSizing});
  watch->SimulateMouseDblClick({}, 130, Y(0));
  watch->SimulateMouseDblClick({}, X(2), Y(2));
  EXPECT_EQ(seen, (std::vector<std::pair<TPoint, TCursor>>{{{130, Y(0)}, crHSplit}, {{X(2), Y(2)}, crDefault}}));
  // A double click on the border changes no width; one inside a cell makes that cell current.
  EXPECT_EQ(watch->ColWidths(1), 64);
  EXPECT_EQ(watch->Row(), 2);
}

}  // namespace
}  // namespace pantil
