// Loading a translation file into the editor form: the grid rows, the
// column captions of the file's languages, positioning, the filter pass and
// the status bar.
#include <algorithm>

#include "platform/pantil/filectrl.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

using namespace pantil;

// Clearing the name means that a later LoadFromFile doesn't take the rows still in the grid for
// the requested file. The simple panel keeps the message up, because UpdateStatusBar returns while
// it is on.
void TUVOTranslatorForm::ShowNotFound(const String& Name) {
  UVOGrid->SetVisible(false);
  FFileName.clear();
  StatusBar->SetSimplePanel(true);
  StatusBar->SetSimpleText(Format(sFileNotFound, {Name}));
}

// Ends in one of three ways: a message that a file is missing, a mere move within the file already
// loaded, or a full load followed by positioning and sorting.
void TUVOTranslatorForm::LoadFromFile(const String& AFileName, Integer ACol, Integer AMgrIndex) {
  if (!FileExists(AFileName)) {
    ShowNotFound(AFileName);
    return;
  }
  // The notes may be kept in a file of another name than the one asked for. Both must exist, and
  // the message names the one that is missing.
  const String noteName = GetTranslator()->GetMgrClass().FileNameToNoteName(AFileName);
  if (!SameFileName(noteName, AFileName) && !FileExists(noteName)) {
    ShowNotFound(noteName);
    return;
  }
  // With the same name and an unchanged date the rows in the grid are still good, so only the
  // position changes and edits in the grid stay.
  if (SameFileName(FFileName, AFileName) && DateOfFile(AFileName) == FFileDate) {
    PositionGrid(ACol, AMgrIndex);
    return;
  }
  if (frmUVOSearchResults != nullptr) frmUVOSearchResults->RequestToClear(false);
  FForceQuit = false;
  FFileName = AFileName;
  // The date is taken before the file is read. If the file changes during the load, the next call
  // finds a different date and loads it again.
  FFileDate = DateOfFile(AFileName);
  StatusBar->SetSimplePanel(true);
  StatusBar->SetSimpleText(Format(sLoadingFile, {noteName}));
  // The load below keeps the thread busy, so the message has to be painted now to be seen at all.
  StatusBar->Repaint();
  Application->ProcessMessages();
  LoadFile(FFileName);
  // The filter pass inside LoadFile also calls UpdateStatusBar, which wrote nothing while the
  // simple panel was on. From here on the separate panels can be filled.
  StatusBar->SetSimplePanel(false);
  PositionGrid(ACol, AMgrIndex);
  // The first column with a sort direction decides. If columns 2 and 5 both have one, column 2 is
  // used; if none has, the call is made with column 0 and sdNone.
  Integer sortCol = 0;
  TSortDirection direction = sdNone;
  for (Integer c = 0; c < UVOGrid->ColDefs()->Count(); ++c) {
    if (UVOGrid->ColDefs()->Items(c)->SortDirection() == sdNone) continue;
    sortCol = c;
    direction = UVOGrid->ColDefs()->Items(c)->SortDirection();
    break;
  }
  UVOGrid->SortCol(sortCol, direction);
  ResetDirtyList();
}

// ACol is a column id that EnumToCol turns into a grid column, and AMgrIndex is the line's index
// in the manager. A -1 in either one selects the first data cell instead.
void TUVOTranslatorForm::PositionGrid(Integer ACol, Integer AMgrIndex) {
  try {
    UVOGrid->SetVisible(true);
    const TSelectCellEvent selectCell = UVOGrid->OnSelectCell;
    // The handler is taken off so that moving the cursor here isn't treated as a user's selection.
    // The scope guard puts it back even when a move throws.
    UVOGrid->OnSelectCell = {};
    TScopeExit restore([&] { UVOGrid->OnSelectCell = selectCell; });
    if (ACol == -1 || AMgrIndex == -1) {
      UVOGrid->SetRow(1);
      UVOGrid->SetCol(1);
    } else {
      UVOGrid->SetRow(MgrIndexToRow(AMgrIndex));
      UVOGrid->SetCol(EnumToCol(ACol));
      if (Visible()) UVOGrid->SetFocus();
    }
  } catch (const Exception&) {
    // A file whose item went away since the caller looked still opens.
  }
}

