/*
 * Drives the repository grid with simulated mouse events and checks dragging, header clicks and
 * column sizing. Points are computed from the grid's own cell rectangles, so the tests do not
 * depend on fonts or row heights. A drag is a press, moves with the left button in the shift
 * state, and a release; the pressed cell stays the fixed corner of the selection until then.
 * Header tests either let the frame sort or put their own handler on the grid to record which
 * column was reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/format.h"
#include "translation/manager/tests/uvorepositoryframe_fixture.h"

namespace uvobase::testrepository {
namespace {

using namespace pantil;

class RepositoryGridMouseTest : public RepositoryFrameTest {
 protected:
  // The frame over Count records, sorted as added, the grid active.
  void MakeFilledFrame(Integer Count) {
    // Numbering starts at 10 so that all numbers have two digits and text order equals the order
    // of adding; this holds for up to 90 records. The counter is attached last, so that filling
    // the grid is not counted.
    MakeFrame();
    for (Integer i = 0; i < Count; ++i) Add(Format(u"Text%d", {10 + i}), Format(u"Wert%d", {10 + i}));
    form_->SetActiveControl(&Grid());
    Grid().OnSelChanged = [this](TObject*) { ++selChanges_; };
  }
  // Centre of a cell in the grid's coordinates, well away from the borders, where a press would
  // size a column.
  TPoint Middle(Integer Col, Integer Row) const {
    const TRect r = Grid().CellRect(Col, Row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Press and release at the same point with the same keys, as a header click needs both within
  // one cell.
  void Click(TPoint At, TShiftState Shift = {}) {
    Grid().SimulateMouseDown(mbLeft, Shift, At.X, At.Y);
    Grid().SimulateMouseUp(mbLeft, Shift, At.X, At.Y);
  }

  // Selection changes the grid has reported since MakeFilledFrame; tests compare differences, not
  // totals.
  Integer selChanges_ = 0;
};

TEST_F(RepositoryGridMouseTest, DraggingSelectsTheCellsFromThePressedOne) {
  MakeFilledFrame(5);
  const TPoint from = Middle(0, 2);
  const TPoint to = Middle(1, 4);
  Grid().SimulateMouseDown(mbLeft, {}, from.X, from.Y);
  // Taken after the press, so the checks hold whether or not the press itself reports a change.
  const Integer pressChanges = selChanges_;
  Grid().SimulateMouseMove({ssLeft}, to.X, to.Y);
  EXPECT_EQ(Grid().Selection(), (TGridRect{0, 2, 1, 4}));
  EXPECT_EQ(Grid().Col(), 1);
  EXPECT_EQ(Grid().Row(), 4);
  EXPECT_EQ(selChanges_, pressChanges + 1);
  // One pixel further is still cell (1, 4), so nothing may be reported.
  Grid().SimulateMouseMove({ssLeft}, to.X + 1, to.Y);
  EXPECT_EQ(selChanges_, pressChanges + 1) << "no change within the same cell";
  Grid().SimulateMouseUp(mbLeft, {}, to.X, to.Y);
  EXPECT_EQ(Grid().Selection(), (TGridRect{0, 2, 1, 4})) << "the release keeps the selection";

  // After the release the mouse moves freely.
  const TPoint away = Middle(0, 5);
  // No button in the shift state: had the release not ended the drag, the selection would now
  // reach row 5.
  Grid().SimulateMouseMove({}, away.X, away.Y);
  EXPECT_EQ(Grid().Selection(), (TGridRect{0, 2, 1, 4}));

  // Delete works on the dragged rectangle: both texts of three records.
  testing::ModalAnswerer ok({mrOk});
  Grid().SimulateKey(VK_DELETE);
  // Rows 2 to 4 lose both texts, so three of the five records go.
  EXPECT_EQ(Repository()->GetRecCount(), 2);
}

TEST_F(RepositoryGridMouseTest, DraggingPastTheEdgesScrollsTheGrid) {
  constexpr Integer kRecords = 60;
  MakeFilledFrame(kRecords);
  ASSERT_LT(Grid().VisibleRowCount(), kRecords) << "the rows must not all fit";
  const TPoint from = Middle(1, 2);
  // The button stays down until the end of the test, so cell (1, 2) remains the fixed corner of
  // each selection below.
  Grid().SimulateMouseDown(mbLeft, {}, from.X, from.Y);

  // Held below the grid, each move reaches one row further and scrolls.
  const Integer below = Grid().ClientHeight() + 20;
  Grid().SimulateMouseMove({ssLeft}, from.X, below);
  EXPECT_EQ(Grid().Row(), Grid().TopRow() + Grid().VisibleRowCount() - 1) << "the reached row is wholly in view";
  EXPECT_GT(Grid().TopRow(), 1);
  // The bound on the moves ends the loop even if the grid stops scrolling; the check after it then
  // fails instead of the test hanging.
  for (Integer moves = 0; moves < kRecords && Grid().Row() < kRecords; ++moves)
    Grid().SimulateMouseMove({ssLeft}, from.X, below);
  EXPECT_EQ(Grid().Row(), kRecords);
  EXPECT_EQ(Grid().Selection(), (TGridRect{1, 2, 1, kRecords}));

  // Over the header, back up row by row, but not into it.
  for (Integer moves = 0; moves <= kRecords && Grid().TopRow() > 1; ++moves)
    Grid().SimulateMouseMove({ssLeft}, from.X, 2);
  // Row 1 lies above the pressed row 2, so the selection turns over: its top is now the reached
  // row and its bottom the pressed one.
  EXPECT_EQ(Grid().Row(), 1);
  Grid().SimulateMouseMove({ssLeft}, from.X, 2);
  EXPECT_EQ(Grid().Row(), 1);
  EXPECT_EQ(Grid().Selection(), (TGridRect{1, 1, 1, 2}));

  // Left of the grid the column before the left-most; right of it the last.
  Grid().SimulateMouseMove({ssLeft}, -10, from.Y);
  EXPECT_EQ(Grid().Selection(), (TGridRect{0, 2, 1, 2}));
  Grid().SimulateMouseMove({ssLeft}, Grid().ClientWidth() + 10, Middle(1, 3).Y);
  EXPECT_EQ(Grid().Selection(), (TGridRect{1, 2, 1, 3}));
  Grid().SimulateMouseUp(mbLeft, {}, from.X, from.Y);
}

TEST_F(RepositoryGridMouseTest, AHeaderClickSortsByThatLanguageOnce) {
  MakeFrame();
  Add(u"A", u"Z");
  Add(u"B", u"Y");
  form_->SetActiveControl(&Grid());
  // Only one report per click gives this result: if press and release both sorted, the first click
  // would already end in descending order.
  Click(Middle(1, 0));
  EXPECT_EQ(Grid().SCol(), 1);
  EXPECT_EQ(Grid().SDir(), sdUp);
  EXPECT_EQ(Grid().Cells(1, 1), u"Y");
  Click(Middle(1, 0));
  EXPECT_EQ(Grid().SDir(), sdDown);
  EXPECT_EQ(Grid().Cells(1, 1), u"Z");
}

TEST_F(RepositoryGridMouseTest, OnlyAPlainLeftClickWithinOneHeaderCellIsReported) {
  struct TCase {
    const char* Name;
    Integer PressCol;
    Integer ReleaseCol;
    TShiftState Shift;
    TMouseButton Button;
    bool AtTopEdge;
    std::vector<Integer> Clicks;
  };
  const TCase cases[] = {
      {"plain click", 1, 1, {}, mbLeft, false, {1}},      {"released over another column", 0, 1, {}, mbLeft, false, {}},
      {"with Shift", 1, 1, {ssShift}, mbLeft, false, {}}, {"with Ctrl", 1, 1, {ssCtrl}, mbLeft, false, {}},
      {"right button", 1, 1, {}, mbRight, false, {}},     {"released at the top edge", 1, 1, {}, mbLeft, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Repository()->New();
    MakeFrame();
    Add(u"Open", u"Öffnen");
    form_->SetActiveControl(&Grid());
    std::vector<Integer> clicks;
    // Refers to this pass's vector, so the grid must get a new handler, or be replaced, before it
    // is clicked again after the pass.
    Grid().OnFixedColClick = [&clicks](TObject*, Integer Index, TShiftState, Integer, Integer, Integer, Integer) {
      clicks.push_back(Index);
    };
    const TPoint press = Middle(c.PressCol, 0);
    const TPoint release = Middle(c.ReleaseCol, 0);
    Grid().SimulateMouseDown(c.Button, c.Shift, press.X, press.Y);
    // The release at height 0 is on the very edge of the header and must not count, though the
    // press was a proper one.
    Grid().SimulateMouseUp(c.Button, c.Shift, release.X, c.AtTopEdge ? 0 : release.Y);
    EXPECT_EQ(clicks, c.Clicks);
  }

  // A click on a column border sizes the column; it is no header click.
  std::vector<Integer> clicks;
  Grid().OnFixedColClick = [&clicks](TObject*, Integer Index, TShiftState, Integer, Integer, Integer, Integer) {
    clicks.push_back(Index);
  };
  Click(TPoint{Grid().CellRect(0, 0).Right, Middle(0, 0).Y});
  EXPECT_TRUE(clicks.empty());
}

TEST_F(RepositoryGridMouseTest, ADoubleClickOnAHeaderBorderFitsTheColumnLeftOfIt) {
  MakeFrame();
  Add(u"A rather long English text", u"kurz");
  // Fits the column directly to get the width that the double clicks have to reproduce.
  Grid().ResizeCol(0);
  const Integer fitted = Grid().ColWidths(0);
  const Integer second = Grid().ColWidths(1);
  const Integer y = Middle(0, 0).Y;
  // On the border line, and just inside the next column's left edge.
  for (const Integer offset : {0, 2}) {
    SCOPED_TRACE(offset);
    // Narrowed in each pass, so that a width left over from the pass before cannot satisfy the
    // check.
    Grid().SetColWidths(0, 30);
    const Integer x = offset == 0 ? Grid().CellRect(0, 0).Right : Grid().CellRect(1, 0).Left + offset;
    Grid().SimulateMouseDblClick({}, x, y);
    EXPECT_EQ(Grid().ColWidths(0), fitted);
    EXPECT_EQ(Grid().ColWidths(1), second);
  }
  // Without this the loop would prove nothing: if the fitted width were 30, a double click that
  // did nothing would pass too.
  EXPECT_GT(fitted, 30);
}

}  // namespace
}  // namespace uvobase::testrepository
