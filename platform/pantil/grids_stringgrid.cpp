// The string grid: a text and an object per cell, and its columns and rows
// as lists of strings.
#include "platform/pantil/grids_stringgrid.h"

#include <algorithm>

#include "platform/rtl/scopeguard.h"

namespace pantil {

// Stores a text and an object per cell and offers columns and rows as string lists. data_ has one
// entry per row, and a row's vector grows only when a column past its end is needed; a missing
// slot reads as an empty text and a null object. Writes go through SetCells and SetObjects, which
// check the indexes, store and request a repaint. The TStringGridStrings lists hold no texts of
// their own but read and write the grid's cells.
TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
  data_.resize(static_cast<size_t>(RowCount()));
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::CheckCell(Integer ACol, Integer ARow) const {
  CheckIndex(true, ACol);
  CheckIndex(false, ARow);
}

// Returns null both for an index outside the grid and for a slot not yet made. The pointer holds
// only until the row's vector is resized.
const TStringGrid::TCellData* TStringGrid::Find(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0 || ARow >= static_cast<Integer>(data_.size())) return nullptr;
  const auto& row = data_[static_cast<size_t>(ARow)];
  return ACol < static_cast<Integer>(row.size()) ? &row[static_cast<size_t>(ACol)] : nullptr;
}

// Does not check its indexes, so callers run CheckCell first. Writing column 5 of a row with 2
// slots makes it 6 long, with empty slots in between.
TStringGrid::TCellData& TStringGrid::Slot(Integer ACol, Integer ARow) {
  auto& row = data_[static_cast<size_t>(ARow)];
  if (ACol >= static_cast<Integer>(row.size())) row.resize(static_cast<size_t>(ACol) + 1);
  return row[static_cast<size_t>(ACol)];
}

// Unlike SetCells, reading outside the grid is no error and gives an empty text.
String TStringGrid::Cells(Integer ACol, Integer ARow) const {
  const TCellData* cell = Find(ACol, ARow);
  return cell ? cell->Text : String();
}

void TStringGrid::SetCells(Integer ACol, Integer ARow, const String& Value) {
  CheckCell(ACol, ARow);
  Slot(ACol, ARow).Text = Value;
  CellChanged(ACol, ARow);
}

TObject* TStringGrid::Objects(Integer ACol, Integer ARow) const {
  const TCellData* cell = Find(ACol, ARow);
  return cell ? cell->Object : nullptr;
}

void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* Value) {
  CheckCell(ACol, ARow);
  Slot(ACol, ARow).Object = Value;
  // During a list update the single cells are skipped, since ListUpdating invalidates the whole
  // grid at the end.
  if (listUpdates_ == 0) InvalidateCell(ACol, ARow);
}

void TStringGrid::CellChanged(Integer ACol, Integer ARow) {
  if (listUpdates_ == 0) InvalidateCell(ACol, ARow);
  // While editUpdate_ is set the text comes from the editor itself and must not be sent back to it
  // in the middle of typing.
  if (editUpdate_ == 0 && ACol == Col() && ARow == Row() && CanEditShow()) InvalidateEditor();
}

// A count, so updates may nest; the grid is invalidated when the outermost one ends.
void TStringGrid::ListUpdating(bool Updating) {
  listUpdates_ += Updating ? 1 : -1;
  if (listUpdates_ == 0) InvalidateGrid();
}

rtl::TStrings* TStringGrid::Lines(std::vector<std::unique_ptr<TStringGridStrings>>& Lists, bool IsColumn,
                                  Integer Index) {
  CheckIndex(IsColumn, Index);
  // Resizing moves the owning pointers and not the lists, so a list handed out earlier stays
  // valid. A list is made when first asked for and then kept.
  if (Index >= static_cast<Integer>(Lists.size())) Lists.resize(static_cast<size_t>(Index) + 1);
  auto& list = Lists[static_cast<size_t>(Index)];
  if (!list) list = std::make_unique<TStringGridStrings>(*this, IsColumn, Index);
  return list.get();
}

rtl::TStrings* TStringGrid::Cols(Integer Index) {
  return Lines(colLists_, true, Index);
}

void TStringGrid::SetCols(Integer Index, const rtl::TStrings& Value) {
  Cols(Index)->Assign(Value);
}

rtl::TStrings* TStringGrid::Rows(Integer Index) {
  return Lines(rowLists_, false, Index);
}

void TStringGrid::SetRows(Integer Index, const rtl::TStrings& Value) {
  Rows(Index)->Assign(Value);
}

void TStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  // The text is drawn before the inherited DrawCell, so whatever that paints lies on top. Hidden
  // cells arrive with no extent and are skipped.
  if (DefaultDrawing() && ARect.Width() > 0 && ARect.Height() > 0)
    Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

