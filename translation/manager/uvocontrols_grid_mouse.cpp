// The translation grid and the mouse: rows selected by clicking and dragging
// in the fixed column, clicks on header and fixed cells reported to the
// owner, columns moved by dragging their headers, and a double click on a
// column border fitting the column.
#include <algorithm>
#include <cstdlib>

#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

namespace {

// How far the mouse moves with the button held on a header before the drag
// moves the column.
constexpr Integer kColumnDragDistance = 6;

Integer ModifierCount(TShiftState Shift) {
  return Integer{Shift.Contains(ssShift)} + Integer{Shift.Contains(ssAlt)} + Integer{Shift.Contains(ssCtrl)};
}

}  // namespace

bool TUVOGrid::BadShiftState(Integer ACol, Integer ARow, TShiftState Shift) const {
  // The mouse handlers pass (-2, -2) and (-3, -3) to test the modifiers
  // alone.
  const Integer modifiers = ModifierCount(Shift);
  return modifiers >= 2 || (modifiers == 1 && ACol == 0 && ARow == 0);
}

void TUVOGrid::CalculateCoord(Integer& ACol, Integer& ARow) const {
  const TPoint at = HitTest();
  MouseToCell(at.X, at.Y, ACol, ARow);
}

void TUVOGrid::CancelMove(bool CancelMode) {
  FMouseDownRow = -1;
  FPoint = TPoint{-1, -1};
  FMoving = false;
  SetOptions(Options() - TGridOptions{goColMoving});
  if (CancelMode) Perform(WM_CANCELMODE, 0, 0);
}

void TUVOGrid::DoHomeClick() {
  if (OnHomeClick) OnHomeClick(this);
}

void TUVOGrid::DoFixedColClick(Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X, Integer Y) {
  ClearRangeSelection(false);
  if (OnFixedColClick) OnFixedColClick(this, Index, Shift, OldX, OldY, X, Y);
}

void TUVOGrid::DoFixedRowClick(Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X, Integer Y) {
  ClearRangeSelection(false);
  if (OnFixedRowClick) OnFixedRowClick(this, Index, Shift, OldX, OldY, X, Y);
}

void TUVOGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The press MouseMove sends itself starts the string grid's column move.
  if (FInMouseMove) {
    TUVOCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  FSelecting = false;
  ReopenEditorFlag = true;
  FMoving = false;
  FPoint = TPoint{X, Y};
  bool dragFailed = false;
  if (Button == mbLeft) {
    const TGridCoord cell = MouseCoord(X, Y);
    if (!BadShiftState(cell.X, cell.Y, Shift)) {
      FMouseDownCol = cell.X;
      FMouseDownRow = cell.Y;
      // Only a press on a data row's fixed cell selects rows.
      const bool onDataRow = cell.X == 0 && cell.Y >= FixedRows();
      const bool shift = Shift.Contains(ssShift);
      const bool ctrl = Shift.Contains(ssCtrl);
      if (shift && onDataRow) {
        if (FSelRow >= FixedRows() && FSelRow < RowCount()) {
          SelectRows(std::min(cell.Y, FSelRow), std::max(cell.Y, FSelRow), true);
          ReopenEditorFlag = false;
        } else {
          ReopenEditorFlag = !SelectRow(cell.Y, true, false);
        }
      } else if (!shift && !ctrl && FixedCols() >= 1 && onDataRow) {
        ClearRangeSelection(false);
        FSelecting = SelectRow(cell.Y, true, false);
        dragFailed = !FSelecting;
      } else if (ctrl && onDataRow) {
        if (IsRangeSelectOn()) {
          ReopenEditorFlag = !SelectRow(cell.Y, false, true);
        } else {
          ClearRangeSelection(false);
          ReopenEditorFlag = false;
          SelectRow(cell.Y, true, false);
        }
      }
    }
  } else {
    ReopenEditorFlag = Button != mbRight;
  }
  if (dragFailed) {
    Perform(WM_CANCELMODE, 0, 0);
    return;
  }
  if (!FSelecting && ReopenEditorFlag) ClearRangeSelection(false);
  TUVOCustomGrid::MouseDown(Button, Shift, X, Y);
}

void TUVOGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (BadShiftState(-2, -2, Shift)) return;
  FInMouseMove = true;
  const rtl::TScopeExit done([this] { FInMouseMove = false; });
  const bool comboShown = FInplaceComboBox != nullptr && FInplaceComboBox->Visible();
  if ((!comboShown || Designing()) && !FMoving) {
    if (FSelecting) {
      const Integer row = MouseCoord(X, Y).Y;
      if (row > 0) SelectRows(FSelRow, row, false);
    } else if (Shift.Contains(ssLeft) && FMouseDownRow == 0 &&
               (std::abs(X - FPoint.X) >= kColumnDragDistance || std::abs(Y - FPoint.Y) >= kColumnDragDistance)) {
      FMoving = true;
      SetOptions(Options() + TGridOptions{goColMoving});
      Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(FPoint.X, FPoint.Y));
    }
  }
  // Dragging over data cells neither selects nor tracks: only the row
  // selection and the column move follow the mouse.
  if (!FSelecting && !FMoving && FMouseDownRow != 0) {
    Perform(WM_CANCELMODE, 0, 0);
    return;
  }
  TUVOCustomGrid::MouseMove(Shift, X, Y);
}

void TUVOGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FMouseDownRow = -1;
  FPoint = TPoint{-1, -1};
  if (BadShiftState(-3, -3, Shift)) return;
  if (FMoving) {
    CancelMove(false);
  } else if (FSelecting) {
    FSelecting = false;
    const Integer row = MouseCoord(X, Y).Y;
    if (row > 0) SelectRows(FSelRow, row, false);
  } else if (MouseCursor() != crHSplit && MouseCursor() != crVSplit && Button == mbLeft && !Shift.Contains(ssCtrl) &&
             !Shift.Contains(ssShift)) {
    Integer col = -1;
    Integer row = -1;
    CalculateCoord(col, row);
    if (col == 0 && row == 0 && FixedCols() >= 1 && FixedRows() >= 1)
      DoHomeClick();
    else if (col >= FixedCols() && row >= 0 && row < FixedRows() && col == FMouseDownCol)
      DoFixedColClick(col, Shift, Col(), Row(), X, Y);
    else if (row >= FixedRows() && col >= 0 && col < FixedCols())
      DoFixedRowClick(row, Shift, Col(), Row(), X, Y);
  }
  TUVOCustomGrid::MouseUp(Button, Shift, X, Y);
}

void TUVOGrid::DblClick() {
  if (MouseCursor() != crHSplit) {
    TUVOCustomGrid::DblClick();
    return;
  }
  Integer col = -1;
  Integer row = -1;
  CalculateCoord(col, row);
  if (col < 0) return;
  // Where the column under the mouse starts: the fixed columns, then the
  // shown columns scrolled into view before it.
  Integer left = 0;
  for (Integer c = 0; c < FixedCols(); ++c)
    if (ShowCol(c)) left += ColWidths(c) + GridLineWidth();
  for (Integer c = LeftCol(); c < col; ++c)
    if (ShowCol(c)) left += ColWidths(c) + GridLineWidth();
  // Just right of a border the click belongs to the column left of it.
  if (left >= HitTest().X - (GridLineWidth() + 3)) col = PrevVisibleCol(col);
  if (col >= FixedCols()) ResizeCol(col);
}

}  // namespace uvobase
