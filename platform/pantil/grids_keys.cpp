// Keyboard navigation. Each step finds the next shown row or column through
// the axes' prefix sums, so it costs the same however many rows the grid
// has and however many hidden ones it passes.
#include <algorithm>

#include "platform/pantil/grids_customgrid.h"

namespace pantil {

// Turns navigation keys into a new current cell and a new scroll position. KeyDown hands copies of
// both to NavigationTarget, which chooses between the Ctrl keys and the plain ones; these
// functions change the copies alone and return false for a key that is not theirs. KeyDown then
// applies the copies, scroll position first. The step helpers skip hidden columns and rows and
// give back the old position when there is nowhere to go.
void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // A key zeroed by the inherited KeyDown counts as handled and moves nothing.
  if (Key == 0) return;
  if (Key == VK_F2 && !Shift.Contains(ssCtrl)) {
    SetEditorMode(true);
    return;
  }
  TGridCoord current = current_;
  TGridCoord topLeft = topLeft_;
  if (!NavigationTarget(Key, Shift, current, topLeft)) return;
  // Scrolling comes first, so that the clamping done through FocusCell starts from the new
  // position and has the last word on keeping the cell in view.
  MoveTopLeft(topLeft.X, topLeft.Y);
  // Tab moves the anchor along: it never extends the selection.
  if (current != current_) FocusCell(current.X, current.Y, Key == VK_TAB || !Shift.Contains(ssShift));
}

void TCustomGrid::KeyPress(Char& Key) {
  TCustomControl::KeyPress(Key);
  // Return toggles the editor and is then used up. With goAlwaysShowEditor there is nothing to
  // toggle, and the key is left as it is.
  if (Key == VK_RETURN && !options_.Contains(goAlwaysShowEditor)) {
    if (editorMode_)
      HideEditor();
    else
      ShowEditor();
    Key = 0;
  }
}

// Compares with the fixed count and not with zero, because PrevShown can land on a fixed item.
// With two fixed rows, a step up from row 2 finds row 1, which is below 2, so the result stays 2.
// The negative result for no item fails the same test.
Integer TCustomGrid::ShownStep(bool Columns, Integer Index, Integer Direction) const {
  const TGridAxis& axis = AxisOf(Columns);
  const Integer next = Direction > 0 ? axis.NextShown(Index) : axis.PrevShown(Index);
  return next >= FixedOf(Columns) ? next : Index;
}

// Index may lie beyond either end, as when a page is added to the current row. A negative result
// from ShownNear means nothing was found, and the callers here pass the old position as Fallback
// so that the key then changes nothing.
Integer TCustomGrid::ShownNearOr(bool Columns, Integer Index, Integer Direction, Integer Fallback) const {
  const Integer found = ShownNear(Columns, Index, Direction);
  return found >= 0 ? found : Fallback;
}

bool TCustomGrid::NavigationTarget(Word Key, TShiftState Shift, TGridCoord& Current, TGridCoord& TopLeft) {
  return Shift.Contains(ssCtrl) ? CtrlNavigationTarget(Key, Current, TopLeft)
                                : PlainNavigationTarget(Key, Shift, Current, TopLeft);
}

bool TCustomGrid::CtrlNavigationTarget(Word Key, TGridCoord& Current, TGridCoord& TopLeft) const {
  const bool rowSelect = options_.Contains(goRowSelect);
  // At least one, so that a page step still moves when VisibleColCount is 0.
  const Integer pageWidth = std::max(VisibleColCount(), 1);
  switch (Key) {
    case VK_UP:
      // Ctrl+Up and Ctrl+Down scroll by one shown row and leave the current cell alone, even if it
      // goes out of view.
      TopLeft.Y = ShownStep(false, TopLeft.Y, -1);
      break;
    case VK_DOWN:
      TopLeft.Y = std::min(ShownStep(false, TopLeft.Y, 1), MaxFirst(false));
      break;
    case VK_LEFT:
      // A row selection pins the current column to the first scrollable one (see MoveCurrent), so
      // there is no column to move to.
      if (rowSelect) return false;
      Current.X = ShownNearOr(true, Current.X - pageWidth, -1, Current.X);
      TopLeft.X = ShownNearOr(true, TopLeft.X - pageWidth, -1, TopLeft.X);
      break;
    case VK_RIGHT:
      if (rowSelect) return false;
      Current.X = ShownNearOr(true, Current.X + pageWidth, 1, Current.X);
      TopLeft.X = std::min(ShownNearOr(true, TopLeft.X + pageWidth, 1, TopLeft.X), MaxFirst(true));
      break;
    case VK_PRIOR:
      // Ctrl+Page Up and Ctrl+Page Down go to the edges of the present view, searching inwards
      // from them, and leave TopLeft unchanged.
      Current.Y = ShownNearOr(false, TopRow(), 1, Current.Y);
      break;
    case VK_NEXT:
      Current.Y = ShownNearOr(false, LastFullVisible(false), -1, Current.Y);
      break;
    case VK_HOME:
      Current = {ShownNearOr(true, fixedCols_, 1, Current.X), ShownNearOr(false, fixedRows_, 1, Current.Y)};
      break;
    case VK_END:
      Current = {ShownNearOr(true, ColCount() - 1, -1, Current.X), ShownNearOr(false, RowCount() - 1, -1, Current.Y)};
      break;
    default:
      return false;
  }
  return true;
}

