// Transfer between the editor's rows and the translation repository: adding
// the rows' texts, taking translations of untranslated rows, and the report
// of either in the status bar.
#include "platform/rtl/clock.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvorepositoryservice.h"

namespace uvobase {

using namespace pantil;

// The walk shared by both directions. The callers have already made sure that there is a manager
// and a repository service, and they read the counts from that service afterwards. Transfer
// returns false to stop.
void TUVOTranslatorForm::TransferRows(
    Integer ACol, bool UntranslatedOnly,
    const std::function<bool(Integer ARow, Integer AIndex, IUVONotesItem& AItem)>& Transfer) {
  const std::vector<Integer> rows = SelectedRowsOrCurrent();
  const Integer last = rows.back();
  UVOGrid->SetInMultipleLineEditor(true);
  // The guard takes the flag back on each way out, whether the rows run out, the user cancels or a
  // transfer throws.
  TScopeExit busy([this] { UVOGrid->SetInMultipleLineEditor(false); });
  TUVORepositoryServices& services = *UVORepositoryServices;
  services.Init();
  services.FOrigLCID = UVOGrid->OrigLCID();
  services.FXlatLCID = UVOGrid->XlatLCID();
  if (ACol >= 0) UVOGrid->SetCol(ACol);
  for (const Integer row : rows) {
    // The cursor follows the walk, so a check of the current cell, as in GetStringsFromRep,
    // concerns the row in hand.
    UVOGrid->SetRow(row);
    ComPtr<IUVONotesItem> item;
    const Integer index = UVOGrid->MgrIndex(row);
    if (!GetItem(row, item) || !FMgr->IsStorable(index)) continue;
    if (UntranslatedOnly && item->GetStatus() != rsUnTranslated) continue;
    // Skipping makes sense only while rows remain. For rows 4, 5 and 6 it is on for 4 and 5 and
    // off for 6.
    services.FSkipEnabled = row != last;
    if (!Transfer(row, index, *item) || services.FUserCanceled) break;
  }
}

void TUVOTranslatorForm::AddStringsToRep(TObject*) {
  if (!FMgr || !UVORepositoryServices) return;
  TUVORepositoryServices& services = *UVORepositoryServices;
  // Column -1 leaves the cursor's column as it is, and rows of any status are added.
  TransferRows(-1, false, [this](Integer, Integer Index, IUVONotesItem&) {
    FMgr->AddItemToRepository(Index);
    return true;
  });
  if (UVOGrid->OnAddedToRepository)
    UVOGrid->OnAddedToRepository(UVOGrid, services.FUserCanceled, services.FSkipEnabled, services.FAddedCount,
                                 services.FReplacedCount, services.FSkippedCount, services.FExistedCount);
}

// Only untranslated rows are filled, so existing translations aren't overwritten. The translation
// column must exist, since the text goes into its cell.
void TUVOTranslatorForm::GetStringsFromRep(TObject* Sender) {
  const Integer xlatCol = EnumToCol(idColCurr);
  if (!FMgr || !UVORepositoryServices || xlatCol < 0) return;
  TUVORepositoryServices& services = *UVORepositoryServices;
  TransferRows(xlatCol, true, [&](Integer Row, Integer Index, IUVONotesItem& Item) {
    // The item's comment is handed over before the lookup and taken back after it, because the
    // service may change it in between.
    services.FComment = Item.GetComment();
    services.FCommentEnabled = true;
    UVOGrid->SetCells(xlatCol, Row, FMgr->GetItemFromRepository(Index));
    // A text the cell doesn't accept ends the whole walk with the cursor on that cell. Rows filled
    // before it keep their texts.
    if (!UVOGrid->IsCurrCellOk()) return false;
    if (!services.FUserSkipped && !services.FUserCanceled) Item.SetComment(services.FComment);
    // Status and time change only when the text came from the repository, so a row without a match
    // stays untranslated.
    if (services.FFromRepository) {
      Item.SetStatus(TranslatedStatus);
      // Item times are UTC everywhere.
      Item.SetModified(NowUTC());
      UVOGrid->UVOInvalidateRow(Row);
    }
    // The walk doesn't return to the message loop between rows, so the idle handler is called by
    // hand to keep the form up to date.
    if (Application->OnIdle) {
      bool done = true;
      Application->OnIdle(Sender, done);
    }
    return true;
  });
  if (UVOGrid->OnPulledFromRepository)
    UVOGrid->OnPulledFromRepository(UVOGrid, services.FUserCanceled, services.FSkipEnabled, services.FPulledCount,
                                    services.FSkippedCount);
}

void TUVOTranslatorForm::UVOGridAddedToRepository(TObject*, bool UserCanceled, bool SkipWasEnabled, Integer AddedCount,
                                                  Integer ReplacedCount, Integer SkippedCount, Integer ExistedCount) {
  // The wording for a cancel is used only if skipping was on too, that is, when the cancel came
  // with rows still to go. A cancel at the last row gets the ordinary report.
  const String& pattern = UserCanceled && SkipWasEnabled ? SUserCanceledAndAddedToRepStatus : SAddedToRepStatus;
  SetPanelText(StatusBar, Format(pattern, {AddedCount, ReplacedCount, SkippedCount, ExistedCount}), 3);
  // Storing the current cell keeps UpdateStatusBar from replacing the report with the item's id
  // before the cursor moves.
  FOldGridCoord = {UVOGrid->Col(), UVOGrid->Row()};
}

void TUVOTranslatorForm::UVOGridPulledFromRepository(TObject*, bool UserCanceled, bool SkipWasEnabled,
                                                     Integer PulledCount, Integer SkippedCount) {
  const String& pattern = UserCanceled && SkipWasEnabled ? SUserCanceledAndPulledFromRepStatus : SPulledFromRepStatus;
  SetPanelText(StatusBar, Format(pattern, {PulledCount, SkippedCount}), 3);
  // As after adding, the report holds the panel until another cell becomes current.
  FOldGridCoord = {UVOGrid->Col(), UVOGrid->Row()};
}

}  // namespace uvobase
