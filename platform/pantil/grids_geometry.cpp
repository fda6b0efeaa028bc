// The grid's geometry: counts and sizes, where cells lie, scrolling, and
// moving and deleting columns and rows.
#include <algorithm>

#include "platform/pantil/grids_customgrid.h"

namespace pantil {

using rtl::Int64;

namespace {

// Translates between cell indexes and client pixels, and keeps the grid's state consistent when
// counts, sizes or order change. Columns and rows share one set of routines: a Columns flag picks
// the axis, its fixed count and its first scrolled item. Fixed items lie at the axis's own
// positions, and the scrolling ones follow them, beginning with the item in topLeft_. Changes of
// structure first adjust the current cell, the anchor and the editor's cell, and only then call
// the virtual notifications, so that overrides see indexes that fit the new grid.
inline const rtl::String SNegativeGridLineWidth = u"Grid line width must not be negative";

// Index as it stands after the item at From moved to To.
Integer MovedIndex(Integer Index, Integer From, Integer To) {
  if (Index == From) return To;
  // Items passed over close the gap: moving 1 to 3 turns 2 into 1 and 3 into 2.
  if (From < To && Index > From && Index <= To) return Index - 1;
  // The other direction makes room: moving 3 to 1 turns 1 into 2 and 2 into 3.
  if (To < From && Index >= To && Index < From) return Index + 1;
  return Index;
}

}  // namespace

void TCustomGrid::CheckIndex(bool Columns, Integer Index) const {
  if (Index < 0 || Index >= AxisOf(Columns).Count()) throw EInvalidGridOperation(SGridIndexOutOfRange);
}

void TCustomGrid::SetColCount(Integer Value) {
  ChangeSize(std::max(Value, 1), RowCount());
}

void TCustomGrid::SetRowCount(Integer Value) {
  ChangeSize(ColCount(), std::max(Value, 1));
}

void TCustomGrid::ChangeSize(Integer NewColCount, Integer NewRowCount) {
  const Integer oldCols = ColCount();
  const Integer oldRows = RowCount();
  if (NewColCount == oldCols && NewRowCount == oldRows) return;
  // An editor whose cell leaves the grid closes without handing its text to
  // a cell that no longer exists.
  if (inplaceCol_ >= NewColCount || inplaceRow_ >= NewRowCount) {
    inplaceCol_ = inplaceRow_ = -1;
    HideEditor();
  }
  cols_.SetCount(NewColCount, defaultColWidth_);
  rows_.SetCount(NewRowCount, defaultRowHeight_);
  tabStops_.resize(static_cast<size_t>(NewColCount), true);
  // At least one column stays free to scroll: 2 fixed columns in a grid cut to 2 become 1.
  fixedCols_ = std::min(fixedCols_, NewColCount - 1);
  fixedRows_ = std::min(fixedRows_, NewRowCount - 1);
  ClampCells();
  // The old counts are passed along because ColCount and RowCount already give the new ones.
  SizeChanged(oldCols, oldRows);
  InvalidateGrid();
}

void TCustomGrid::ClampCells() {
  // The inner max keeps the bounds in order, since std::clamp is undefined when the high bound
  // lies below the low one.
  auto clamp = [](Integer& Value, Integer Low, Integer High) { Value = std::clamp(Value, Low, std::max(Low, High)); };
  clamp(current_.X, 0, ColCount() - 1);
  clamp(current_.Y, 0, RowCount() - 1);
  clamp(anchor_.X, 0, ColCount() - 1);
  clamp(anchor_.Y, 0, RowCount() - 1);
  clamp(topLeft_.X, fixedCols_, ColCount() - 1);
  clamp(topLeft_.Y, fixedRows_, RowCount() - 1);
}

void TCustomGrid::InitializeCurrent() {
  topLeft_ = {fixedCols_, fixedRows_};
  current_ = topLeft_;
  anchor_ = current_;
  // With whole rows selected, the anchor sits in the last column, so it and the current cell span
  // the scrolling part of the row.
  if (options_.Contains(goRowSelect)) anchor_.X = ColCount() - 1;
}

void TCustomGrid::SetFixedCols(Integer Value) {
  if (Value < 0) throw EInvalidGridOperation(SGridIndexOutOfRange);
  // Leaving early matters beyond speed: InitializeCurrent would reset the scroll position and the
  // current cell.
  if (Value == fixedCols_) return;
  // One column must remain unfixed, so a grid of 5 columns accepts 4 at most.
  if (Value >= ColCount()) throw EInvalidGridOperation(SFixedColTooBig);
  fixedCols_ = Value;
  InitializeCurrent();
  InvalidateGrid();
  UpdateEdit();
}

void TCustomGrid::SetFixedRows(Integer Value) {
  if (Value < 0) throw EInvalidGridOperation(SGridIndexOutOfRange);
  if (Value == fixedRows_) return;
  if (Value >= RowCount()) throw EInvalidGridOperation(SFixedRowTooBig);
  fixedRows_ = Value;
  InitializeCurrent();
  InvalidateGrid();
  UpdateEdit();
}

void TCustomGrid::SetDefaultColWidth(Integer Value) {
  defaultColWidth_ = Value;
  cols_.Fill(Value);
  ColWidthsChanged();
  InvalidateGrid();
}

void TCustomGrid::SetDefaultRowHeight(Integer Value) {
  defaultRowHeight_ = Value;
  rows_.Fill(Value);
  RowHeightsChanged();
  InvalidateGrid();
}

void TCustomGrid::SetGridLineWidth(Integer Value) {
  if (Value < 0) throw EInvalidGridOperation(SNegativeGridLineWidth);
  if (Value == GridLineWidth()) return;
  cols_.SetLineWidth(Value);
  rows_.SetLineWidth(Value);
  InvalidateGrid();
  UpdateEdit();
}

// An index outside the grid reads as the default width, whereas SetColWidths throws for it.
Integer TCustomGrid::ColWidths(Integer Index) const {
  return Index >= 0 && Index < ColCount() ? cols_.Size(Index) : defaultColWidth_;
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
  CheckIndex(true, Index);
  if (cols_.Size(Index) == Value) return;
  cols_.SetSize(Index, Value);
  ColWidthsChanged();
  InvalidateGrid();
}

Integer TCustomGrid::RowHeights(Integer Index) const {
  return Index >= 0 && Index < RowCount() ? rows_.Size(Index) : defaultRowHeight_;
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
  CheckIndex(false, Index);
  if (rows_.Size(Index) == Value) return;
  rows_.SetSize(Index, Value);
  RowHeightsChanged();
  InvalidateGrid();
}

bool TCustomGrid::TabStops(Integer Index) const {
  return Index < 0 || Index >= ColCount() || tabStops_[static_cast<size_t>(Index)];
}

void TCustomGrid::SetTabStops(Integer Index, bool Value) {
  CheckIndex(true, Index);
  tabStops_[static_cast<size_t>(Index)] = Value;
}

void TCustomGrid::ColWidthsChanged() {
  UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() {
  UpdateEdit();
}

// With one fixed item, first scrolled item 3, sizes of 50 and no lines, item 4 starts at 50 + 200
// - 150 = 100. An item scrolled out of view also gets a number, which may fall among the fixed
// ones, so callers must rule such items out themselves.
Int64 TCustomGrid::ClientStart(bool Columns, Integer Index) const {
  const TGridAxis& axis = AxisOf(Columns);
  const Integer fixed = FixedOf(Columns);
  if (Index < fixed) return axis.Start(Index);
  return axis.Start(fixed) + axis.Start(Index) - axis.Start(FirstOf(Columns));
}

// The inverse of ClientStart: in the same layout, pixel 120 lies past the fixed extent of 50 and
// is looked up at 120 - 50 + 150 = 220, which is item 4. Positions before the client area or after
// the last item give -1.
Integer TCustomGrid::ItemAt(bool Columns, Integer Pos) const {
  if (Pos < 0) return -1;
  const TGridAxis& axis = AxisOf(Columns);
  const Integer fixed = FixedOf(Columns);
  const Int64 fixedExtent = axis.Start(fixed);
  const Integer item = Pos < fixedExtent ? axis.At(Pos) : axis.At(Pos - fixedExtent + axis.Start(FirstOf(Columns)));
  return item < axis.Count() ? item : -1;
}

// Returns first - 1 when no scrolling item fits whole. With sizes of 50, no lines, first item 3
// and 120 pixels to fill, the end is 270; item 5 holds pixel 269 but runs to 300, so the answer is
// 4.
Integer TCustomGrid::LastFullVisible(bool Columns) const {
  const TGridAxis& axis = AxisOf(Columns);
  const Integer first = FirstOf(Columns);
  const Int64 view = ClientExtent(Columns) - axis.Start(FixedOf(Columns));
  if (view <= 0) return first - 1;
  const Int64 end = axis.Start(first) + view;
  // The last visible pixel is end - 1; looking up end itself would name the next item when an item
  // finishes exactly at the edge.
  const Integer last = axis.At(end - 1);
  if (last >= axis.Count()) return axis.Count() - 1;
  const bool whole = axis.Start(last) + axis.Size(last) <= end;
  return std::max(whole ? last : last - 1, first - 1);
}

Integer TCustomGrid::VisibleColCount() const {
  return LastFullVisible(true) - LeftCol() + 1;
}

Integer TCustomGrid::VisibleRowCount() const {
  return LastFullVisible(false) - TopRow() + 1;
}

// Finds the smallest first item that still shows Last whole. With sizes of 50, one fixed item, no
// lines and a view of 120, Last 5 gives the target 250 + 50 - 120 = 180; item 3 holds pixel 179,
// so item 4 comes first.
Integer TCustomGrid::FirstToShow(bool Columns, Integer Last) const {
  const TGridAxis& axis = AxisOf(Columns);
  const Integer fixed = FixedOf(Columns);
  const Int64 view = ClientExtent(Columns) - axis.Start(fixed);
  const Int64 target = axis.Start(Last) + axis.Size(Last) - view;
  // An item larger than the view can't fit whole, so it is shown from its own start.
  if (view <= 0 || target > axis.Start(Last)) return Last;
  if (target <= axis.Start(fixed)) return fixed;
  // The item holding the pixel before target starts too early; the first
  // shown item after it is the first that fits.
  const Integer next = axis.NextShown(axis.At(target - 1));
  return next < 0 || next > Last ? Last : next;
}

// Hidden items at the end are skipped, so the furthest scroll position is measured from the last
// item that is shown.
Integer TCustomGrid::MaxFirst(bool Columns) const {
  const TGridAxis& axis = AxisOf(Columns);
  const Integer fixed = FixedOf(Columns);
  const Integer last = ShownNear(Columns, axis.Count() - 1, -1);
  return last < 0 ? fixed : FirstToShow(Columns, last);
}

// Searches in the direction of Step first and then the other way, never returning a fixed item; -1
// means that no scrolling item is shown.
Integer TCustomGrid::ShownNear(bool Columns, Integer Index, Integer Step) const {
  const TGridAxis& axis = AxisOf(Columns);
  const Integer fixed = FixedOf(Columns);
  if (fixed >= axis.Count()) return -1;
  Index = std::clamp(Index, fixed, axis.Count() - 1);
  if (axis.Shown(Index)) return Index;
  const Integer ahead = Step > 0 ? axis.NextShown(Index) : axis.PrevShown(Index);
  // Rejects a failed search as well as a fixed item reached by going backwards.
  if (ahead >= fixed) return ahead;
  const Integer behind = Step > 0 ? axis.PrevShown(Index) : axis.NextShown(Index);
  return behind >= fixed ? behind : -1;
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return {};
  if (!cols_.Shown(ACol) || !rows_.Shown(ARow)) return {};
  // Without this test, a cell scrolled out of view would get a rectangle over the fixed cells or
  // outside the client area.
  if ((ACol >= fixedCols_ && ACol < LeftCol()) || (ARow >= fixedRows_ && ARow < TopRow())) return {};
  const Int64 x = ClientStart(true, ACol);
  const Int64 y = ClientStart(false, ARow);
  // Checked while the values are still 64 bits wide, so the far starts of a large grid are refused
  // before the narrowing below.
  if (x >= ClientWidth() || y >= ClientHeight()) return {};
  return Bounds(static_cast<Integer>(x), static_cast<Integer>(y), cols_.Size(ACol), rows_.Size(ARow));
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) const {
  const TGridCoord cell{ItemAt(true, X), ItemAt(false, Y)};
  // Both directions must hit: a point below the last row yields -1 for the column too.
  if (cell.X < 0 || cell.Y < 0) return {-1, -1};
  return cell;
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const {
  const TGridCoord cell = MouseCoord(X, Y);
  ACol = cell.X;
  ARow = cell.Y;
}

void TCustomGrid::SetLeftCol(Integer Value) {
  MoveTopLeft(Value, TopRow());
}

void TCustomGrid::SetTopRow(Integer Value) {
  MoveTopLeft(LeftCol(), Value);
}

void TCustomGrid::MoveTopLeft(Integer ALeft, Integer ATop) {
  ALeft = std::clamp(ALeft, fixedCols_, ColCount() - 1);
  ATop = std::clamp(ATop, fixedRows_, RowCount() - 1);
  // An unchanged position raises no TopLeftChanged, so an owner hears of real scrolling only.
  if (ALeft == LeftCol() && ATop == TopRow()) return;
  topLeft_ = {ALeft, ATop};
  InvalidateGrid();
  TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
  // Only the position changes here: the text is neither fetched nor written back, and a cell
  // scrolled out of view has an empty rectangle, which hides the editor.
  if (editorMode_ && editor_) editor_->Move(CellRect(Col(), Row()));
}

void TCustomGrid::ClampInView(const TGridCoord& Coord) {
  auto first = [this](bool Columns, Integer Index) {
    // A fixed cell is in view at any scroll position, so this direction stays as it is.
    if (Index < FixedOf(Columns)) return FirstOf(Columns);
    if (Index < FirstOf(Columns)) return Index;
    if (Index > LastFullVisible(Columns)) return FirstToShow(Columns, Index);
    return FirstOf(Columns);
  };
  MoveTopLeft(first(true, Coord.X), first(false, Coord.Y));
}

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  if (!MoveItem(true, FromIndex, ToIndex)) return;
  ColumnMoved(FromIndex, ToIndex);
  // Runs after the owner's notification and brings the editor to its cell's new place.
  ColWidthsChanged();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (!MoveItem(false, FromIndex, ToIndex)) return;
  RowMoved(FromIndex, ToIndex);
  RowHeightsChanged();
}

bool TCustomGrid::MoveItem(bool Columns, Integer From, Integer To) {
  CheckIndex(Columns, From);
  CheckIndex(Columns, To);
  if (From == To) return false;
  AxisOf(Columns).Move(From, To);
  if (Columns) MoveElement(tabStops_, From, To);
  // The current cell and the anchor follow their content, while topLeft_ keeps its index, so the
  // view doesn't scroll.
  for (TGridCoord* cell : {&current_, &anchor_}) {
    Integer& index = Columns ? cell->X : cell->Y;
    index = MovedIndex(index, From, To);
  }
  Integer& inplace = Columns ? inplaceCol_ : inplaceRow_;
  // The editor's cell moves along with the current one, so UpdateEdit sees the same cell and
  // doesn't refill it.
  if (inplace >= 0) inplace = MovedIndex(inplace, From, To);
  InvalidateGrid();
  return true;
}

void TCustomGrid::DeleteColumn(Integer ACol) {
  DeleteItem(true, ACol);
}

void TCustomGrid::DeleteRow(Integer ARow) {
  DeleteItem(false, ARow);
}

void TCustomGrid::DeleteItem(bool Columns, Integer Index) {
  CheckIndex(Columns, Index);
  TGridAxis& axis = AxisOf(Columns);
  // A grid keeps at least one column and one row.
  if (axis.Count() == 1) return;
  const Integer oldCols = ColCount();
  const Integer oldRows = RowCount();
  Integer& inplace = Columns ? inplaceCol_ : inplaceRow_;
  if (inplace == Index) {
    // Forgetting the cell first makes HideEditor drop the text, which would otherwise land in the
    // item that takes this index.
    inplaceCol_ = inplaceRow_ = -1;
    HideEditor();
  } else if (inplace > Index) {
    --inplace;
  }
  axis.Delete(Index);
  if (Columns) tabStops_.erase(tabStops_.begin() + Index);
  Integer& fixed = Columns ? fixedCols_ : fixedRows_;
  // Deleting a fixed item lowers the fixed count only when too few items remain; otherwise the
  // next item becomes fixed.
  fixed = std::min(fixed, axis.Count() - 1);
  for (TGridCoord* cell : {&current_, &anchor_, &topLeft_}) {
    Integer& index = Columns ? cell->X : cell->Y;
    // An index equal to the deleted one stays and now means the next item. If the last of 3 was
    // deleted, ClampCells brings index 2 back to 1.
    if (index > Index) --index;
  }
  ClampCells();
  SizeChanged(oldCols, oldRows);
  InvalidateGrid();
  UpdateEdit();
}

}  // namespace pantil
