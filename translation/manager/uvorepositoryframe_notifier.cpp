// The repository grid's notifier: single records move the row count and the
// current row instead of rebuilding the grid; a closing update bracket, and
// with it every change of languages, rebuilds it.
#include "platform/pantil/forms.h"
#include "platform/pantil/graphics.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

namespace {

// RepositoryFrame can be null, and the status bar update is then skipped, so every handler below
// may call this without a check of its own.
void RefreshStatus() {
  if (RepositoryFrame != nullptr) RepositoryFrame->UpdateStatusBar(-1);
}

}  // namespace

// The position is the record's place under the language of the sort column, not an order of its
// own. It fails when that column has no definition, the grid has no repository or the record is
// not found; Pos must not be used then.
bool TUVORepositoryNotifier::PosOf(const ComPtr<IUVORepositoryRecord>& Rec, Integer& Pos) const {
  const TUVORpsColDef* def = FGrid->RpsColDef(FGrid->SCol());
  return def != nullptr && FGrid->Repository() && FGrid->Repository()->FindRecord(Rec, def->FLangTag, Pos);
}

// The bounds are tested against the present row count, so callers that change the count must do so
// before they call this.
void TUVORepositoryNotifier::MoveRow(Integer ARow) const {
  if (ARow != FGrid->Row() && ARow >= FGrid->FixedRows() && ARow < FGrid->RowCount()) FGrid->SetRow(ARow);
}

void TUVORepositoryNotifier::RecordAdded(const ComPtr<IUVORepositoryRecord>& Rec) {
  // A grid in its empty state only leaves that state; the row arithmetic below applies to a grid
  // that already shows records.
  if (FGrid->Empty()) {
    FGrid->SetEmpty(false);
    RefreshStatus();
    return;
  }
  Integer pos = 0;
  if (!PosOf(Rec, pos)) return;
  const Integer row = FGrid->Row();
  Integer target = row;
  // The current row moves down when the new record lands above it. Ascending with one fixed row,
  // row 2 is position 1, so a record added at position 0 gives row 3. Descending counts from the
  // bottom: with 5 rows, row 2 is position 2, and a record added at position 3 again gives row 3.
  if (FGrid->SDir() == sdUp) {
    if (row - FGrid->FixedRows() >= pos) target = row + 1;
  } else if (FGrid->RowCount() - 1 - row <= pos) {
    target = row + 1;
  }
  FGrid->SetRowCount(FGrid->RowCount() + 1);
  MoveRow(target);
  RefreshStatus();
}

void TUVORepositoryNotifier::RecordDeleted(const ComPtr<IUVORepositoryRecord>& Rec) {
  // The repository must still find the record at this point; if it does not, the grid stays as it
  // was.
  Integer pos = 0;
  if (!PosOf(Rec, pos)) return;
  if (FGrid->RowCount() == 2) {
    FGrid->SetEmpty(true);
    RefreshStatus();
    return;
  }
  const Integer row = FGrid->Row();
  // The positions are read before the row count shrinks, because the comparison needs the layout
  // that still includes the deleted record.
  const Integer current = FGrid->RowToPos(row);
  const Integer last = FGrid->RowCount() - FGrid->FixedRows() - 1;
  Integer target = row;
  // A record deleted above the current row pulls that row up by one. When the current record
  // itself goes, the row number stays and so falls on the next record, except on the bottom row,
  // which has none below it. The bottom row is position last in ascending order and position 0 in
  // descending order.
  if (FGrid->SDir() == sdUp) {
    if (current > pos || (current == pos && pos == last)) target = row - 1;
  } else if (current < pos || (current == pos && pos == 0)) {
    target = row - 1;
  }
  FGrid->SetRowCount(FGrid->RowCount() - 1);
  MoveRow(target);
  RefreshStatus();
}

void TUVORepositoryNotifier::RecordChanging(const ComPtr<IUVORepositoryRecord>& Rec) {
  Integer pos = 0;
  // The position before the edit is kept for RecordChanged, since the edit can move the record in
  // the sort order; -1 makes RecordChanged do nothing.
  FPrevRec = PosOf(Rec, pos) ? pos : -1;
}

