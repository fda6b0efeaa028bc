// Which rows and columns of the translation grid are shown, how wide its
// columns are (kept in the registry) and how its columns follow the user's
// moves and deletes.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_grid.h"

namespace uvobase {
namespace {

// Visibility is stored in the sizes themselves: a row or column counts as shown while its height
// or width is above zero, and hiding replaces that size with a negative one. A hidden column's
// real width moves to its column definition, from which showing and saving read it back. Hiding
// the current row or column first looks for a shown neighbour to select through CellSelect.
// Definitions are matched to columns by index, so deletes and moves are repeated on them.
String ColWidthName(Integer ACol) {
  return u"ColWidth" + IntToStr(ACol);
}

}  // namespace

bool TUVOGrid::ShowCol(Integer ACol) const {
  return ACol >= 0 && ACol < ColCount() && ColWidths(ACol) > 0;
}

bool TUVOGrid::ShowRow(Integer ARow) const {
  return ARow >= 0 && ARow < RowCount() && RowHeights(ARow) > 0;
}

// A row shown again gets the default height, since its earlier height is not kept. A call that
// changes nothing returns early, so a shown row keeps a custom height.
void TUVOGrid::SetShowRow(Integer ARow, bool Value) {
  if (ARow < 0 || ARow >= RowCount() || Value == ShowRow(ARow)) return;
  if (Value) {
    SetRowHeights(ARow, DefaultRowHeight());
    return;
  }
  SetRowHeights(ARow, -1);
  if (ARow != Row()) return;
  Integer target = NextVisibleRow(ARow);
  if (target == -1) target = PrevVisibleRow(ARow);
  if (target != -1) CellSelect(Col(), target);
}

Integer TUVOGrid::GetUnfilteredRowCount() const {
  Integer count = 0;
  for (Integer row = FixedRows(); row < RowCount(); ++row)
    if (RowHeights(row) > 0) ++count;
  return count;
}

// Returns false if the column is already hidden or if OnSelectCell refuses the neighbour that
// would become current. With no other shown column to go to, it hides the column anyway.
bool TUVOGrid::HideColumn(Integer ACol) {
  if (!ShowCol(ACol)) return false;
  if (ACol == Col()) {
    Integer target = NextVisibleCol(ACol);
    if (target == -1) target = PrevVisibleCol(ACol);
    if (target != -1 && !CellSelect(target, Row())) return false;
  }
  // Must come before the width is overwritten, because ShowColumn and SaveColumnWidth take the
  // width from here.
  if (TBaseColDef* def = ColDef(ACol)) def->SetWidth(ColWidths(ACol));
  SetColWidths(ACol, -GridLineWidth());
  SetTabStops(ACol, false);
  InvalidateGrid();
  return true;
}

bool TUVOGrid::ShowColumn(Integer ACol) {
  if (ACol < 0 || ACol >= ColCount() || ShowCol(ACol)) return false;
  const TBaseColDef* def = ColDef(ACol);
  // Without a remembered width of at least 1, the column is fitted to its texts.
  if (def != nullptr && def->Width() >= 1)
    SetColWidths(ACol, def->Width());
  else
    ResizeCol(ACol);
  SetTabStops(ACol, true);
  return true;
}

Integer TUVOGrid::NextVisibleCol(Integer ACol) const {
  for (Integer col = std::max(ACol + 1, 0); col < ColCount(); ++col)
    if (ShowCol(col)) return col;
  return -1;
}

Integer TUVOGrid::PrevVisibleCol(Integer ACol) const {
  for (Integer col = std::min(ACol - 1, ColCount() - 1); col >= FixedCols(); --col)
    if (ShowCol(col)) return col;
  return -1;
}

Integer TUVOGrid::NextVisibleRow(Integer ARow) const {
  for (Integer row = std::max(ARow + 1, 0); row < RowCount(); ++row)
    if (ShowRow(row)) return row;
  return -1;
}

// ARow itself is not examined, so passing RowCount() finds the last shown data row. Fixed rows are
// never returned; -1 means none.
Integer TUVOGrid::PrevVisibleRow(Integer ARow) const {
  for (Integer row = std::min(ARow - 1, RowCount() - 1); row >= FixedRows(); --row)
    if (ShowRow(row)) return row;
  return -1;
}

Integer TUVOGrid::GetShownColCount() const {
  Integer count = 0;
  for (Integer col = 0; col < ColCount(); ++col)
    if (ShowCol(col)) ++count;
  return count;
}

bool TUVOGrid::CellSelect(Integer ACol, Integer ARow) {
  if (ACol < FixedCols() || ACol >= ColCount() || ARow < FixedRows() || ARow >= RowCount()) return false;
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
  if (!canSelect) return false;
  FSettingCell = true;
  // Clears the flag even if FocusCell throws.
  const rtl::TScopeExit settled([this] { FSettingCell = false; });
  FocusCell(ACol, ARow, true);
  return true;
}

void TUVOGrid::DeleteColumn(Integer ACol) {
  TUVOCustomGrid::DeleteColumn(ACol);
  if (ACol < FColDefs->Count()) FColDefs->Delete(ACol);
}

void TUVOGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  TUVOCustomGrid::ColumnMoved(FromIndex, ToIndex);
  if (FromIndex < FColDefs->Count() && ToIndex < FColDefs->Count()) FColDefs->MoveDef(FromIndex, ToIndex);
}