// The order matters: the old manager is released and its rows cleared before the new one is
// created, FillGrid reads the new manager, and the filters need the finished rows.
void TUVOTranslatorForm::LoadFile(const String& AFileName) {
  FMgr.reset();
  UVOGrid->ClearGrid(EnumToCol(idColOrig), EnumToCol(idColCurr), EnumToCol(idColPrevOrig), EnumToCol(idColPrevCurr));
  FMgr = GetTranslator()->GetMgrClass().Create(AFileName, true);
  UVOGrid->BeginUpdate();
  // The guard ends the update on each way out, an exception included, so the grid can't stay
  // locked. It also keeps filling, delimiters and filtering within one update.
  TScopeExit endUpdate([this] { UVOGrid->EndUpdate(true); });
  FillGrid();
  if (FUseObjectDelimiter) ComputeObjectDelimiters();
  // The two counts in this copy are replaced by the filter pass on the next line, which counts the
  // rows themselves. The comparison below then shows whether the header's counts still hold.
  FFileStats = FMgr->GetStats()->GetFileStats();
  // A null sender is neither the grid nor the form, so the pass decides the visibility of each row
  // from all the filters.
  UVOGridProcessFilters(nullptr, -1, false);
  const ComPtr<IUVONotesStats> stats = FMgr->GetStats();
  // Rewrites the header when its counts were stale; the source file did not
  // change, so its recorded date stays.
  if (stats->GetTranslated() != FFileStats.Translated || stats->GetUnTranslated() != FFileStats.UnTranslated)
    FMgr->Save(false, 0, 0, true);
}

void TUVOTranslatorForm::FillGrid() {
  const ComPtr<IUVONotesStats> stats = FMgr->GetStats();
  UVOGrid->SetOrigLCID(stats->GetOrigLCID());
  UVOGrid->SetXlatLCID(stats->GetXlatLCID());
  const String origName = LCIDToLangName(stats->GetOrigLCID());
  const String xlatName = LCIDToLangName(stats->GetXlatLCID());
  const auto caption = [this](TUVOAllColId Id, const String& Text) {
    // EnumToCol can give a position outside the column definitions for an id, and such a caption
    // is dropped.
    if (const Integer col = EnumToCol(Id); col >= 0 && col < UVOGrid->ColDefs()->Count())
      UVOGrid->ColDefs()->Items(col)->SetCaption(Text);
  };
  const auto captions = [&](TUVOAllColId Orig, TUVOAllColId Xlat, const String& O, const String& X) {
    // CompareText ignores case. Two columns with the same language name would look alike, so each
    // gets its own format to tell them apart.
    const bool same = CompareText(O, X) == 0;
    caption(Orig, same ? Format(sDupLang1, {O}) : O);
    caption(Xlat, same ? Format(sDupLang2, {X}) : X);
  };
  captions(idColOrig, idColCurr, origName, xlatName);
  captions(idColPrevOrig, idColPrevCurr, Format(SPreviousLang, {origName}), Format(SPreviousLang, {xlatName}));

  UVOGrid->SetFixedRows(1);
  bool hasData = false;
  const Integer count = FMgr->GetCount();
  if (count > 0) {
    // The grid is first sized for all lines plus the header and cut down once the visible ones are
    // known. With 5 lines of which 2 are invisible, it starts with 6 rows and ends with 4.
    UVOGrid->SetRowCount(count + 1);
    const ComPtr<IUVONotesItems> items = FMgr->GetItems();
    Integer row = UVOGrid->FixedRows();
    for (Integer i = 0; i < count; ++i) {
      if (!FMgr->IsLineVisible(i)) continue;
      // The row keeps the line's index i in the manager, which differs from its place in the grid
      // as soon as an earlier line is invisible.
      UVOGrid->AddRowDef(i, row, 0, row, ComPtr<IInterface>(items->GetI(i)));
      ++row;
    }
    UVOGrid->SetColCount(UVOGrid->ColDefs()->Count());
    hasData = row > UVOGrid->FixedRows();
    if (hasData) UVOGrid->SetRowCount(row);
  }
  UVOGrid->SetHasData(hasData);
  if (!hasData) {
    // Without data one blank row remains below the header. Its index is -1 and it has no item, so
    // GetItem returns false for it and the filter pass and the transfers skip it.
    UVOGrid->SetRowCount(2);
    UVOGrid->AddRowDef(-1, 1, 0, 1, nullptr);
  }
  for (Integer row = 0; row < UVOGrid->FixedRows(); ++row) UVOGrid->AddRowDef(-1, row, 0, row, nullptr);
  // The maps are read from the row definitions, so they can be built only after the last of these
  // is in place.
  RebuildRowMaps();
}

