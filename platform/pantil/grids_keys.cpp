// Keyboard navigation. Each step finds the next shown row or column through
// the axes' prefix sums, so it costs the same however many rows the grid
// has and however many hidden ones it passes.
#include <algorithm>

#include "platform/pantil/grids_customgrid.h"

namespace pantil {

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  if (Key == VK_F2 && !Shift.Contains(ssCtrl)) {
    SetEditorMode(true);
    return;
  }
  TGridCoord current = current_;
  TGridCoord topLeft = topLeft_;
  if (!NavigationTarget(Key, Shift, current, topLeft)) return;
  MoveTopLeft(topLeft.X, topLeft.Y);
  // Tab moves the anchor along: it never extends the selection.
  if (current != current_) FocusCell(current.X, current.Y, Key == VK_TAB || !Shift.Contains(ssShift));
}

void TCustomGrid::KeyPress(Char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == VK_RETURN && !options_.Contains(goAlwaysShowEditor)) {
    if (editorMode_)
      HideEditor();
    else
      ShowEditor();
    Key = 0;
  }
}

bool TCustomGrid::NavigationTarget(Word Key, TShiftState Shift, TGridCoord& Current, TGridCoord& TopLeft) {
  const bool rowSelect = options_.Contains(goRowSelect);
  const Integer pageWidth = std::max(VisibleColCount(), 1);
  const Integer pageHeight = std::max(VisibleRowCount(), 1);
  // The neighbouring shown column or row; Index itself at the edge.
  auto step = [this](bool Columns, Integer Index, Integer Direction) {
    const TGridAxis& axis = AxisOf(Columns);
    const Integer next = Direction > 0 ? axis.NextShown(Index) : axis.PrevShown(Index);
    return next >= FixedOf(Columns) ? next : Index;
  };
  // The shown column or row nearest Index, looking in Direction first;
  // Fallback when there is none.
  auto near = [this](bool Columns, Integer Index, Integer Direction, Integer Fallback) {
    const Integer found = ShownNear(Columns, Index, Direction);
    return found >= 0 ? found : Fallback;
  };
  if (Shift.Contains(ssCtrl)) {
    switch (Key) {
      case VK_UP:
        TopLeft.Y = step(false, TopLeft.Y, -1);
        break;
      case VK_DOWN:
        TopLeft.Y = std::min(step(false, TopLeft.Y, 1), MaxFirst(false));
        break;
      case VK_LEFT:
        if (rowSelect) return false;
        Current.X = near(true, Current.X - pageWidth, -1, Current.X);
        TopLeft.X = near(true, TopLeft.X - pageWidth, -1, TopLeft.X);
        break;
      case VK_RIGHT:
        if (rowSelect) return false;
        Current.X = near(true, Current.X + pageWidth, 1, Current.X);
        TopLeft.X = std::min(near(true, TopLeft.X + pageWidth, 1, TopLeft.X), MaxFirst(true));
        break;
      case VK_PRIOR:
        Current.Y = near(false, TopRow(), 1, Current.Y);
        break;
      case VK_NEXT:
        Current.Y = near(false, LastFullVisible(false), -1, Current.Y);
        break;
      case VK_HOME:
        Current = {near(true, fixedCols_, 1, Current.X), near(false, fixedRows_, 1, Current.Y)};
        break;
      case VK_END:
        Current = {near(true, ColCount() - 1, -1, Current.X), near(false, RowCount() - 1, -1, Current.Y)};
        break;
      default:
        return false;
    }
    return true;
  }
  switch (Key) {
    case VK_UP:
      Current.Y = step(false, Current.Y, -1);
      break;
    case VK_DOWN:
      Current.Y = step(false, Current.Y, 1);
      break;
    case VK_LEFT:
      if (rowSelect)
        Current.Y = step(false, Current.Y, -1);
      else
        Current.X = step(true, Current.X, -1);
      break;
    case VK_RIGHT:
      if (rowSelect)
        Current.Y = step(false, Current.Y, 1);
      else
        Current.X = step(true, Current.X, 1);
      break;
    case VK_NEXT:
      Current.Y = near(false, Current.Y + pageHeight, 1, Current.Y);
      TopLeft.Y = std::min(near(false, TopLeft.Y + pageHeight, 1, TopLeft.Y), MaxFirst(false));
      break;
    case VK_PRIOR:
      Current.Y = near(false, Current.Y - pageHeight, -1, Current.Y);
      TopLeft.Y = near(false, TopLeft.Y - pageHeight, -1, TopLeft.Y);
      break;
    case VK_HOME:
      if (rowSelect)
        Current.Y = near(false, fixedRows_, 1, Current.Y);
      else
        Current.X = near(true, fixedCols_, 1, Current.X);
      break;
    case VK_END:
      if (rowSelect)
        Current.Y = near(false, RowCount() - 1, -1, Current.Y);
      else
        Current.X = near(true, ColCount() - 1, -1, Current.X);
      break;
    case VK_TAB:
      if (!options_.Contains(goTabs) || Shift.Contains(ssAlt)) return false;
      Current = TabTarget(Shift.Contains(ssShift));
      break;
    default:
      return false;
  }
  return true;
}

TGridCoord TCustomGrid::TabTarget(bool Backward) const {
  const Integer firstRow = ShownNear(false, fixedRows_, 1);
  const Integer lastRow = ShownNear(false, RowCount() - 1, -1);
  if (firstRow < 0) return current_;
  TGridCoord cell = current_;
  // Each column is visited at most once before the search is back at the
  // current column, one row on.
  for (Integer tries = 0; tries <= ColCount(); ++tries) {
    if (Backward) {
      if (--cell.X < fixedCols_) {
        cell.X = ColCount() - 1;
        const Integer prev = rows_.PrevShown(cell.Y);
        cell.Y = prev >= fixedRows_ ? prev : lastRow;
      }
    } else if (++cell.X >= ColCount()) {
      cell.X = fixedCols_;
      const Integer next = rows_.NextShown(cell.Y);
      cell.Y = next >= 0 ? next : firstRow;
    }
    if ((TabStops(cell.X) && cols_.Shown(cell.X)) || cell.X == current_.X) break;
  }
  return cell;
}

}  // namespace pantil
