// The grid's construction and simple properties, and the owner's events of
// the draw grid.
#include "platform/pantil/grids_drawgrid.h"

namespace pantil {

TCustomGrid::TCustomGrid(TComponent* AOwner)
    : TCustomControl(AOwner),
      options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect},
      fixedColor_(clBtnFace) {
  cols_.SetCount(5, defaultColWidth_);
  rows_.SetCount(5, defaultRowHeight_);
  // One flag per column, so the length must match the column count set above.
  tabStops_.assign(5, true);
  InitializeCurrent();
  SetTabStop(true);
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() {
  // The editor goes first, while the grid it reports to is still whole.
  delete editor_;
}

void TCustomGrid::SetOptions(TGridOptions Value) {
  // Done before the comparison, so that asking for both options again counts as no change when
  // only goRowSelect is stored.
  if (Value.Contains(goRowSelect)) Value.Exclude(goAlwaysShowEditor);
  if (Value == options_) return;
  options_ = Value;
  // In editor mode the editor is left alone here, whatever goAlwaysShowEditor says.
  if (!editorMode_) {
    if (options_.Contains(goAlwaysShowEditor))
      ShowEditor();
    else
      HideEditor();
  }
  // Passes the current cell itself: the anchor comes along, and the view is not scrolled.
  if (options_.Contains(goRowSelect)) MoveCurrent(Col(), Row(), true, false);
  InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  // Requests a repaint even for an unchanged colour, unlike SetOptions.
  fixedColor_ = Value;
  InvalidateGrid();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  defaultDrawing_ = Value;
  InvalidateGrid();
}

// Agrees to each move; a derived grid overrides it to refuse.
bool TCustomGrid::SelectCell(Integer, Integer) {
  return true;
}

void TCustomGrid::DrawCell(Integer, Integer, const TRect&, TGridDrawState) {}

String TCustomGrid::GetEditText(Integer, Integer) {
  return String();
}

void TCustomGrid::SetEditText(Integer, Integer, const String&) {}

TEditStyle TCustomGrid::GetEditStyle(Integer, Integer) {
  return esSimple;
}

void TCustomGrid::ColumnMoved(Integer, Integer) {}

void TCustomGrid::RowMoved(Integer, Integer) {}

void TCustomGrid::SizeChanged(Integer, Integer) {}

TCustomDrawGrid::TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

TCustomDrawGrid::~TCustomDrawGrid() = default;

bool TCustomDrawGrid::SelectCell(Integer ACol, Integer ARow) {
  // Starts as true, so the move is allowed without a handler or when the handler leaves the flag
  // alone.
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
  return canSelect;
}

void TCustomDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

String TCustomDrawGrid::GetEditText(Integer ACol, Integer ARow) {
  // Stays empty without a handler, so the editor then opens with no text.
  String value;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TCustomDrawGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

void TCustomDrawGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  // The base class runs first here and in the two methods below, so the owner's handler comes
  // after the grid's own reaction.
  TCustomGrid::ColumnMoved(FromIndex, ToIndex);
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  TCustomGrid::RowMoved(FromIndex, ToIndex);
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::TopLeftChanged() {
  // The base step lets the editor follow its cell before the owner hears of the scroll.
  TCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

TDrawGrid::TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}

}  // namespace pantil