bool TCustomGrid::PlainNavigationTarget(Word Key, TShiftState Shift, TGridCoord& Current, TGridCoord& TopLeft) const {
  const bool rowSelect = options_.Contains(goRowSelect);
  const Integer pageHeight = std::max(VisibleRowCount(), 1);
  switch (Key) {
    case VK_UP:
      Current.Y = ShownStep(false, Current.Y, -1);
      break;
    case VK_DOWN:
      Current.Y = ShownStep(false, Current.Y, 1);
      break;
    case VK_LEFT:
      if (rowSelect)
        Current.Y = ShownStep(false, Current.Y, -1);
      else
        Current.X = ShownStep(true, Current.X, -1);
      break;
    case VK_RIGHT:
      if (rowSelect)
        Current.Y = ShownStep(false, Current.Y, 1);
      else
        Current.X = ShownStep(true, Current.X, 1);
      break;
    case VK_NEXT:
      // Cell and view move by the same page, so the cell keeps its place on screen. With 10
      // visible rows and none hidden, row 12 under top row 5 becomes row 22 under top row 15,
      // unless MaxFirst holds the view back earlier.
      Current.Y = ShownNearOr(false, Current.Y + pageHeight, 1, Current.Y);
      TopLeft.Y = std::min(ShownNearOr(false, TopLeft.Y + pageHeight, 1, TopLeft.Y), MaxFirst(false));
      break;
    case VK_PRIOR:
      Current.Y = ShownNearOr(false, Current.Y - pageHeight, -1, Current.Y);
      TopLeft.Y = ShownNearOr(false, TopLeft.Y - pageHeight, -1, TopLeft.Y);
      break;
    case VK_HOME:
      if (rowSelect)
        Current.Y = ShownNearOr(false, fixedRows_, 1, Current.Y);
      else
        Current.X = ShownNearOr(true, fixedCols_, 1, Current.X);
      break;
    case VK_END:
      if (rowSelect)
        Current.Y = ShownNearOr(false, RowCount() - 1, -1, Current.Y);
      else
        Current.X = ShownNearOr(true, ColCount() - 1, -1, Current.X);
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

// Steps one column at a time and wraps at the row's end. With 4 columns, 1 of them fixed, Tab in
// column 3 goes to column 1 of the next shown row; after the last row it starts again at the
// first.
TGridCoord TCustomGrid::TabTarget(bool Backward) const {
  const Integer firstRow = ShownNear(false, fixedRows_, 1);
  const Integer lastRow = ShownNear(false, RowCount() - 1, -1);
  // Without a shown scrollable row there is nowhere to wrap to.
  if (firstRow < 0) return current_;
  TGridCoord cell = current_;
  // Each column is visited at most once before the search is back at the
  // current column, one row on.
  for (Integer tries = 0; tries <= ColCount(); ++tries) {
    if (Backward) {
      if (--cell.X < fixedCols_) {
        cell.X = ColCount() - 1;
        const Integer prev = rows_.PrevShown(cell.Y);
        // PrevShown may return a fixed row, hence the test against fixedRows_; going forward, a
        // negative result is enough to tell the end.
        cell.Y = prev >= fixedRows_ ? prev : lastRow;
      }
    } else if (++cell.X >= ColCount()) {
      cell.X = fixedCols_;
      const Integer next = rows_.NextShown(cell.Y);
      cell.Y = next >= 0 ? next : firstRow;
    }
    // Reaching the current column ends the search even if it is no tab stop, so a grid without any
    // still moves one row on.
    if ((TabStops(cell.X) && cols_.Shown(cell.X)) || cell.X == current_.X) break;
  }
  return cell;
}

}  // namespace pantil