namespace {

// The object levels of an item path, each a kind letter, ":", a name and
// ".": "O:Form1.O:Button1.Caption" gives "O:Form1." and "O:Button1.". A
// ":" without a "." after it ends the split.
std::vector<String> ObjectLevels(String Id) {
  std::vector<String> levels;
  for (std::size_t colon = Id.find(u':'); colon != String::npos; colon = Id.find(u':')) {
    const std::size_t start = colon == 0 ? 0 : colon - 1;
    const std::size_t dot = Id.find(u'.');
    // A dot before the colon means that the path doesn't start with a level, so nothing more is
    // split off.
    if (dot == String::npos || dot < colon) break;
    // For "O:Form1.O:Button1.Caption" the colon is at 1 and the dot at 7, so the first eight
    // characters become a level and the search starts again on "O:Button1.Caption". After the
    // second level "Caption" has no colon, which ends the loop.
    levels.push_back(Id.substr(start, dot + 1));
    Id.erase(start, dot + 1);
  }
  return levels;
}

}  // namespace

// Marks where the object path changes from one row to the next: 1 for a level only this row has, 2
// for a level only the row before had, 3 for a level where the two differ, and 0 for no change.
void TUVOTranslatorForm::ComputeObjectDelimiters() {
  const Integer idCol = EnumToCol(idColId);
  std::vector<String> previous;
  for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row) {
    UVOGrid->SetObjectDelimeter(row, 0);
    std::vector<String> levels = idCol < 0 ? std::vector<String>() : ObjectLevels(UVOGrid->Cells(idCol, row));
    // Runs from the deepest level outwards and stops at the first one both rows share, so the
    // outermost change sets the mark. After "O:Form1.O:Button1." a row in "O:Form1.O:Label1." gets
    // 3, and a row in "O:Form1." alone gets 2.
    for (std::size_t level = std::max(levels.size(), previous.size()); level-- > 0;) {
      const bool mine = level < levels.size();
      const bool theirs = level < previous.size();
      if (mine && theirs && levels[level] == previous[level]) break;
      UVOGrid->SetObjectDelimeter(row, !theirs ? 1 : !mine ? 2 : 3);
    }
    previous = std::move(levels);
  }
}

// Builds two lookup tables, from display index to row and from manager index to data row, with -1
// for an index without a row. If two rows have the same index, the upper one is kept.
void TUVOTranslatorForm::RebuildRowMaps() {
  const auto size = static_cast<std::size_t>(UVOGrid->RowCount());
  FDisplayRows.assign(size, -1);
  FMgrRows.assign(size, -1);
  for (Integer row = 0; row < UVOGrid->RowCount(); ++row) {
    const TRowDef* def = UVOGrid->RowDef(row);
    if (def == nullptr) continue;
    const auto display = static_cast<std::size_t>(def->DisplayIndex());
    if (def->DisplayIndex() >= 0 && display < size && FDisplayRows[display] < 0) FDisplayRows[display] = row;
    const auto mgr = static_cast<std::size_t>(def->MgrIndex());
    if (row >= UVOGrid->FixedRows() && def->MgrIndex() >= 0) {
      // Invisible lines keep their numbers, so a manager index can exceed the row count. With 5
      // lines of which the first 3 are invisible there are 3 rows, but the indexes are 3 and 4,
      // and the table grows to 5.
      if (mgr >= FMgrRows.size()) FMgrRows.resize(mgr + 1, -1);
      if (FMgrRows[mgr] < 0) FMgrRows[mgr] = row;
    }
  }
}

namespace {

// The row the map holds for Index when the row definition there still has
// that index; -2 when the map is stale, -1 when no row has the index.
template <class TIndexOf>
Integer MappedRow(const std::vector<Integer>& Map, Integer Index, const TUVOGrid& Grid, TIndexOf IndexOf) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Map.size()) return -1;
  const Integer row = Map[static_cast<std::size_t>(Index)];
  if (row < 0) return -1;
  // Rows can change places without a change in their number, so the definition found is asked for
  // its index before the entry is believed.
  const TRowDef* def = row < Grid.RowCount() ? Grid.RowDef(row) : nullptr;
  return def != nullptr && IndexOf(*def) == Index ? row : -2;
}

}  // namespace

// Rebuilds the maps when the row count has changed or when the entry found is stale. A fresh map
// agrees with the rows, so the second lookup gives a row or -1.
Integer TUVOTranslatorForm::DisplayIndexToRow(Integer AIndex) {
  const auto displayOf = [](const TRowDef& Def) { return Def.DisplayIndex(); };
  if (FDisplayRows.size() != static_cast<std::size_t>(UVOGrid->RowCount())) RebuildRowMaps();
  Integer row = MappedRow(FDisplayRows, AIndex, *UVOGrid, displayOf);
  if (row == -2) {
    RebuildRowMaps();
    row = MappedRow(FDisplayRows, AIndex, *UVOGrid, displayOf);
  }
  return row;
}

