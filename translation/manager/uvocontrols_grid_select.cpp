// Moving the translation grid's current cell (validation before the user may
// leave a changed cell, the report of the change) and the row selection: a
// set of marked rows with an anchor, made with the mouse in the fixed column
// and with the keyboard.
#include <algorithm>

#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocontrols_grid.h"

namespace uvobase {

using namespace pantil;

void TUVOGrid::UVOGridSelectCell(TObject*, Integer ACol, Integer ARow, bool& CanSelect) {
  if (RowSelecting || FSorting || FSettingCell) {
    FOldValue = Cells(ACol, ARow);
    CanSelect = true;
    return;
  }
  // A refused move leaves everything as it was: the invalid text is neither
  // reported to the owner nor taken as the cell's old text.
  CanSelect = IsCurrCellOk();
  if (!CanSelect) return;
  // A hidden target is passed over: the grid moves on to the next shown cell
  // in the direction of the move, whose own selection reports the cell left.
  const bool hiddenCol = ACol != Col() && !ShowCol(ACol);
  const bool hiddenRow = ARow != Row() && !ShowRow(ARow);
  if (hiddenCol || hiddenRow) {
    CanSelect = false;
    const Integer col = !hiddenCol ? ACol : ACol > Col() ? NextVisibleCol(ACol) : PrevVisibleCol(ACol);
    const Integer row = !hiddenRow ? ARow : ARow > Row() ? NextVisibleRow(ARow) : PrevVisibleRow(ARow);
    if (col != -1 && row != -1) CellSelect(col, row);
    return;
  }
  if (ACol == 0)
    TurnOffEditors(!IsRangeSelectOn());
  else if (IsRangeSelectOn())
    TurnOffEditors(false);
  else
    UpdateEditorMode(ACol, ARow, true);
  // The editors are closed now, so the text of the cell being left is what
  // the owner holds.
  ReportChangedCell();
  FOldValue = Cells(ACol, ARow);
}

void TUVOGrid::ReportChangedCell() {
  if (FFiltering == 0 && !FSelecting && !IsRangeSelectOn() && Cells(Col(), Row()) != FOldValue)
    DoCellValueChangedEvent(Col(), Row());
}

bool TUVOGrid::SelectRow(Integer ARow, bool Anchor, bool Toggle) {
  if (Anchor && !IsCurrCellOk()) {
    UpdateEditorMode(Col(), Row(), true);
    return false;
  }
  RowSelecting = true;
  const rtl::TScopeExit done([] { RowSelecting = false; });
  TurnOffEditors(true);
  // The row selection moves the current row without asking for the cell
  // being left, and then reports no change: a changed cell that passed its
  // validation above is reported now, once, as a move would.
  if (Anchor) {
    ReportChangedCell();
    FOldValue = Cells(Col(), Row());
  }
  SetRow(ARow);
  if (Anchor) FSelRow = ARow;
  SetSelected(ARow, !Toggle || !Selected(ARow));
  return true;
}

void TUVOGrid::SelectRows(Integer From, Integer To, bool MoveRow) {
  TurnOffEditors(false);
  const auto [low, high] = std::minmax(From, To);
  for (Integer row = FixedRows(); row < RowCount(); ++row) SetSelected(row, row >= low && row <= high);
  if (MoveRow) SetRow(high);
}

void TUVOGrid::SelectAllRows() {
  // An anchor refused by the current cell's validation selects nothing.
  if (!SelectRow(FixedRows(), true, false)) return;
  SelectRows(FSelRow, RowCount() - 1, true);
}

void TUVOGrid::SetSelected(Integer ARow, bool Value) {
  TRowDef* def = RowDef(ARow);
  if (def == nullptr) return;
  const bool shown = ShowRow(ARow);
  const bool selected = Value && shown;
  if (def->Selected() == selected) return;
  def->SetSelected(selected);
  if (shown) UpdateRow(ARow);
}

void TUVOGrid::ClearRangeSelection(bool Force) {
  if (!Force && !IsRangeSelectOn()) return;
  FSelecting = false;
  FSelRow = -1;
  for (Integer row = FixedRows(); row < RowCount(); ++row) SetSelected(row, false);
  if (!Focused()) return;
  if (ReopenEditorFlag)
    TurnOnEditors(false);
  else
    ReopenEditorFlag = true;
}

bool TUVOGrid::SelectionIsContigous() {
  if (!IsRangeSelectOn()) return true;
  Integer row = FixedRows();
  while (row < RowCount() && !Selected(row)) ++row;
  if (row == RowCount()) {
    ClearRangeSelection(false);
    return true;
  }
  while (row < RowCount() && Selected(row)) ++row;
  for (; row < RowCount(); ++row)
    if (Selected(row)) return false;
  return true;
}

Integer TUVOGrid::GetSelectedRows() const {
  if (!IsRangeSelectOn()) return 0;
  Integer count = 0;
  for (Integer row = FixedRows(); row < RowCount(); ++row)
    if (Selected(row) && ShowRow(row)) ++count;
  return count;
}

}  // namespace uvobase
