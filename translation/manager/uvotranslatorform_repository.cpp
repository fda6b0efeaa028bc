// Transfer between the editor's rows and the translation repository: adding
// the rows' texts, taking translations of untranslated rows, and the report
// of either in the status bar.
#include "platform/rtl/clock.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvocommon.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvorepositoryservice.h"

namespace uvobase {

using namespace pantil;

void TUVOTranslatorForm::AddStringsToRep(TObject*) {
  if (!FMgr || !UVORepositoryServices) return;
  const std::vector<Integer> rows = SelectedRowsOrCurrent();
  const Integer last = rows.back();
  UVOGrid->SetInMultipleLineEditor(true);
  TScopeExit busy([this] { UVOGrid->SetInMultipleLineEditor(false); });
  TUVORepositoryServices& services = *UVORepositoryServices;
  services.Init();
  services.FOrigLCID = UVOGrid->OrigLCID();
  services.FXlatLCID = UVOGrid->XlatLCID();
  for (const Integer row : rows) {
    UVOGrid->SetRow(row);
    ComPtr<IUVONotesItem> item;
    const Integer index = UVOGrid->MgrIndex(row);
    if (!GetItem(row, item) || !FMgr->IsStorable(index)) continue;
    services.FSkipEnabled = row != last;
    FMgr->AddItemToRepository(index);
    if (services.FUserCanceled) break;
  }
  if (UVOGrid->OnAddedToRepository)
    UVOGrid->OnAddedToRepository(UVOGrid, services.FUserCanceled, services.FSkipEnabled, services.FAddedCount,
                                 services.FReplacedCount, services.FSkippedCount, services.FExistedCount);
}

void TUVOTranslatorForm::GetStringsFromRep(TObject* Sender) {
  const Integer xlatCol = EnumToCol(idColCurr);
  if (!FMgr || !UVORepositoryServices || xlatCol < 0) return;
  const std::vector<Integer> rows = SelectedRowsOrCurrent();
  const Integer last = rows.back();
  UVOGrid->SetInMultipleLineEditor(true);
  TScopeExit busy([this] { UVOGrid->SetInMultipleLineEditor(false); });
  TUVORepositoryServices& services = *UVORepositoryServices;
  services.Init();
  services.FOrigLCID = UVOGrid->OrigLCID();
  services.FXlatLCID = UVOGrid->XlatLCID();
  UVOGrid->SetCol(xlatCol);
  for (const Integer row : rows) {
    UVOGrid->SetRow(row);
    ComPtr<IUVONotesItem> item;
    const Integer index = UVOGrid->MgrIndex(row);
    if (!GetItem(row, item) || !FMgr->IsStorable(index) || item->GetStatus() != rsUnTranslated) continue;
    services.FSkipEnabled = row != last;
    services.FComment = item->GetComment();
    services.FCommentEnabled = true;
    UVOGrid->SetCells(xlatCol, row, FMgr->GetItemFromRepository(index));
    if (!UVOGrid->IsCurrCellOk()) break;
    if (!services.FUserSkipped && !services.FUserCanceled) item->SetComment(services.FComment);
    if (services.FFromRepository) {
      item->SetStatus(TranslatedStatus);
      // Item times are UTC everywhere.
      item->SetModified(NowUTC());
      UVOGrid->UVOInvalidateRow(row);
    }
    if (Application->OnIdle) {
      bool done = true;
      Application->OnIdle(Sender, done);
    }
    if (services.FUserCanceled) break;
  }
  if (UVOGrid->OnPulledFromRepository)
    UVOGrid->OnPulledFromRepository(UVOGrid, services.FUserCanceled, services.FSkipEnabled, services.FPulledCount,
                                    services.FSkippedCount);
}

void TUVOTranslatorForm::UVOGridAddedToRepository(TObject*, bool UserCanceled, bool SkipWasEnabled, Integer AddedCount,
                                                  Integer ReplacedCount, Integer SkippedCount, Integer ExistedCount) {
  const String& pattern = UserCanceled && SkipWasEnabled ? SUserCanceledAndAddedToRepStatus : SAddedToRepStatus;
  SetPanelText(StatusBar, Format(pattern, {AddedCount, ReplacedCount, SkippedCount, ExistedCount}), 3);
  FOldGridCoord = {UVOGrid->Col(), UVOGrid->Row()};
}

void TUVOTranslatorForm::UVOGridPulledFromRepository(TObject*, bool UserCanceled, bool SkipWasEnabled,
                                                     Integer PulledCount, Integer SkippedCount) {
  const String& pattern = UserCanceled && SkipWasEnabled ? SUserCanceledAndPulledFromRepStatus : SPulledFromRepStatus;
  SetPanelText(StatusBar, Format(pattern, {PulledCount, SkippedCount}), 3);
  FOldGridCoord = {UVOGrid->Col(), UVOGrid->Row()};
}

}  // namespace uvobase