void TUVORepositoryNotifier::RecordChanged(const ComPtr<IUVORepositoryRecord>& Rec) {
  if (FPrevRec == -1) return;
  Integer pos = 0;
  if (!PosOf(Rec, pos)) return;
  const Integer row = FGrid->Row();
  const Integer current = FGrid->RowToPos(row);
  Integer target = row;
  // If the edited record was the current one, the selection follows it to its new place. Otherwise
  // the selection stays on its own record, which shifts by one row when the edited record crosses
  // it. Ascending, a move from position 1 to 4 past current position 3 takes the row up by one;
  // descending mirrors this.
  if (current == FPrevRec) {
    target = FGrid->PosToRow(pos);
  } else if (FGrid->SDir() == sdUp) {
    if (FPrevRec < current && current <= pos) target = row - 1;
    if (pos <= current && current < FPrevRec) target = row + 1;
  } else {
    if (pos <= current && current < FPrevRec) target = row - 1;
    if (FPrevRec < current && current <= pos) target = row + 1;
  }
  MoveRow(target);
  FGrid->Invalidate();
  RefreshStatus();
}

void TUVORepositoryNotifier::LanguageAdded(const String& Lang) {
  TUVORpsColDefs& defs = FGrid->RpsColDefs();
  const Integer n = FGrid->Repository()->GetLangCount();
  const Integer line = FGrid->GridLineWidth();
  TUVORpsColDef* def = nullptr;
  Integer width = 0;
  // The count already includes the new language. The first language replaces all column
  // definitions and becomes the ascending sort column; a later one gets the average width of the
  // present columns, so widths of 100 and 200 give 150.
  if (n == 1) {
    defs.Clear();
    def = defs.Add(0, sdUp);
    FGrid->SetSortCol(0);
    FGrid->SetSDir(sdUp);
    width = (FGrid->Width() - 3 * line - pantil::GetSystemMetrics(pantil::SM_CXVSCROLL)) / 3;
  } else {
    def = defs.Add(n - 1, sdNone);
    Integer sum = 0;
    for (Integer col = 0; col < FGrid->ColCount(); ++col) sum += FGrid->ColWidths(col);
    width = FGrid->ColCount() > 0 ? sum / FGrid->ColCount() : FGrid->DefaultColWidth();
  }
  def->FLangTag = Lang;
  def->SetLocaleID(LangTagToLCID(Lang));
  // The column has to exist before its width can be set.
  FGrid->SetColCount(n);
  FGrid->SetColWidths(n - 1, width);
}

void TUVORepositoryNotifier::LanguageDeleted(const String& Lang) {
  TUVORpsColDefs& defs = FGrid->RpsColDefs();
  if (FGrid->Repository()->GetLangCount() == 0) {
    defs.Clear();
    // One definition remains even without languages, so column 0, which is made the sort column,
    // still has an entry.
    defs.Add(0, sdNone);
    FGrid->SetSortCol(0);
    FGrid->SetSDir(sdUp);
    FGrid->SetEmpty(true);
    FGrid->SetDefaultColWidth(FGrid->Width());
    return;
  }
  const win::LCID lcid = LangTagToLCID(Lang);
  Integer deleted = -1;
  for (Integer col = 0; col < defs.Count(); ++col)
    if (defs.Items(col)->LocaleID() == lcid) deleted = col;
  if (deleted < 0) return;
  const Integer ordinal = defs.Items(deleted)->EnumOrd();
  // Ordinals above the deleted one close the gap: when ordinal 1 goes, 2 becomes 1. Display order
  // plays no part in this.
  for (Integer col = 0; col < defs.Count(); ++col)
    if (defs.Items(col)->EnumOrd() > ordinal) defs.Items(col)->SetEnumOrd(defs.Items(col)->EnumOrd() - 1);
  // The neighbour is the column to the right, or the one to the left when the last column goes; it
  // is -1 when there is no other. Sorting and selection move to it while the old indexes are still
  // valid.
  const Integer neighbour = deleted + 1 < defs.Count() ? deleted + 1 : deleted - 1;
  if (deleted == FGrid->SCol() && neighbour >= 0) {
    defs.Items(neighbour)->SetSortDirection(sdUp);
    FGrid->SetSDir(sdUp);
    FGrid->SetSortCol(neighbour);
  }
  if (deleted == FGrid->Col() && neighbour >= 0) FGrid->SetCol(neighbour);
  // The single shown column may be the one being deleted, so the others are made visible first.
  if (FGrid->GetShownColCount() == 1)
    for (Integer col = 0; col < FGrid->ColCount(); ++col) FGrid->ShowColumn(col);
  FGrid->DeleteColumn(deleted);
}

void TUVORepositoryNotifier::BeginUpdate() {
  FGrid->BeginUpdate();
}

void TUVORepositoryNotifier::EndUpdate() {
  // The guard closes the grid's bracket after Init, and also when Init throws, so BeginUpdate does
  // not stay unmatched.
  const rtl::TScopeExit closed([this] {
    FGrid->EndUpdate();
    RefreshStatus();
  });
  FGrid->Init();
}

}  // namespace uvobase
