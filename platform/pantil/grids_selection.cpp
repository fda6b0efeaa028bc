// The current cell, the selection and repaint requests.
#include <algorithm>

#include "platform/pantil/grids_customgrid.h"

namespace pantil {

// Moves the current cell and the selection and records what to repaint. The selection is the
// rectangle between current_ and anchor_, so moving either one changes it. FocusCell goes through
// MoveCurrent and then updates the editor and runs Click. Code that moves a corner saves the old
// rectangle first and hands it to SelectionMoved, which invalidates the old and the new area if
// they differ.
void TCustomGrid::SetCol(Integer Value) {
  if (Value != Col()) FocusCell(Value, Row(), true);
}

void TCustomGrid::SetRow(Integer Value) {
  if (Value != Row()) FocusCell(Col(), Value, true);
}

// The corners may lie either way round: current (4, 2) with anchor (1, 5) gives columns 1 to 4 and
// rows 2 to 5.
TGridRect TCustomGrid::Selection() const {
  return {std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y), std::max(current_.X, anchor_.X),
          std::max(current_.Y, anchor_.Y)};
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
  // All four indexes are checked before either corner is changed.
  for (Integer col : {Value.Left, Value.Right}) CheckIndex(true, col);
  for (Integer row : {Value.Top, Value.Bottom}) CheckIndex(false, row);
  const TGridRect old = Selection();
  anchor_ = Value.TopLeft();
  current_ = Value.BottomRight();
  SelectionMoved(old);
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
  MoveCurrent(ACol, ARow, MoveAnchor, true);
  UpdateEdit();
  Click();
}

void TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  CheckIndex(true, ACol);
  CheckIndex(false, ARow);
  // A refusal by SelectCell comes before any change, so the cell, the selection and the editor
  // stay as they were.
  if (!SelectCell(ACol, ARow)) return;
  const TGridRect old = Selection();
  current_ = {ACol, ARow};
  if (!options_.Contains(goAlwaysShowEditor)) HideEditor();
  if (MoveAnchor || !options_.Contains(goRangeSelect)) {
    anchor_ = current_;
    // The anchor in the last column and current_ in the first scrollable one make the selection
    // span the whole row.
    if (options_.Contains(goRowSelect)) anchor_.X = ColCount() - 1;
  }
  if (options_.Contains(goRowSelect)) current_.X = fixedCols_;
  if (Show) ClampInView(current_);
  SelectionMoved(old);
}

void TCustomGrid::MoveAnchor(const TGridCoord& NewAnchor) {
  // Without goRangeSelect the anchor may not part from the current cell, so both move.
  if (!options_.Contains(goRangeSelect)) {
    MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
    return;
  }
  CheckIndex(true, NewAnchor.X);
  CheckIndex(false, NewAnchor.Y);
  const TGridRect old = Selection();
  anchor_ = NewAnchor;
  if (options_.Contains(goRowSelect)) anchor_.X = ColCount() - 1;
  // Follows NewAnchor and not anchor_, whose column may just have become the last one and would
  // scroll the grid sideways.
  ClampInView(NewAnchor);
  SelectionMoved(old);
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel) {
  const TGridRect sel = Selection();
  if (sel == OldSel) return;
  InvalidateRect(OldSel);
  InvalidateRect(sel);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) {
  InvalidateRect({ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateCol(Integer ACol) {
  InvalidateRect({ACol, 0, ACol, RowCount() - 1});
}

void TCustomGrid::InvalidateRow(Integer ARow) {
  InvalidateRect({0, ARow, ColCount() - 1, ARow});
}

void TCustomGrid::InvalidateGrid() {
  InvalidateRect({0, 0, ColCount() - 1, RowCount() - 1});
}

void TCustomGrid::InvalidateRect(const TGridRect& ARect) {
  auto whole = [this](const TGridRect& R) {
    return R.Left <= 0 && R.Top <= 0 && R.Right >= ColCount() - 1 && R.Bottom >= RowCount() - 1;
  };
  Invalidate();
  // An entry for the whole grid covers later requests, and a new one replaces the entries before
  // it, which keeps the list short.
  if (invalidated_.size() == 1 && whole(invalidated_.front())) return;
  if (whole(ARect)) invalidated_.clear();
  invalidated_.push_back(ARect);
}

}  // namespace pantil
