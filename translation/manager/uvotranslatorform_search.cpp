// Searching the editor's file: the find dialog prepared with the visible
// columns, the search run by the file's manager over the shown or selected
// rows, its hits listed in the search-results window; find in files; the
// dock panel below the grid.
#include <algorithm>

#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvofind.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

using namespace pantil;

namespace {

// Grid columns the dialog may offer: the index column is never searched.
constexpr Integer kFirstSearchColumn = 1;
constexpr Integer kLastSearchColumn = 9;

}  // namespace

void TUVOTranslatorForm::EditFindUpdate(TObject*) {
  EditFind->SetEnabled(UVOGrid->HasData());
}

void TUVOTranslatorForm::EditFindExecute(TObject*) {
  // Search stands last because it opens the dialog; false means cancelled or nothing to search
  // with. True also covers a search without hits or one refused for lack of selected rows, so the
  // results are docked then too.
  if (!EditFind->Enabled() || !UVOGrid->IsCurrCellOk() || !Search()) return;
  frmUVOSearchForm->SetDockResults(this, FTranslator->UVOFileType()->GetSearchSettings()->ResultsInList);
  frmUVOSearchForm->ProcessDockResults();
}

void TUVOTranslatorForm::EditFindInFilesExecute(TObject*) {
  if (!EditFindInFiles->Enabled() || !UVOGrid->IsCurrCellOk() || frmUVOSearchForm == nullptr) return;
  frmUVOSearchForm->InitSearchInFilesListBoxes();
  // The list boxes filled above are released when the handler ends, also when the dialog throws.
  TScopeExit free([] { frmUVOSearchForm->FreeListBoxes(); });
  frmUVOSearchForm->SetDockResults(GlobalParentForm, true);
  ShowSearchDlg({stSearchInFiles}, stSearchInFiles, nullptr);
}

// Presets the dialog from the grid, runs it and copies the answers into Settings; false when it is
// not confirmed. The guard frees the list boxes on return, so whatever the search needs from them
// must be copied here.
bool TUVOTranslatorForm::PrepareSearchDialog(TSearchSettings& Settings) {
  TfrmUVOSearchForm& dialog = *frmUVOSearchForm;
  dialog.InitSearchInFilesListBoxes();
  TScopeExit free([&dialog] { dialog.FreeListBoxes(); });
  TStrings& columns = dialog.chklboxColumns->Items();
  columns.Clear();
  // Runs parallel to the dialog's list: ids[i] is the column of check box i. Hidden columns get no
  // entry, so the numbering differs from the grid's: with column 2 of width 0, box 1 stands for
  // grid column 3.
  std::vector<TUVOAllColId> ids;
  const Integer last = std::min(kLastSearchColumn, UVOGrid->ColCount() - 1);
  for (Integer col = kFirstSearchColumn; col <= last; ++col) {
    if (UVOGrid->ColWidths(col) <= 0) continue;
    ids.push_back(ColToEnum(col));
    columns.Add(ColInfo(ColToEnum(col)).Caption);
  }
  // A range selection presets all columns and the selected rows. Without one only the current
  // column is ticked here, and none when it is not among those offered, as with the index column.
  const bool range = UVOGrid->IsRangeSelectOn();
  if (range) {
    dialog.CheckAllColumns(true);
  } else {
    const auto current = std::find(ids.begin(), ids.end(), ColToEnum(UVOGrid->Col()));
    if (current != ids.end()) dialog.chklboxColumns->SetChecked(static_cast<Integer>(current - ids.begin()), true);
  }
  dialog.rbSelectedRows->SetChecked(range);
  dialog.rbGlobalScope->SetChecked(!range);
  Settings.Scope = range ? gssSelectedRows : gssGlobal;
  if (ShowSearchDlg({stSearch}, stSearch, UVOGrid) != mrOk) return false;
  // Reached only after OK, so a cancelled dialog leaves the earlier results alone.
  if (frmUVOSearchResults != nullptr) {
    frmUVOSearchResults->SetGrid(UVOGrid);
    frmUVOSearchResults->RequestToClear(true);
  }
  Settings.CaseSensitive = dialog.chkboxCaseSensitive->Checked();
  Settings.IgnorePickLetters = dialog.chkboxIgnorePickLetters->Checked();
  Settings.Pattern = dialog.cmboxSearchText->Text();
  Settings.ResultsInList = true;
  Settings.Used = true;
  Settings.WholeWordsOnly = dialog.chkboxWholeWordsOnly->Checked();
  Settings.PatternLCID = dialog.SearchLCID();
  Settings.Columns.clear();
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (dialog.chklboxColumns->Checked(static_cast<Integer>(i))) Settings.Columns.push_back(ids[i]);
  Settings.Scope = dialog.rbSelectedRows->Checked() ? gssSelectedRows : gssGlobal;
  return true;
}

