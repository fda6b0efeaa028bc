// Sorting the translation grid by a column, and comparing cells.
#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/pantil/forms.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_validation.h"
#include "translation/manager/uvowaitcursor.h"

namespace uvobase {
namespace {

// The direction a column sorts in when the user asks again: ascending
// first, then the two directions by turns.
TSortDirection NextDirection(TSortDirection Current) {
  return Current == sdUp ? sdDown : sdUp;
}

// Rows in a stable order by Before(later, earlier), which tells whether the
// later row of two must come first. A bottom-up merge sort: n log n
// comparisons, and std::merge never reads outside its ranges, whatever the
// owner's comparison answers.
template <typename Before>
std::vector<Integer> StableOrder(std::vector<Integer> Rows, Before before) {
  std::vector<Integer> merged(Rows.size());
  for (size_t width = 1; width < Rows.size(); width *= 2) {
    for (size_t low = 0; low < Rows.size(); low += 2 * width) {
      const size_t mid = std::min(low + width, Rows.size());
      const size_t high = std::min(low + 2 * width, Rows.size());
      std::merge(Rows.begin() + low, Rows.begin() + mid, Rows.begin() + mid, Rows.begin() + high, merged.begin() + low,
                 before);
    }
    Rows.swap(merged);
  }
  return Rows;
}

}  // namespace

Integer TUVOGrid::CompareCellValues(Integer ACol, Integer ARow1, Integer ARow2) {
  Integer result = 0;
  if (OnCompareCellValues) OnCompareCellValues(this, ACol, ARow1, ARow2, result);
  return result;
}

bool TUVOGrid::CompareCellTypes(const TGridCoord& Cell1, const TGridCoord& Cell2) {
  return SameTextKind(Cells(Cell1.X, Cell1.Y), Cells(Cell2.X, Cell2.Y));
}

std::vector<Integer> TUVOGrid::SortedRows(Integer ACol, TSortDirection Direction) {
  const Integer first = FixedRows();
  std::vector<Integer> rows(static_cast<size_t>(std::max(RowCount() - first, 0)));
  std::iota(rows.begin(), rows.end(), first);
  return StableOrder(std::move(rows), [this, ACol, Direction](Integer later, Integer earlier) {
    const Integer c = CompareCellValues(ACol, earlier, later);
    return Direction == sdUp ? c > 0 : c < 0;
  });
}

// Only the row definitions and the row heights move, never texts: the
// owner's OnGetCellValue then delivers the texts in the new order. A row's
// height says whether the filter hides it, so it travels with the item as
// the selection mark in the definition does, and the row selection's anchor
// follows its item like the current row.
Integer TUVOGrid::PlaceRows(const std::vector<Integer>& Rows, Integer Current) {
  std::vector<TObject*> slots(Rows.size());
  std::vector<Integer> heights(Rows.size());
  for (size_t i = 0; i < Rows.size(); ++i) {
    slots[i] = Objects(0, Rows[i]);
    heights[i] = RowHeights(Rows[i]);
  }
  const Integer first = FixedRows();
  Integer followed = Current;
  Integer anchor = FSelRow;
  for (size_t i = 0; i < Rows.size(); ++i) {
    const Integer row = first + static_cast<Integer>(i);
    if (Rows[i] == row) continue;
    SetObjects(0, row, slots[i]);
    SetRowHeights(row, heights[i]);
    if (Rows[i] == Current) followed = row;
    if (Rows[i] == FSelRow) anchor = row;
  }
  FSelRow = anchor;
  return followed;
}

void TUVOGrid::SortCol(Integer ACol, TSortDirection Direction) {
  if (RowCount() == 2) {
    InvalidateGrid();
    return;
  }
  TBaseColDef* sorted = FColDefs->Items(ACol);
  TurnOffEditors(false);
  const Integer current = Row();
  Integer followed = current;
  const TWaitCursor wait(false);
  BeginUpdate();
  FSorting = true;
  try {
    const TSortDirection direction = Direction != sdNone ? Direction : NextDirection(sorted->SortDirection());
    followed = PlaceRows(SortedRows(ACol, direction), current);
    sorted->SetSortDirection(direction);
    if (!Designing()) pantil::Application->ProcessMessages();
    for (Integer col = 0; col < FColDefs->Count(); ++col)
      if (FColDefs->Items(col) != sorted) FColDefs->Items(col)->SetSortDirection(sdNone);
  } catch (...) {
    FSorting = false;
    EndUpdate(true);
    throw;
  }

  EndUpdate(true);
  SetRow(followed);
  FSorting = false;
  if (OnEnter) OnEnter(this);
  TurnOnEditors(true);
}

}  // namespace uvobase
