// The editor form's row commands: when they are enabled, copying into the
// translation of the current or the selected rows, marking them translated,
// finding the next untranslated row, selecting all, resetting the layout,
// the multi-line editor and the pop-up of the settings button.
#include <algorithm>

#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvomultilinedlg.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

using namespace pantil;

namespace {

// Automatic translations count as translated, so a row holding one does not enable ChangeToXlat.
bool IsTranslated(TResStatus Status) {
  return Status == rsTranslated || Status == rsAutoTranslated || Status == rsNewlyTranslated;
}

}  // namespace

// The result is never empty: with no range, or a range in which no row is selected, it holds the
// current row.
std::vector<Integer> TUVOTranslatorForm::SelectedRowsOrCurrent() const {
  std::vector<Integer> rows;
  if (UVOGrid->IsRangeSelectOn()) {
    for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row)
      if (UVOGrid->Selected(row)) rows.push_back(row);
  }
  if (rows.empty()) rows.push_back(UVOGrid->Row());
  return rows;
}

// Sets the enabled flags that the Execute handlers of these commands test before they do anything.
void TUVOTranslatorForm::ActionListUpdate(TBasicAction*, bool&) {
  const bool data = UVOGrid->HasData();
  const Integer rows = UVOGrid->GetUnfilteredRowCount();
  const bool range = UVOGrid->IsRangeSelectOn();
  const Integer current = UVOGrid->Row();
  CopyPrevLine->SetEnabled(data && !range && rows > 1 && UVOGrid->PrevVisibleRow(current) != -1);
  const Integer prevCol = EnumToCol(idColPrevCurr);
  // The column is checked before its cell is read, as it may be absent. Even for a range the
  // current row alone decides; DoCopyPrevXlatExecute leaves selected rows without a previous text
  // unchanged.
  CopyPrevXlat->SetEnabled(data && rows > 0 && prevCol >= 0 && !UVOGrid->Cells(prevCol, current).empty());
  CopyOrig->SetEnabled(data && rows > 0);
  bool open = false;
  if (data && rows > 0) {
    const auto untranslated = [this](Integer ARow) {
      TResStatus status;
      return UVOGrid->ShowRow(ARow) && StatusToEnum(ARow, status) && !IsTranslated(status);
    };
    if (range) {
      // Stops at the first selected row that is shown and not yet translated, since one is enough
      // to enable the command.
      for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount() && !open; ++row)
        open = UVOGrid->Selected(row) && untranslated(row);
    } else {
      open = untranslated(current);
    }
  }
  ChangeToXlat->SetEnabled(open);
  FindNext->SetEnabled(data && !range && rows > 1);
  SelectAll->SetEnabled(data && rows > 0);
}

void TUVOTranslatorForm::ShowMultiLineEditUpdate(TObject*) {
  const Integer curr = EnumToCol(idColCurr);
  // The translation column must exist and be shown; its position is tested before ShowCol receives
  // it.
  ShowMultiLineEdit->SetEnabled(UVOGrid->HasData() && UVOGrid->GetUnfilteredRowCount() > 0 && curr >= 0 &&
                                UVOGrid->ShowCol(curr));
}

// Runs Proc for the current row, or for each selected row when a range is on. Proc changes the
// item and the redraw happens here.
void TUVOTranslatorForm::DoCopyCommand(void (TUVOTranslatorForm::*Proc)(Integer)) {
  if (!UVOGrid->IsRangeSelectOn()) {
    // The cell editor is closed before Proc changes the item underneath it.
    UVOGrid->TurnOffEditors(false);
    (this->*Proc)(UVOGrid->Row());
    UVOGrid->UVOInvalidateRow(UVOGrid->Row());
    return;
  }
  UVOGrid->BeginUpdate();
  // Declared at function level, so the update ends after the filter pass below, and also if Proc
  // throws.
  TScopeExit endUpdate([this] { UVOGrid->EndUpdate(true); });
  {
    // The rows' idle passes compare each row; the filter pass over all rows
    // runs once at the end, so a command on every row stays linear.
    FDeferFilterPass = true;
    // The inner block ends the deferral before the closing filter pass runs, and clears the flag
    // even if a row fails.
    TScopeExit undefer([this] { FDeferFilterPass = false; });
    for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row)
      if (UVOGrid->Selected(row)) (this->*Proc)(row);
  }
  if (FMgr && Visible() && UVOGrid->HasData()) UVOGridProcessFilters(this, -1, false);
}

void TUVOTranslatorForm::DoCopyPrevXlatExecute(Integer ARow) {
  ComPtr<IUVONotesItem> item;
  if (!GetItem(ARow, item)) return;
  // A row without a previous translation keeps its text and status, but still gets its idle pass.
  if (const String previous = item->GetPrevXlatText(0); !previous.empty()) {
    item->SetXlatText(previous);
    item->SetStatus(TranslatedStatus);
  }
  DoIdle(ARow);
}

void TUVOTranslatorForm::DoCopyOrigExecute(Integer ARow) {
  ComPtr<IUVONotesItem> item;
  if (!GetItem(ARow, item)) return;
  if (const String original = item->GetOrigText(); !original.empty()) {
    item->SetXlatText(original);
    // The text now equals the original, so the row counts as untranslated again.
    item->SetStatus(rsUnTranslated);
  }
  DoIdle(ARow);
}

