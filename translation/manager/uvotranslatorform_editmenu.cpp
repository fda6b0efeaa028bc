// The command half of the editor's pop-up menu: the row commands, the edit
// sub-menu that sets one column of many rows at once, and when the
// repository sub-menu is offered.
#include "platform/rtl/stringlist.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_validation.h"
#include "translation/manager/uvoinputquerydlg.h"
#include "translation/manager/uvotranslatorform.h"

namespace uvobase {

using namespace pantil;

namespace {

// The five sub-menus and the separator that precede the command items.
constexpr Integer kFixedPopupItems = 6;
// The status names collected for the edit sub-menu's status item: two are
// enough to know that there is a choice.
constexpr Integer kEnoughStatusNames = 2;

// Adds each line of Lines to List.
void AddLines(TStrings& List, const String& Lines) {
  // The list splits the text into lines. Where a line lands, and whether a repeated one is kept,
  // is up to List: the callers here pass lists that are sorted and ignore duplicates.
  TStringList lines;
  lines.SetText(Lines);
  for (Integer i = 0; i < lines.Count(); ++i) List.Add(lines.Strings(i));
}

}  // namespace

// Both menus are rebuilt from nothing at each popup, so captions and enabled states match the grid
// at that moment. Each edit item carries its column number in Tag, which UVOGridEditMenuClick and
// RowHasString read back.
void TUVOTranslatorForm::UVOGridEditMenuPoping(TObject*, TMenuItem* MenuItem) {
  UVOClearMenuItems(UVOGridPopupMenu, kFixedPopupItems);
  bool handled = false;
  // The items below copy Enabled from the actions when they are created, so the actions have to be
  // updated first.
  ActionListUpdate(nullptr, handled);
  for (TAction* action : {CopyPrevLine, CopyPrevXlat, CopyOrig, ChangeToXlat, FindNext, SelectAll}) {
    UVONewMenuItem(UVOGrid, UVOGridPopupMenu->Items(), action->Caption(), action->ShortCut(), false, action->Enabled(),
                   action->OnExecute, hcUVOActionPopupMenu, String(), 0, maAutomatic);
  }

  UVOClearMenuItems(MenuItem, 0);
  const bool selection = UVOGrid->GetSelectedRows() > 0;
  const std::vector<Integer> rows = SelectedRowsOrCurrent();
  const auto& defs = static_cast<TColDefs&>(*UVOGrid->ColDefs());
  for (Integer col = UVOGrid->FixedCols(); col < UVOGrid->ColCount() && col < defs.Count(); ++col) {
    const TColDef* def = defs.Items(col);
    // A column of width zero or less is hidden. It gets no item, so a value can't be set in a
    // column the user doesn't see.
    if (UVOGrid->ColWidths(col) <= 0 || def->EditType() == etNone) continue;
    bool enabled = true;
    if (!selection) {
      enabled = UVOGrid->ShowRow(UVOGrid->Row());
    } else if (col == UVOGrid->StatusCol()) {
      // The sorted list drops repeated names, so its count is the number of different statuses
      // over the visible rows. Two rows that both offer only the same single name give 1 and leave
      // the item disabled. One row offering two names gives 2, and the loop stops there.
      TStringList names;
      names.SetSorted(true);
      names.SetDuplicates(dupIgnore);
      for (std::size_t i = 0; i < rows.size() && names.Count() < kEnoughStatusNames; ++i)
        if (UVOGrid->ShowRow(rows[i])) AddLines(names, StatusLookupValues(rows[i]));
      enabled = names.Count() > 1;
    } else if (col == EnumToCol(idColCurr)) {
      // One value is written to all the rows, so the translation column is offered only when the
      // selected rows are of one type.
      enabled = IsSelectionOfOneType(col);
    }
    UVONewMenuItem(this, MenuItem, def->GetMenuCaption(), 0, false, enabled,
                   TNotifyEvent(this, &TUVOTranslatorForm::UVOGridEditMenuClick), hcUVOActionPopupMenu, String(), col,
                   maAutomatic);
  }
  UVORequestToEnableMenuItem(MenuItem);
}

// The columns to look at come from the edit sub-menu's items, so that menu must have been filled
// before this is called. A text counts as a string when the check with either quote character
// returns an empty result, and the grid's OnIsString handler can overrule that.
bool TUVOTranslatorForm::RowHasString(Integer ARow) {
  const auto& defs = static_cast<TColDefs&>(*UVOGrid->ColDefs());
  for (Integer i = 0; i < EditMenu->Count(); ++i) {
    const auto col = static_cast<Integer>(EditMenu->Items(i)->Tag());
    if (col < UVOGrid->FixedCols() || col >= defs.Count()) continue;
    TFont* font = defs.Items(col)->GetFont();
    const String text = UVOGrid->Cells(col, ARow);
    bool isString =
        IsValidString(text, u'\'', font, false, false).empty() || IsValidString(text, u'"', font, false, false).empty();
    if (UVOGrid->OnIsString) UVOGrid->OnIsString(UVOGrid, text, isString);
    if (isString) return true;
  }
  return false;
}

// Runs after UVOGridEditMenuPoping, whose items it counts and reads through RowHasString. The menu
// stays disabled when both languages are the same, and one row with a string is enough to enable
// it.
void TUVOTranslatorForm::UpdateRepositoryMenu() {
  RepositoryMenu->SetEnabled(false);
  if (!EditMenu->Enabled() || EditMenu->Count() == 0 || UVOGrid->OrigLCID() == UVOGrid->XlatLCID()) return;
  for (const Integer row : SelectedRowsOrCurrent()) {
    if (RowHasString(row)) {
      RepositoryMenu->SetEnabled(true);
      return;
    }
  }
}

// Asks for a value once and writes it to the column in each chosen row, letting OnSelectCell
// refuse it row by row.
void TUVOTranslatorForm::UVOGridEditMenuClick(TObject* Sender) {
  auto* menuItem = dynamic_cast<TMenuItem*>(Sender);
  if (menuItem == nullptr) return;
  const auto col = static_cast<Integer>(menuItem->Tag());
  const TBaseColDef* def = UVOGrid->ColDefs()->Items(col);
  const std::vector<Integer> rows = SelectedRowsOrCurrent();
  TStringList values;
  values.SetSorted(true);
  values.SetDuplicates(dupIgnore);
  // A single row offers just the statuses it can take. Several rows offer all the names, and the
  // loop below passes over a row that has no status to choose.
  if (rows.size() == 1) {
    AddLines(values, StatusLookupValues(rows.front()));
  } else {
    for (const String& name : StatusNames) values.Add(name);
  }
  String value;
  bool asked = false;
  for (const Integer row : rows) {
    // The question comes with the first row and starts from that row's text. Cancelling leaves the
    // loop before a cell is written.
    if (!asked) {
      value = UVOGrid->Cells(col, row);
      const win::LCID lcid = def->LCIDType() == LCIDXlat ? UVOGrid->XlatLCID() : 0;
      if (!UVOInputQuery(SEditSelection, StripHotkey(menuItem->Caption()), SEnterAValue, value, def->EditType(),
                         &values, lcid))
        break;
      asked = true;
    }
    // The row becomes the current one before its cell is written, so code that works on the
    // current cell sees the row being changed.
    UVOGrid->SetCol(col);
    UVOGrid->SetRow(row);
    if (col == UVOGrid->StatusCol() && StatusLookupValues(row).empty()) continue;
    // The status it had, as when the drop-down opens, for the revert question.
    if (col == UVOGrid->StatusCol()) StatusToEnum(row, FOldStatus);
    const String old = UVOGrid->Cells(col, row);
    UVOGrid->SetCells(col, row, value);
    if (!UVOGrid->OnSelectCell) continue;
    bool accept = true;
    UVOGrid->OnSelectCell(this, col, row, accept);
    // A refusal puts the old text back, drops the selection and calls the handler again with the
    // restored text. The loop ends there, and rows already written keep the new value.
    if (!accept) {
      UVOGrid->SetCells(col, row, old);
      UVOGrid->ClearRangeSelection(true);
      UVOGrid->OnSelectCell(this, col, row, accept);
      break;
    }
  }
  // All data rows are looked at again, also after a cancel or a refusal, since the loop may have
  // ended with some rows changed.
  for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row) UpdateDirty(row);
}

}  // namespace uvobase
