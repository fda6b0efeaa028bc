// The editor form's changed rows, measured against each row's text at load
// or save, the idle pass that finds them, saving, and the question when the
// form is left while changed.
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

using namespace pantil;

// Joins the row's cells in the order of the column ids, each closed by CRLF, so text moved from
// one cell to the next still changes the result. Ids without a grid column are left out; two texts
// can be compared only while the same columns are present.
String TUVOTranslatorForm::BuildRowText(Integer ARow) {
  String text;
  for (Integer id = idColIndex; id <= idColComment; ++id) {
    const Integer col = EnumToCol(id);
    if (col < 0) continue;
    text += UVOGrid->Cells(col, ARow);
    text += u"\r\n";
  }
  return text;
}

void TUVOTranslatorForm::ResetDirtyList() {
  FOrigList.clear();
  for (Integer index = UVOGrid->FixedRows(); index < UVOGrid->RowCount(); ++index) {
    const Integer row = DisplayIndexToRow(index);
    // A display index without a row still gets an empty entry, because positions must stay in
    // step: with one fixed row, display index 5 lies at position 4, where UpdateDirty looks for
    // it.
    FOrigList.push_back(row < 0 ? String() : BuildRowText(row));
  }
  FDirtyList.clear();
}

void TUVOTranslatorForm::UpdateDirty(Integer ARow) {
  if (ARow <= 0 || ARow >= UVOGrid->RowCount()) return;
  const Integer index = UVOGrid->DisplayIndex(ARow) - 1;
  if (index < 0 || index >= static_cast<Integer>(FOrigList.size())) return;
  // Typing the old text back takes the row out of the set again, so an edit undone by hand no
  // longer counts as a change.
  if (BuildRowText(ARow) == FOrigList[static_cast<std::size_t>(index)]) {
    FDirtyList.erase(index);
  } else {
    FDirtyList.insert(index);
  }
}

void TUVOTranslatorForm::Idle(TObject*, bool&) {
  DoIdle(-1);
}

void TUVOTranslatorForm::DoIdle(Integer ARow) {
  if (!FMgr || !Visible()) return;
  if (!UVOGrid->HasData()) {
    UpdateStatusBar();
    return;
  }
  // -1 stands for the grid's current row.
  const Integer row = ARow == -1 ? UVOGrid->Row() : ARow;
  if (row > -1 && row < UVOGrid->RowCount()) UpdateDirty(row);
  if (!FDeferFilterPass) UVOGridProcessFilters(this, -1, false);
}

void TUVOTranslatorForm::Save() {
  FMgr->Save(true, 0, 0, false);
}

bool TUVOTranslatorForm::SaveToFile() {
  // The save shortcut can still arrive after the file was closed.
  if (!FMgr) return false;
  FInSaveToFile = true;
  // Cleared also when validation fails or the save throws. While it is set, FormCloseQuery lets
  // the form close without asking.
  TScopeExit done([this] { FInSaveToFile = false; });
  TWaitCursor wait(false);
  if (!UVOGrid->ValidateCell(UVOGrid->Col(), UVOGrid->Row())) return false;
  Save();
  UVOGrid->Saved();
  if (GlobalParentTreeView != nullptr && GlobalParentTreeView->OnChanging) {
    bool allowChange = true;
    GlobalParentTreeView->OnChanging(nullptr, nullptr, allowChange);
  }
  FFileDate = DateOfFile(FFileName);
  // Must follow the save: the text just written becomes the new baseline and no row counts as
  // changed. After a failed validation this is not reached, so the changes stay marked.
  ResetDirtyList();
  return true;
}

void TUVOTranslatorForm::FileSaveExecute(TObject*) {
  if (FileSave->Enabled()) SaveToFile();
}

void TUVOTranslatorForm::FileSaveUpdate(TObject*) {
  FileSave->SetEnabled(IsDirty());
}

bool TUVOTranslatorForm::CanQuit(bool IsAppEnding) {
  UVOGrid->ClearRangeSelection(true);
  if (FForceQuit || !IsDirty()) return true;
  if (UVOINTOptionProps && UVOINTOptionProps->AutomaticSaveFiles->Value()) return SaveToFile();
  const TMsgDlgButtons buttons = IsAppEnding ? TMsgDlgButtons{mbYes, mbNo} : TMsgDlgButtons{mbYes, mbNo, mbCancel};
  switch (AskQuestion(SSaveDirtyGrid, mtConfirmation, buttons)) {
    case mrYes:
      return SaveToFile();
    case mrNo:
      // FormCloseQuery compares the node's path with FFileName afterwards; the emptied name no
      // longer matches, so counts of discarded edits do not reach the tree. FForceQuit keeps a
      // later query from asking again.
      FFileName.clear();
      FForceQuit = true;
      return true;
    default:
      return false;
  }
}

void TUVOTranslatorForm::FormCloseQuery(TObject* Sender, bool& CanClose) {
  CanClose = FInSaveToFile || CanQuit(Sender == nullptr);
  if (!CanClose) return;
  auto* node = dynamic_cast<TTreeNode*>(Sender);
  if (node == nullptr) {
    FormHide(this);
    return;
  }
  auto* info = static_cast<TNodeInfo*>(node->Data());
  if (info == nullptr || AnsiCompareText(info->Path, FFileName) != 0) return;
  // Only the difference goes up the tree, which leaves the share of other files alone: with 12
  // translated against 10 in the node and 3 untranslated against 5, each ancestor that has data
  // gets +2 and -2.
  const Integer dx = FFileStats.Translated - info->XCount;
  const Integer dux = FFileStats.UnTranslated - info->UnXCount;
  if (dx == 0 && dux == 0) return;
  info->XCount = FFileStats.Translated;
  info->UnXCount = FFileStats.UnTranslated;
  for (TTreeNode* parent = node->Parent(); parent != nullptr; parent = parent->Parent()) {
    auto* parentInfo = static_cast<TNodeInfo*>(parent->Data());
    if (parentInfo == nullptr) continue;
    parentInfo->Modified = true;
    parentInfo->XCount += dx;
    parentInfo->UnXCount += dux;
  }
}

}  // namespace uvobase