Integer TUVOTranslatorForm::MgrIndexToRow(Integer AMgrIndex) {
  const auto mgrOf = [](const TRowDef& Def) { return Def.MgrIndex(); };
  // The test uses the display map because its size always equals the row count it was built for,
  // while the manager map may have grown beyond it.
  if (FDisplayRows.size() != static_cast<std::size_t>(UVOGrid->RowCount())) RebuildRowMaps();
  Integer row = MappedRow(FMgrRows, AMgrIndex, *UVOGrid, mgrOf);
  if (row == -2) {
    RebuildRowMaps();
    row = MappedRow(FMgrRows, AMgrIndex, *UVOGrid, mgrOf);
  }
  return row;
}

bool TUVOTranslatorForm::GetItem(Integer ARow, ComPtr<IUVONotesItem>& Item) const {
  // Item is cleared first, so a row that is out of range or has no interface leaves it null and
  // not at the caller's earlier item.
  Item = nullptr;
  const TRowDef* def = ARow >= 0 && ARow < UVOGrid->RowCount() ? UVOGrid->RowDef(ARow) : nullptr;
  return def != nullptr && def->Intf() && Supports<IUVONotesItem>(def->Intf(), &Item);
}

// The sender decides how much is done: the grid means that one filter changed, the form itself
// means an idle pass, and anything else applies all the filters. The translated and untranslated
// counts are made anew in each case.
void TUVOTranslatorForm::UVOGridProcessFilters(TObject* Sender, Integer AId, bool AChecked) {
  // A hidden editor has let go of its file: its rows are what is left of it,
  // and the next file loaded is filtered as the items are checked then.
  if (!FMgr) return;
  FFileStats.Translated = 0;
  FFileStats.UnTranslated = 0;
  const bool unique = FilterShowString->Checked();
  const bool idle = Sender == this;
  const Integer changedId = Sender == UVOGrid ? FilterId(AId) : -1;
  // The check marks are read once before the rows are walked. A status without a filter item stays
  // false here, so its rows are hidden by a full pass.
  std::array<bool, 8> shown{};
  for (Integer i = 0; i < GetFilteredRows(); ++i)
    if (const Integer id = FilterId(i); id >= 0 && id < 8) shown[static_cast<std::size_t>(id)] = FilterChecked(i);
  for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row) {
    ComPtr<IUVONotesItem> item;
    if (!GetItem(row, item)) continue;
    const TResStatus status = item->GetStatus();
    switch (status) {
      case rsTranslated:
      case rsAutoTranslated:
      case rsNewlyTranslated:
      case rsDoNotTranslate:
        ++FFileStats.Translated;
        break;
      case rsUnTranslated:
      case rsHold:
        ++FFileStats.UnTranslated;
        break;
      // Rows of other statuses count as neither, so the two totals can add up to less than the
      // number of rows.
      default:
        break;
    }
    if (Sender == UVOGrid) {
      // Only rows with the status of the changed filter are touched; the others keep their
      // visibility.
      if (status == changedId) UVOGrid->SetShowRow(row, AChecked);
      continue;
    }
    bool show = shown[status];
    if (show && unique) {
      // The string test is left out of the idle pass, so a row that would need it keeps its
      // present state. Rows whose status is filtered out are still hidden.
      if (idle) continue;
      show = FMgr->IsStringType(UVOGrid->MgrIndex(row));
    }
    if (UVOGrid->ShowRow(row) != show) UVOGrid->SetShowRow(row, show);
  }
  UpdateStatusBar();
}

void TUVOTranslatorForm::UpdateStatusBar() {
  if (StatusBar->SimplePanel()) return;
  const Integer dataRows = UVOGrid->RowCount() - UVOGrid->FixedRows();
  SetPanelText(StatusBar, UVOGrid->HasData() ? Format(u"%d/%d", {UVOGrid->Row(), dataRows}) : sNoData, 0);
  SetPanelText(StatusBar, Format(u"%s: %d", {SStatTranslated, FFileStats.Translated}), 1);
  SetPanelText(StatusBar, Format(u"%s: %d", {SStatUnTranslated, FFileStats.UnTranslated}), 2);
  const TGridCoord current{UVOGrid->Col(), UVOGrid->Row()};
  // The panel is rewritten only after the current cell has changed. The repository reports depend
  // on this: they write to the same panel and store the current cell, so they stay until the user
  // moves.
  if (current.X != FOldGridCoord.X || current.Y != FOldGridCoord.Y) {
    FOldGridCoord = current;
    SetPanelText(StatusBar, GetCurrID(), 3);
  }
  // The file name gets what the other panels leave of the bar.
  Integer room = StatusBar->ClientWidth();
  for (Integer i = 0; i < 4; ++i) room -= StatusBar->Panels().Items(i)->Width();
  SetPanelText(StatusBar, MinimizeName(FFileName, *StatusBar->Canvas(), room), 4);
}

}  // namespace uvobase