bool TUVOTranslatorForm::Search() {
  const ComPtr<IUVOFileType>& type = FTranslator->UVOFileType();
  if (!type || !FMgr || frmUVOSearchForm == nullptr) return false;
  // A reference to the file type's own settings: the answers stay there after this call, and
  // OnSearchFound reads ResultsInList from them during the run.
  TSearchSettings& settings = *type->GetSearchSettings();
  if (!PrepareSearchDialog(settings)) return false;
  const TWaitCursor wait(false);
  TUVOSearchSettings& run = FMgr->SearchSettings();
  run.Lines.Clear();
  const bool selectedRows = settings.Scope == gssSelectedRows;
  // Selected rows can be chosen in the dialog while the grid has no range. The command then ends
  // with the message, answering true as after a finished search.
  if (selectedRows && !UVOGrid->IsRangeSelectOn()) {
    ShowError(SSearchButNoRowSelected);
    return true;
  }
  for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row) {
    const bool take = selectedRows ? UVOGrid->Selected(row) : UVOGrid->ShowRow(row);
    // The manager is given its own line indexes, not grid rows; a row without one (below 0) is
    // passed over. In global scope only rows that ShowRow accepts are searched.
    if (take && UVOGrid->MgrIndex(row) >= 0) run.Lines.Add(UVOGrid->MgrIndex(row));
  }
  run.Columns = {};
  for (const Integer id : settings.Columns) run.Columns.Include(static_cast<TUVOAllColId>(id));
  run.Pattern = settings.Pattern;
  run.CaseSensitive = settings.CaseSensitive;
  run.IgnorePickLetters = settings.IgnorePickLetters;
  run.WholeWordsOnly = settings.WholeWordsOnly;
  run.PatternLCID = settings.PatternLCID;
  FMgr->InitSearchLocale();
  FMgr->OnSearchStart = TSearchStartEvent(this, &TUVOTranslatorForm::OnSearchStart);
  FMgr->OnSearchFound = TSearchFoundEvent(this, &TUVOTranslatorForm::OnSearchFound);
  FMgr->OnSearchEnd = TSearchEndEvent(this, &TUVOTranslatorForm::OnSearchEnd);
  // Runs also when the search throws, so the manager keeps no handler pointing at this form once
  // the search is over.
  TScopeExit detach([this] {
    FMgr->OnSearchStart = {};
    FMgr->OnSearchFound = {};
    FMgr->OnSearchEnd = {};
  });
  FMgr->Search();
  return true;
}

void TUVOTranslatorForm::OnSearchStart(TObject*, const String&, const String&, bool&) {}

void TUVOTranslatorForm::OnSearchFound(TObject*, const String& Pattern, const String& Template, const String&,
                                       Integer ACol, Integer AMgrIndex, Integer ADisplayIndex, Integer APos,
                                       Cardinal AOrigLCID, Cardinal AXlatLCID, bool& CanContinue) {
  const ComPtr<IUVOFileType>& type = FTranslator->UVOFileType();
  if (!type) return;
  // PrepareSearchDialog sets ResultsInList to true, so a search started here goes on after each
  // hit. The answer is given before the window check and does not depend on it.
  CanContinue = type->GetSearchSettings()->ResultsInList;
  if (frmUVOSearchResults == nullptr) return;
  TSearchLineRec hit;
  hit.AOrigLCID = AOrigLCID;
  hit.AXlatLCID = AXlatLCID;
  hit.AFileName = FFileName;
  hit.AFileType = type;
  hit.AColAsEnum = ACol;
  hit.AMgrLine = AMgrIndex;
  // -1 means no display line was passed; it is then worked out through the grid row of the
  // manager's index.
  hit.ADisplayLine = ADisplayIndex == -1 ? UVOGrid->DisplayIndex(MgrIndexToRow(AMgrIndex)) : ADisplayIndex;
  hit.AFoundPos = APos;
  hit.APattern = Pattern;
  hit.ATemplate = Template;
  hit.AIsFindInFiles = false;
  hit.AColInfo = ColInfo(static_cast<TUVOAllColId>(ACol));
  frmUVOSearchResults->AddSearchResult(hit);
}

void TUVOTranslatorForm::OnSearchEnd(TObject*, const String& Pattern, const String&, Integer Count, bool&) {
  if (Count == 0) Application->MessageBox(Format(SStringNotFound, {Pattern}), sInformation, MB_OK | MB_ICONINFORMATION);
}

void TUVOTranslatorForm::ShowDockPanel() {
  Splitter->SetVisible(true);
  // The height that HideDockPanel left in Tag is restored, then raised to at least a sixth of the
  // grid's: with the grid 600 high, a stored 80 becomes 100 and a stored 150 stays.
  pnlSearchResults->SetHeight(static_cast<Integer>(pnlSearchResults->Tag()));
  if (UVOGrid->Height() / 6 > pnlSearchResults->Height()) pnlSearchResults->SetHeight(UVOGrid->Height() / 6);
}

void TUVOTranslatorForm::HideDockPanel() {
  // Stored before the panel shrinks to 3; the other way round ShowDockPanel would get the 3 back.
  pnlSearchResults->SetTag(pnlSearchResults->Height());
  pnlSearchResults->SetHeight(3);
  Splitter->SetVisible(false);
}

void TUVOTranslatorForm::pnlSearchResultsDockDrop(TObject*, TControl*, Integer, Integer) {}

void TUVOTranslatorForm::pnlSearchResultsUnDock(TObject*, TControl*, TWinControl*, bool&) {}

}  // namespace uvobase