void TUVOTranslatorForm::DoChangeToXlatExecute(Integer ARow) {
  ComPtr<IUVONotesItem> item;
  if (!GetItem(ARow, item)) return;
  // Unused rows keep their status, even inside a larger selection.
  if (item->GetStatus() != rsUnused) item->SetStatus(TranslatedStatus);
  DoIdle(ARow);
}

void TUVOTranslatorForm::CopyPrevXlatExecute(TObject*) {
  if (CopyPrevXlat->Enabled()) DoCopyCommand(&TUVOTranslatorForm::DoCopyPrevXlatExecute);
}

void TUVOTranslatorForm::CopyOrigExecute(TObject*) {
  if (CopyOrig->Enabled()) DoCopyCommand(&TUVOTranslatorForm::DoCopyOrigExecute);
}

void TUVOTranslatorForm::ChangeToXlatExecute(TObject*) {
  if (ChangeToXlat->Enabled()) DoCopyCommand(&TUVOTranslatorForm::DoChangeToXlatExecute);
}

void TUVOTranslatorForm::CopyPrevLineExecute(TObject*) {
  if (!CopyPrevLine->Enabled()) return;
  const Integer col = EnumToCol(idColCurr);
  const Integer above = UVOGrid->PrevVisibleRow(UVOGrid->Row());
  if (col < 0 || above < 0) return;
  // Writes through the grid's cell, unlike the other copy commands, which change the item and set
  // its status directly.
  UVOGrid->SetCells(col, UVOGrid->Row(), UVOGrid->Cells(col, above));
}

// Searches below the current row, then, unless the user answers no, once more from the top. Rows
// on hold or otherwise not exactly rsUnTranslated are passed over.
void TUVOTranslatorForm::FindNextExecute(TObject*) {
  if (!FindNext->Enabled()) return;
  bool fromTop = false;
  Integer row = UVOGrid->NextVisibleRow(UVOGrid->Row());
  while (true) {
    if (row == -1) {
      // Reaching the end a second time finishes the search; without this flag the loop would keep
      // starting over.
      if (fromTop) {
        ShowInformation(SNoMoreUntranslatedItems, {mbOK});
        return;
      }
      fromTop = true;
      if (ShowInformation(SNoUntranslatedItemFound, {mbYes, mbNo}) == mrNo) return;
      // Starts one row above the data, so that the first data row is looked at too: with one fixed
      // row the search starts from 0 and can return 1.
      row = UVOGrid->NextVisibleRow(UVOGrid->FixedRows() - 1);
      continue;
    }
    if (TResStatus status; StatusToEnum(row, status) && status == rsUnTranslated) {
      UVOGrid->SetRow(row);
      return;
    }
    row = UVOGrid->NextVisibleRow(row);
  }
}

void TUVOTranslatorForm::SelectAllExecute(TObject*) {
  if (SelectAll->Enabled()) UVOGrid->SelectAllRows();
}

void TUVOTranslatorForm::EditResetExecute(TObject*) {
  if (!EditReset->Enabled()) return;
  // Width for columns without a header: at least five digits, or more if the row count needs them.
  // 1200 rows use "00000", 1234567 rows use seven digits.
  const Integer unnamed = std::max(TextWidthOf(u"00000"), TextWidthOf(IntToStr(UVOGrid->RowCount())));
  for (Integer col = 0; col < UVOGrid->ColCount(); ++col) {
    const String header = UVOGrid->Cells(col, 0);
    UVOGrid->SetColWidths(col, header.empty() ? unnamed : TextWidthOf(header));
  }
  // Without data the row must vanish together with its grid line: a line width of 1 gives a height
  // of -1, and the two add up to 0.
  const Integer height = UVOGrid->HasData() ? UVOGrid->DefaultRowHeight() : -UVOGrid->GridLineWidth();
  for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row) UVOGrid->SetRowHeights(row, height);
  ResetFilters();
  ResetColumns();
}

void TUVOTranslatorForm::ShowMultiLineEditExecute(TObject*) {
  if (!ShowMultiLineEdit->Enabled()) return;
  // The dialog gets column positions, not ids, so they are looked up at the moment it opens.
  ShowMultilineDlg(Caption(), UVOGrid, EnumToCol(idColOrig), EnumToCol(idColCurr), EnumToCol(idColId),
                   TIdleEvent(this, &TUVOTranslatorForm::Idle));
}

void TUVOTranslatorForm::ShowSettingsActionExecute(TObject*) {
  // The menu stays shut while the current cell does not pass the grid's check.
  if (!ShowSettingsAction->Enabled() || !UVOGrid->IsCurrCellOk()) return;
  UVOGrid->TurnOffEditors(false);
  SendCancelMode(nullptr);
  // The lower left corner of the button: one 22 pixels high at screen position (300, 80) opens the
  // menu at (300, 102).
  const TPoint corner = tbShowSettings->ClientToScreen(TPoint{0, tbShowSettings->Height()});
  UVOGridPopupMenu->Popup(corner.X, corner.Y);
}

}  // namespace uvobase