String TStringGrid::GetEditText(Integer ACol, Integer ARow) {
  String value = Cells(ACol, ARow);
  // The handler is given the local text, so the stored cell is not changed by it.
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  ++editUpdate_;
  {
    // The count drops before the inherited call, and also if SetCells throws, so cells written
    // later update the editor again.
    rtl::TScopeExit cleanUp([&] { --editUpdate_; });
    if (Value != Cells(ACol, ARow)) SetCells(ACol, ARow, Value);
  }
  TDrawGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  const Integer last = std::max(FromIndex, ToIndex);
  for (auto& row : data_) {
    // A row that ends before both indexes has nothing to move. For a move from 1 to 4, a row with
    // 1 slot is skipped and one with 3 is first extended to 5, so that both positions exist.
    if (static_cast<Integer>(row.size()) <= std::min(FromIndex, ToIndex)) continue;
    if (static_cast<Integer>(row.size()) <= last) row.resize(static_cast<size_t>(last) + 1);
    MoveElement(row, FromIndex, ToIndex);
  }
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  MoveElement(data_, FromIndex, ToIndex);
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::DeleteColumn(Integer ACol) {
  CheckIndex(true, ACol);
  // The cells of an only column are left in place. Otherwise they are erased before the inherited
  // call, while the indexes still match the old columns.
  if (ColCount() > 1) {
    for (auto& row : data_) {
      if (ACol < static_cast<Integer>(row.size())) row.erase(row.begin() + ACol);
    }
  }
  TDrawGrid::DeleteColumn(ACol);
}

void TStringGrid::DeleteRow(Integer ARow) {
  CheckIndex(false, ARow);
  // Erased before the inherited call because SizeChanged cuts data_ at its end: a row count
  // lowered first would lose the last row's cells.
  if (RowCount() > 1) data_.erase(data_.begin() + ARow);
  TDrawGrid::DeleteRow(ARow);
}

void TStringGrid::SizeChanged(Integer OldColCount, Integer OldRowCount) {
  // New rows start empty. Added columns need no work, since short rows are allowed.
  data_.resize(static_cast<size_t>(RowCount()));
  // Cells cut off are dropped for good, so widening the grid again shows them empty.
  if (ColCount() < OldColCount) {
    for (auto& row : data_) {
      if (static_cast<Integer>(row.size()) > ColCount()) row.resize(static_cast<size_t>(ColCount()));
    }
  }
  TDrawGrid::SizeChanged(OldColCount, OldRowCount);
}

TStringGridStrings::TStringGridStrings(TStringGrid& Grid, bool IsColumn, Integer Index)
    : grid_(Grid), isColumn_(IsColumn), index_(Index) {}

// Item 5 of the list for column 3 is cell (3, 5); of the list for row 3 it is cell (5, 3).
TGridCoord TStringGridStrings::CellOf(Integer Index) const {
  return isColumn_ ? TGridCoord{index_, Index} : TGridCoord{Index, index_};
}

Integer TStringGridStrings::GetCount() const {
  return isColumn_ ? grid_.RowCount() : grid_.ColCount();
}

String TStringGridStrings::Get(Integer Index) const {
  const TGridCoord cell = CellOf(Index);
  return grid_.Cells(cell.X, cell.Y);
}

TObject* TStringGridStrings::GetObject(Integer Index) const {
  const TGridCoord cell = CellOf(Index);
  return grid_.Objects(cell.X, cell.Y);
}

void TStringGridStrings::Put(Integer Index, const String& S) {
  const TGridCoord cell = CellOf(Index);
  grid_.SetCells(cell.X, cell.Y, S);
}

void TStringGridStrings::PutObject(Integer Index, TObject* AObject) {
  const TGridCoord cell = CellOf(Index);
  grid_.SetObjects(cell.X, cell.Y, AObject);
}

// Fills the first empty cell and returns its index, or -1 when none is empty, because the length
// is set by the grid and cannot grow.
Integer TStringGridStrings::Add(const String& S) {
  for (Integer i = 0; i < Count(); ++i) {
    if (Get(i).empty()) {
      // An empty string still takes the cell, so the next Add skips it.
      Put(i, S.empty() ? String(u" ") : S);
      return i;
    }
  }
  return -1;
}

// Insert and Delete would change the length of a single column or row, which the grid does not
// allow.
void TStringGridStrings::Insert(Integer, const String&) {
  throw EInvalidGridOperation(SInvalidStringGridOp);
}

void TStringGridStrings::Delete(Integer) {
  throw EInvalidGridOperation(SInvalidStringGridOp);
}

// Empties the cells and their objects; Count stays the same.
void TStringGridStrings::Clear() {
  WithUpdate([this] {
    for (Integer i = 0; i < Count(); ++i) {
      Put(i, String());
      PutObject(i, nullptr);
    }
  });
}

void TStringGridStrings::Assign(const rtl::TPersistent& Source) {
  const auto* strings = dynamic_cast<const rtl::TStrings*>(&Source);
  if (!strings) {
    rtl::TStrings::Assign(Source);
    return;
  }
  WithUpdate([&] {
    // Surplus source strings are ignored, and cells beyond the source keep their contents: 3
    // strings assigned to a column of 5 rows change rows 0 to 2.
    const Integer n = std::min(strings->Count(), Count());
    for (Integer i = 0; i < n; ++i) {
      Put(i, strings->Strings(i));
      PutObject(i, strings->Objects(i));
    }
  });
}

// Passes the start and end of a list update to the grid, so that many writes lead to one repaint
// request.
void TStringGridStrings::SetUpdateState(bool Updating) {
  grid_.ListUpdating(Updating);
}

}  // namespace pantil