void TUVOGrid::ColWidthsChanged() {
  TUVOCustomGrid::ColWidthsChanged();
  PlaceComboBox(Col(), Row());
}

void TUVOGrid::RowHeightsChanged() {
  TUVOCustomGrid::RowHeightsChanged();
  PlaceComboBox(Col(), Row());
}

void TUVOGrid::TopLeftChanged() {
  TUVOCustomGrid::TopLeftChanged();
  // A requested combo box stays hidden while its cell is out of view, so scrolling tries again.
  PlaceComboBox(Col(), Row());
}

void TUVOGrid::LoadColumnWidth(const String& Key) {
  win::TRegistry registry;
  if (!registry.OpenKeyReadOnly(Key)) return;
  for (Integer col = 1; col < ColCount(); ++col) {
    const String name = ColWidthName(col);
    if (registry.GetDataType(name) != win::TRegDataType::rdInteger) continue;
    const Integer value = registry.ReadInteger(name);
    // The magnitude of the most negative value does not fit: the widest
    // width stands for it.
    SetColWidths(col,
                 value == std::numeric_limits<Integer>::min() ? std::numeric_limits<Integer>::max() : std::abs(value));
    // HideColumn ignores a column without a positive width, so the width is set first. A stored
    // -120 becomes 120, which HideColumn remembers before collapsing the column.
    if (value < 0) HideColumn(col);
  }
}

void TUVOGrid::SaveColumnWidth(const String& Key) {
  win::TRegistry registry;
  if (!registry.OpenKey(Key, true)) return;
  // A hidden column is written as its negated remembered width, for example -120, so one number
  // holds both width and visibility.
  for (Integer col = 1; col < FColDefs->Count() && col < ColCount(); ++col)
    registry.WriteInteger(ColWidthName(col), ShowCol(col) ? ColWidths(col) : -FColDefs->Items(col)->Width());
}

void TUVOGrid::ResizeCol(Integer ACol) {
  pantil::TCanvas& canvas = *Canvas();
  pantil::TFont saved;
  saved.Assign(canvas.Font());
  const rtl::TScopeExit restore([&canvas, &saved] { canvas.SetFont(saved); });
  Integer widest = 0;
  for (Integer row = 0; row < FixedRows(); ++row) widest = std::max(widest, canvas.TextWidth(Cells(ACol, row)));
  // Fixed rows were measured in the canvas font, data rows use the column's own.
  if (const TBaseColDef* def = ColDef(ACol)) canvas.SetFont(*def->Font());
  for (Integer row = FixedRows(); row < RowCount(); ++row)
    widest = std::max(widest, canvas.TextWidth(Cells(ACol, row)));
  SetColWidths(ACol, widest + PPI96(5, 96) + RowHeights(0));
}

}  // namespace uvobase
