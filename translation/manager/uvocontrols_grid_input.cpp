// The translation grid and the keyboard: Shift and Ctrl with the vertical
// keys, Space, Home and End work the row selection; Enter opens the editors,
// Escape undoes or ends a column move, Alt+Down opens the combo box's list.
// And the context menu, which a cell that fails validation does not get.
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

namespace {

bool IsRangeKey(Word Key) {
  switch (Key) {
    case VK_SPACE:
    case VK_DOWN:
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TUVOGrid::KeyDown(Word& Key, TShiftState Shift) {
  const TShiftState modifiers = Shift * TShiftState{ssShift, ssAlt, ssCtrl};
  const bool shiftAlone = modifiers == TShiftState{ssShift};
  const bool ctrlAlone = modifiers == TShiftState{ssCtrl};
  if ((shiftAlone || ctrlAlone) && IsRangeKey(Key)) {
    if (ctrlAlone && (Key == VK_HOME || Key == VK_END))
      TUVOCustomGrid::KeyDown(Key, Shift);
    else
      RangeKeyDown(Key, shiftAlone);
    return;
  }
  if (!shiftAlone && !ctrlAlone) ClearRangeSelection(false);
  switch (Key) {
    case VK_RETURN:
      // Enter in the combo box confirms its choice.
      if (ComboKeyForwarding)
        TurnOffEditors(false);
      else
        TurnOnEditors(true);
      break;
    case VK_ESCAPE:
      if (FMoving) {
        CancelMove(true);
        Key = 0;
        return;
      }
      DoUndo();
      break;
    case VK_DOWN:
      if (modifiers.Contains(ssAlt) && FInplaceComboBox != nullptr && FInplaceComboBox->Visible() &&
          !FInplaceComboBox->DroppedDown()) {
        FInplaceComboBox->SetDroppedDown(true);
        Key = 0;
        return;
      }
      break;
    default:
      break;
  }
  TUVOCustomGrid::KeyDown(Key, Shift);
}

// Moving away from the anchor marks each row reached; moving back towards it
// unmarks the row being left. Ctrl moves without marking ranges and Space
// toggles the current row.
void TUVOGrid::RangeKeyDown(Word& Key, bool WithShift) {
  const TShiftState modifier = WithShift ? TShiftState{ssShift} : TShiftState{ssCtrl};
  const Word key = Key;
  if (WithShift && !SelectionIsContigous()) ClearRangeSelection(false);
  bool started = false;
  if (!IsRangeSelectOn()) {
    // A current cell that fails validation starts no selection; the key is
    // spent on it.
    if (!SelectRow(Row(), true, false)) {
      Key = 0;
      return;
    }
    started = true;
  }
  const Integer oldRow = Row();
  TRangeStep step;
  if (WithShift)
    step = ShiftRangeKeyDown(Key);
  else if (key == VK_SPACE)
    step.PassOn = !started;
  else
    TUVOCustomGrid::KeyDown(Key, {});
  if (!step.Ranged && (Row() != oldRow || step.PassOn)) SelectRow(Row(), false, true);
  if (step.PassOn)
    TUVOCustomGrid::KeyDown(Key, modifier);
  else if (started && WithShift)
    UpdateRow(oldRow);
  Key = 0;
}

// Space toggles the current row; Up and Down mark while they move away from
// the anchor and leave the row to the caller while they move back.
TUVOGrid::TRangeStep TUVOGrid::ShiftRangeKeyDown(Word& Key) {
  const TShiftState modifier{ssShift};
  const Word key = Key;
  TRangeStep step;
  switch (key) {
    case VK_SPACE:
      TUVOCustomGrid::KeyDown(Key, modifier);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      TUVOCustomGrid::KeyDown(Key, modifier);
      SelectRows(FSelRow, Row(), key == VK_NEXT);
      step.Ranged = true;
      break;
    case VK_HOME:
    case VK_END: {
      // The first or last shown row: a filtered-out last row is no place
      // to go.
      const Integer target = key == VK_HOME ? NextVisibleRow(FixedRows() - 1) : PrevVisibleRow(RowCount());
      if (target != -1) SetRow(target);
      SelectRows(FSelRow, Row(), false);
      step.Ranged = true;
      break;
    }
    case VK_UP:
      if (Row() <= FSelRow)
        TUVOCustomGrid::KeyDown(Key, modifier);
      else
        step.PassOn = true;
      break;
    case VK_DOWN:
      if (Row() >= FSelRow)
        TUVOCustomGrid::KeyDown(Key, modifier);
      else
        step.PassOn = true;
      break;
    default:
      break;
  }
  return step;
}

void TUVOGrid::WMContextMenu(TMessage& Message) {
  const TPoint at{LParamLoSigned(Message.LParam), LParamHiSigned(Message.LParam)};
  if (EditorOpenOn(Col(), Row())) {
    const TInplaceEdit* editor = InplaceEditor();
    const TPoint origin = editor->ClientOrigin();
    // Over the editor the editor's own edit menu shows, not the grid's.
    if (PtInRect(Bounds(origin.X, origin.Y, editor->Width(), editor->Height()), at)) return;
  }
  Message.Result = 1;
  if (!IsCurrCellOk()) return;
  TurnOffEditors(false);
  Perform(WM_CANCELMODE, 0, 0);
  TUVOCustomGrid::WMContextMenu(Message);
}

}  // namespace uvobase
