// Messages and the mouse: keyboard messages handed to the open editor,
// selecting by dragging, sizing columns and rows at their borders, moving
// them by their fixed cells.
#include <algorithm>

#include "platform/pantil/grids_customgrid.h"
#include "platform/rtl/scopeguard.h"

namespace pantil {

namespace {

// Routes the grid's messages and runs its mouse gestures. WndProc notes the mouse position,
// refreshes the cursor and gives keyboard messages to a visible editor. A left press sets
// gridState_ to the gesture it starts, MouseMove follows the mouse while selecting, and MouseUp
// carries the gesture out and goes back to gsNormal through CancelMode. What the press found
// travels to the release in sizingIndex_, sizingOfs_ and moveIndex_.
bool IsMouseMessage(UINT Msg) {
  // The range ends at the middle button's double click. Wheel messages lie beyond it, and their
  // LParam holds screen coordinates, not client ones.
  return Msg >= WM_MOUSEMOVE && Msg <= WM_MBUTTONDBLCLK;
}

// Takes in key up, WM_CHAR and the system keys sent with Alt, so an open editor gets typed
// characters as well as key presses.
bool IsKeyMessage(UINT Msg) {
  return Msg >= WM_KEYDOWN && Msg <= WM_SYSCHAR;
}

}  // namespace

void TCustomGrid::WndProc(TMessage& Message) {
  if (IsMouseMessage(Message.Msg)) {
    // The halves of LParam are signed: a mouse left of or above the client area has negative
    // coordinates.
    hitTest_ = Point(LParamLoSigned(Message.LParam), LParamHiSigned(Message.LParam));
    UpdateCursor(hitTest_.X, hitTest_.Y);
  } else if (IsKeyMessage(Message.Msg) && editor_ && editor_->Visible()) {
    editor_->WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_CHAR: {
      const auto ch = static_cast<Char>(Message.WParam);
      // Backspace is named because its code lies below the space; other control characters, such
      // as Return and Escape, go on to the inherited handling.
      if (options_.Contains(goEditing) && (ch == VK_BACK || ch >= u' ')) {
        // The character opens the editor and is typed into it.
        ShowEditor();
        // If ShowEditor did not bring the editor up, the character is dropped.
        if (editor_ && editor_->Visible()) editor_->WndProc(Message);
        return;
      }
      break;
    }
    case WM_COMMAND:
      if (((Message.WParam >> 16) & 0xFFFF) == static_cast<WPARAM>(EN_CHANGE) && editor_) {
        EditorChanged();
        return;
      }
      break;
    case WM_CANCELMODE:
      CancelMode();
      return;
    default:
      break;
  }
  TCustomControl::WndProc(Message);
}

void TCustomGrid::CancelMode() {
  // The state is reset before the cursor is chosen, since UpdateCursor looks for a border only in
  // gsNormal.
  gridState_ = gsNormal;
  UpdateCursor(hitTest_.X, hitTest_.Y);
}

// Columns are sized from the fixed rows and rows from the fixed columns. With both options on and
// a fixed area 64 wide and 24 high, (100, 10) may be on a column border and (30, 100) on a row
// border, while (100, 30) is in the cells and gives gsNormal.
TGridState TCustomGrid::SizingStateAt(Integer X, Integer Y) {
  const Integer fixedWidth = static_cast<Integer>(cols_.Start(fixedCols_));
  const Integer fixedHeight = static_cast<Integer>(rows_.Start(fixedRows_));
  if (X > fixedWidth && options_.Contains(goColSizing)) {
    if (Y >= fixedHeight) return gsNormal;
    return BorderAt(true, X) ? gsColSizing : gsNormal;
  }
  if (Y > fixedHeight && options_.Contains(goRowSizing)) {
    if (X >= fixedWidth) return gsNormal;
    return BorderAt(false, Y) ? gsRowSizing : gsNormal;
  }
  return gsNormal;
}

// Finds the border at Pos and, when there is one, stores its item in sizingIndex_ and the distance
// from Pos to the line in sizingOfs_ for MouseUp.
bool TCustomGrid::BorderAt(bool Columns, Integer Pos) {
  const TGridAxis& axis = AxisOf(Columns);
  const Integer line = axis.LineWidth();
  // The border can be grabbed a few pixels either side of its line.
  const Integer range = std::max(line, 7);
  const Integer back = (range - line) / 2;
  const Integer first = FirstOf(Columns);
  const Integer under = ItemAt(Columns, Pos);
  // Past the last item ItemAt is negative; starting from the count then finds the last shown item,
  // whose border may be just before Pos.
  const Integer before = axis.PrevShown(under >= 0 ? under : axis.Count());
  // The item before is tried first and wins where the ranges of two narrow neighbours overlap.
  for (Integer item : {before, under}) {
    if (item < first || !axis.Shown(item)) continue;
    const Integer lineStart = static_cast<Integer>(ClientStart(Columns, item)) + axis.Size(item);
    if (Pos >= lineStart - back && Pos < lineStart - back + range) {
      sizingIndex_ = item;
      sizingOfs_ = lineStart - Pos;
      return true;
    }
  }
  return false;
}

void TCustomGrid::UpdateCursor(Integer X, Integer Y) {
  TGridState state = gridState_;
  // The border is not looked up during a gesture: BorderAt would overwrite sizingIndex_ and
  // sizingOfs_ as the mouse crossed other borders.
  if (state == gsNormal) state = SizingStateAt(X, Y);
  mouseCursor_ = state == gsColSizing ? crHSplit : state == gsRowSizing ? crVSplit : Cursor();
}

// Turns a release position into a valid index to move to. On or before the fixed items it is the
// first scrollable item, past the end it is the last one.
Integer TCustomGrid::MoveTarget(bool Columns, Integer Pos) const {
  const Integer item = ItemAt(Columns, Pos);
  const Integer fixed = FixedOf(Columns);
  if (item >= fixed) return item;
  if (item >= 0 || Pos < AxisOf(Columns).Start(fixed)) return fixed;
  return AxisOf(Columns).Count() - 1;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!ComponentState().Contains(rtl::csDesigning) && GetParentForm(this) && CanFocus()) {
    SetFocus();
    // If the focus does not stay here, the press ends before it selects anything, and the
    // inherited MouseDown does not run either.
    if (!IsActiveControl()) return;
  }
  // A double click ran DblClick before this press arrived; it moves nothing.
  if (Button == mbLeft && !Shift.Contains(ssDouble)) {
    gridState_ = SizingStateAt(X, Y);
    if (gridState_ == gsNormal) {
      const TGridCoord hit = MouseCoord(X, Y);
      if (hit.X >= fixedCols_ && hit.Y >= fixedRows_) {
        // With goEditing gridState_ stays gsNormal, so a press on a cell opens the editor or moves
        // there but starts no drag selection.
        if (options_.Contains(goEditing)) {
          if (hit == current_) {
            ShowEditor();
          } else {
            MoveCurrent(hit.X, hit.Y, true, true);
            UpdateEdit();
          }
          Click();
        } else {
          if (Shift.Contains(ssShift))
            MoveAnchor(hit);
          else
            MoveCurrent(hit.X, hit.Y, true, true);
          gridState_ = gsSelecting;
        }
      } else if (options_.Contains(goRowMoving) && hit.X >= 0 && hit.X < fixedCols_ && hit.Y >= fixedRows_) {
        moveIndex_ = hit.Y;
        gridState_ = gsRowMoving;
      } else if (options_.Contains(goColMoving) && hit.Y >= 0 && hit.Y < fixedRows_ && hit.X >= fixedCols_) {
        moveIndex_ = hit.X;
        gridState_ = gsColMoving;
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::TrackMouse(Integer X, Integer Y) {
  // The pressed cell stays current; the other corner follows the mouse.
  const TGridCoord hit = MouseCoord(X, Y);
  // Over the fixed cells or outside the grid the selection keeps its last corner.
  if (hit.X >= fixedCols_ && hit.Y >= fixedRows_ && hit != anchor_) MoveAnchor(hit);
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // Sizes and moves take effect where the button is released.
  if (gridState_ == gsSelecting) TrackMouse(X, Y);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Runs after the inherited MouseUp and also when a handler throws, so no gesture outlives its
  // release.
  rtl::TScopeExit cleanUp([&] { CancelMode(); });
  switch (gridState_) {
    case gsSelecting:
      TrackMouse(X, Y);
      UpdateEdit();
      Click();
      break;
    case gsColSizing:
    case gsRowSizing: {
      const bool columns = gridState_ == gsColSizing;
      // sizingOfs_ makes up for a press beside the line. A column starting at 40 with its line at
      // 100, grabbed at 98, has an offset of 2; released at 130 it becomes 130 + 2 - 40 = 92 wide.
      const Integer size = (columns ? X : Y) + sizingOfs_ - static_cast<Integer>(ClientStart(columns, sizingIndex_));
      // A border dragged onto its cell's start leaves the size alone.
      if (size > 1) {
        if (columns)
          SetColWidths(sizingIndex_, size);
        else
          SetRowHeights(sizingIndex_, size);
      }
      break;
    }
    case gsColMoving:
      MoveColumn(moveIndex_, MoveTarget(true, X));
      break;
    case gsRowMoving:
      MoveRow(moveIndex_, MoveTarget(false, Y));
      break;
    default:
      UpdateEdit();
      break;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

}  // namespace pantil
