// Grids: TCustomGrid, the grid with all the behaviour: counts, sizes and
// geometry, the current cell and the selection, the in-place editor, the
// keyboard and the mouse, painting and repaint requests.
#pragma once

#include <functional>
#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/grids_axis.h"
#include "platform/pantil/grids_inplace.h"
#include "platform/pantil/grids_types.h"

namespace pantil {

class TStringGrid;

// The grid. Rows and columns count from 0; the first FixedRows rows and
// FixedCols columns are fixed: they stay in view and cannot become current
// by navigation. A column width or row height of 0 or less hides the column
// or row (it takes no room, keyboard navigation passes over it) while the
// stored value keeps its sign.
//
// Geometry: fixed columns lie from x = 0, each taking its width plus
// GridLineWidth; then the columns from LeftCol on. Rows likewise from y = 0
// and TopRow. Cell (c, r) spans [x, x + width) by [y, y + height).
class TCustomGrid : public TCustomControl {
 public:
  // 5 columns and 5 rows with one fixed of each, 64 x 24 pixel cells,
  // 1-pixel lines, options goFixedVertLine, goFixedHorzLine, goVertLine,
  // goHorzLine and goRangeSelect, both scroll bars, 320 x 120 pixels, a
  // tab stop.
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  // At least 1 (a smaller value gives 1). Shrinking below the fixed count
  // lowers it to Count-1; growing adds cells of the default size; the
  // current cell, the selection and the top-left cell are brought within
  // the new counts (without SelectCell). SizeChanged follows every change.
  Integer ColCount() const { return cols_.Count(); }
  void SetColCount(Integer Value);
  Integer RowCount() const { return rows_.Count(); }
  void SetRowCount(Integer Value);
  // Raise EInvalidGridOperation "Grid index out of range" for a negative
  // value and "Fixed column count must be less than column count" (or row)
  // when not below the count. A change makes the first non-fixed cell
  // current and top-left (without SelectCell).
  Integer FixedCols() const { return fixedCols_; }
  void SetFixedCols(Integer Value);
  Integer FixedRows() const { return fixedRows_; }
  void SetFixedRows(Integer Value);

  // Setting a default size gives it to every column (row), replacing the
  // sizes set one by one.
  Integer DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(Integer Value);
  Integer DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(Integer Value);
  Integer GridLineWidth() const { return cols_.LineWidth(); }
  void SetGridLineWidth(Integer Value);
  // Reading outside the grid gives the default size; writing outside raises
  // EInvalidGridOperation "Grid index out of range". A change runs
  // ColWidthsChanged (RowHeightsChanged).
  Integer ColWidths(Integer Index) const;
  void SetColWidths(Integer Index, Integer Value);
  Integer RowHeights(Integer Index) const;
  void SetRowHeights(Integer Index, Integer Value);
  // Whether Tab stops in the column; true by default. Reading outside the
  // grid gives true; writing outside raises as for ColWidths.
  bool TabStops(Integer Index) const;
  void SetTabStops(Integer Index, bool Value);

  // goRowSelect takes goAlwaysShowEditor out, and moves the current cell to
  // its row's first non-fixed column (asking SelectCell). Outside editor
  // mode the editor opens with goAlwaysShowEditor and closes without it.
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions Value);

  // The current cell. Setting Col or Row moves it as FocusCell does:
  // SelectCell may refuse; a cell outside the grid raises
  // EInvalidGridOperation "Grid index out of range".
  Integer Col() const { return current_.X; }
  void SetCol(Integer Value);
  Integer Row() const { return current_.Y; }
  void SetRow(Integer Value);
  // The first non-fixed column and row in view; brought within the
  // non-fixed columns (rows). A change runs TopLeftChanged.
  Integer LeftCol() const { return topLeft_.X; }
  void SetLeftCol(Integer Value);
  Integer TopRow() const { return topLeft_.Y; }
  void SetTopRow(Integer Value);
  // The cells between the anchor and the current cell (whole rows with
  // goRowSelect). Setting it makes Value's top-left the anchor and its
  // bottom-right the current cell, without SelectCell; a corner outside the
  // grid raises EInvalidGridOperation "Grid index out of range".
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);
  // The non-fixed columns (rows) from LeftCol (TopRow) that fit wholly in
  // the client area; hidden ones in between count.
  Integer VisibleColCount() const;
  Integer VisibleRowCount() const;

  // Editor mode: the editor is wanted on the current cell. It shows when
  // CanEditShow: goEditing without goRowSelect, and goAlwaysShowEditor or
  // the grid is its form's ActiveControl. Switching it on shows the editor
  // with the caret at the end of the text; off closes the editor, handing
  // its text to SetEditText. The mode may be on while the editor does not
  // show (CanEditShow false, or its cell out of view): InplaceEditor()'s
  // Visible tells whether it shows.
  bool EditorMode() const { return editorMode_; }
  void SetEditorMode(bool Value);
  // The editor; null until it first opens.
  TInplaceEdit* InplaceEditor() const { return editor_; }

  // The rectangle of cell (ACol, ARow) in client coordinates; empty when
  // the cell is hidden, scrolled out of view, starts beyond the client area
  // or lies outside the grid.
  TRect CellRect(Integer ACol, Integer ARow) const;
  // The cell under client point (X, Y) (a cell's room includes the line
  // after it); -1 for a coordinate beyond the cells or negative.
  TGridCoord MouseCoord(Integer X, Integer Y) const;
  void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) const;

  // Moving and deleting columns and rows keep the widths (heights), tab
  // stops and cells with their column (row); the current cell, the anchor
  // and the editor's cell follow. Moving runs ColumnMoved (RowMoved) and
  // ColWidthsChanged (RowHeightsChanged); deleting runs neither. An index
  // outside the grid raises EInvalidGridOperation "Grid index out of range".
  virtual void MoveColumn(Integer FromIndex, Integer ToIndex);
  virtual void MoveRow(Integer FromIndex, Integer ToIndex);
  virtual void DeleteColumn(Integer ACol);
  virtual void DeleteRow(Integer ARow);

  // Called once the grid's properties are set, as after loading from a
  // form resource; nothing here.
  virtual void Loaded() {}

  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor Value);
  // With DefaultDrawing each cell is filled with its colour (the highlight
  // for a selected cell, FixedColor for a fixed one, Color else) in the
  // grid's font before DrawCell, and a string grid writes its text.
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool Value);
  // Stored only: the client area is the whole control.
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value) { scrollBars_ = Value; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value) { borderStyle_ = Value; }

  // The grid itself has the focus: false while the in-place editor shows
  // (the editor has it then).
  bool Focused() const override;

  // The cursor the grid shows at the last mouse position: crHSplit over a
  // column border in the fixed rows with goColSizing, crVSplit over a row
  // border in the fixed columns with goRowSizing (and during the drag that
  // sizes it), else Cursor().
  TCursor MouseCursor() const { return mouseCursor_; }

  // The repaint requests since the last ClearInvalidated, as cell ranges:
  // a cell, a row or column across the grid, the whole grid. A request for
  // the whole grid makes later ones redundant, so none is added after it.
  const std::vector<TGridRect>& Invalidated() const { return invalidated_; }
  void ClearInvalidated() { invalidated_.clear(); }

  void WndProc(TMessage& Message) override;

 protected:
  // Asked before the current cell moves to (ACol, ARow) by the keyboard,
  // the mouse, Col/Row or FocusCell; false keeps the current cell (and its
  // editor). True here.
  virtual bool SelectCell(Integer ACol, Integer ARow);
  // Paints one cell on Canvas() within ARect (which is empty or inverted,
  // Right before Left or Bottom above Top, for a hidden column or row).
  // Nothing here.
  virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState);
  // The editor's text for a cell, read once when the editor opens on it;
  // the editor's text handed back on each change and when it closes.
  // Empty and nothing here.
  virtual String GetEditText(Integer ACol, Integer ARow);
  virtual void SetEditText(Integer ACol, Integer ARow, const String& Value);
  // The editor's style for a cell; esSimple here.
  virtual TEditStyle GetEditStyle(Integer ACol, Integer ARow);
  // The editor to use, created the first time it opens; it must be owned
  // by the grid. A TInplaceEdit here.
  virtual TInplaceEdit* CreateEditor();
  // Whether the editor may show now (see EditorMode).
  virtual bool CanEditShow() const;
  // After a column (row) moved from FromIndex to ToIndex.
  virtual void ColumnMoved(Integer FromIndex, Integer ToIndex);
  virtual void RowMoved(Integer FromIndex, Integer ToIndex);
  // After widths (heights) changed; the editor follows its cell.
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  // After LeftCol or TopRow changed; the editor follows its cell.
  virtual void TopLeftChanged();
  // After ColCount or RowCount changed.
  virtual void SizeChanged(Integer OldColCount, Integer OldRowCount);

  // Keys: arrows, Home and End (Ctrl: first or last cell), Page Up and Page
  // Down (Ctrl: the top or bottom row in view), Ctrl+Up and Ctrl+Down
  // scroll, Ctrl+Left and Ctrl+Right page sideways, Tab and Shift+Tab with
  // goTabs (to the next cell whose column has TabStops, wrapping to the next
  // or previous row), F2 switches editor mode on. Hidden rows and columns
  // are passed over. Shift extends the selection with goRangeSelect. With
  // goRowSelect Left and Right move rows. OnKeyDown runs first and may
  // zero the key.
  void KeyDown(Word& Key, TShiftState Shift) override;
  // OnKeyPress, then Return switches editor mode on or off (unless
  // goAlwaysShowEditor). A typed character (Backspace or code 32 and above)
  // with goEditing opens the editor, whose text it replaces.
  void KeyPress(Char& Key) override;
  // Left press: on a column (row) border with sizing on, starts sizing; on
  // a non-fixed cell, with goEditing opens the editor on the current cell or
  // moves there; without, moves there (Shift: moves the anchor, the
  // selection's other corner, with goRangeSelect) and starts selecting by
  // dragging; on a header cell with goColMoving (a fixed-column cell with
  // goRowMoving) starts moving that column (row). The grid takes the focus
  // first when its form allows.
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // While selecting, the anchor follows the mouse (the pressed cell stays
  // current).
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  // Ends the drag where the button is released: the selection, the new size
  // (when above 1), the move to the column (row) under the mouse.
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The grid runs Click itself (cell moves), not on every release.
  void UserClick() override {}
  // Shows the editor when editor mode wants it.
  void DoEnter() override;
  // OnExit, then closes the editor (unless goAlwaysShowEditor).
  void DoExit() override;
  // DrawCell for every cell in view, fixed ones first in each row.
  void Paint() override;

  // Moves the current cell and its editor after SelectCell agreed, scrolls
  // it into view, and runs Click.
  void FocusCell(Integer ACol, Integer ARow, bool MoveAnchor);
  // Moves the current cell when SelectCell agrees: closes the editor
  // (unless goAlwaysShowEditor), moves the anchor too when MoveAnchor or
  // without goRangeSelect, and with Show scrolls the cell into view. Raises
  // EInvalidGridOperation "Grid index out of range" outside the grid.
  void MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show);
  // Extends the selection to NewAnchor with goRangeSelect; moves the current
  // cell there otherwise.
  void MoveAnchor(const TGridCoord& NewAnchor);
  // Sets LeftCol and TopRow, running TopLeftChanged when they changed.
  void MoveTopLeft(Integer ALeft, Integer ATop);
  // Scrolls so that the non-fixed cell Coord lies wholly in view, or at the
  // top-left when it does not fit.
  void ClampInView(const TGridCoord& Coord);

  // ShowEditor: editor mode on, and the editor opens when CanEditShow;
  // HideEditor: editor mode off, and the editor closes.
  void ShowEditor();
  void HideEditor();
  // Shows, moves or refills the editor for the current cell as editor mode
  // and CanEditShow want.
  void UpdateEdit();
  // Hands the editor's text to SetEditText for the cell it was filled from.
  void UpdateText();
  // Fills the editor again from its cell.
  void InvalidateEditor();

  // Repaint requests (see Invalidated).
  void InvalidateCell(Integer ACol, Integer ARow);
  void InvalidateCol(Integer ACol);
  void InvalidateRow(Integer ARow);
  void InvalidateGrid();
  void InvalidateRect(const TGridRect& ARect);

  // The grid is its form's ActiveControl (the editor having the focus
  // counts).
  bool IsActiveControl() const;
  // What the left button started.
  TGridState GridState() const { return gridState_; }
  // Ends a drag without its effect (as WM_CANCELMODE does).
  void CancelMode();
  // The client position of the last mouse message the grid received.
  TPoint HitTest() const { return hitTest_; }

 private:
  friend class TInplaceEdit;
  friend class TInplaceEditList;
  friend class TStringGrid;

  const TGridAxis& AxisOf(bool Columns) const { return Columns ? cols_ : rows_; }
  TGridAxis& AxisOf(bool Columns) { return Columns ? cols_ : rows_; }
  Integer FixedOf(bool Columns) const { return Columns ? fixedCols_ : fixedRows_; }
  Integer FirstOf(bool Columns) const { return Columns ? topLeft_.X : topLeft_.Y; }
  Integer ClientExtent(bool Columns) const { return Columns ? ClientWidth() : ClientHeight(); }
  // Where item Index starts in client coordinates along the axis; only
  // meaningful for fixed items and items from the first in view.
  rtl::Int64 ClientStart(bool Columns, Integer Index) const;
  // The last non-fixed item wholly in view (FirstOf - 1 when none).
  Integer LastFullVisible(bool Columns) const;
  // The item under client coordinate Pos; -1 when none.
  Integer ItemAt(bool Columns, Integer Pos) const;
  // The smallest first item in view that still shows item Last wholly.
  Integer FirstToShow(bool Columns, Integer Last) const;
  // The first item in view when scrolling as far as the axis allows.
  Integer MaxFirst(bool Columns) const;
  // Item Index if shown, else the nearest shown one in direction Step (then
  // the other way), within the non-fixed items; -1 when none is shown.
  Integer ShownNear(bool Columns, Integer Index, Integer Step) const;
  void ChangeSize(Integer NewColCount, Integer NewRowCount);
  // The shared part of moving and deleting a column (row): the sizes and
  // tab stops, the cells that follow. MoveItem: false when nothing moved.
  bool MoveItem(bool Columns, Integer From, Integer To);
  void DeleteItem(bool Columns, Integer Index);
  // Brings the current cell, the anchor and the top-left cell within the
  // grid after its counts or fixed counts changed.
  void ClampCells();
  void InitializeCurrent();
  void CheckIndex(bool Columns, Integer Index) const;
  void SelectionMoved(const TGridRect& OldSel);
  // The sizing state a press at (X, Y) starts; sets sizingIndex_/sizingOfs_.
  TGridState SizingStateAt(Integer X, Integer Y);
  // Whether Pos lies on the border after a shown column (row) in view; sets
  // sizingIndex_/sizingOfs_ to it.
  bool BorderAt(bool Columns, Integer Pos);
  // The column (row) a move dropped at Pos goes to.
  Integer MoveTarget(bool Columns, Integer Pos) const;
  // Visit(index, start) for the fixed items, then those from the first in
  // view, while they start within the client area.
  void ForEachInView(bool Columns, const std::function<void(Integer Index, Integer Pos)>& Visit) const;
  void TrackMouse(Integer X, Integer Y);
  void UpdateCursor(Integer X, Integer Y);
  // Fills the editor from the current cell (GetEditText, once) and selects
  // its whole text.
  void FillEditor();
  // Hides the editor, handing its text to SetEditText.
  void HideEdit();
  void EditorChanged();
  TGridDrawState DrawStateOf(Integer ACol, Integer ARow, const TGridRect& Sel, bool Active) const;
  void DefaultDraw(const TRect& Rect, TGridDrawState State);
  // Computes the target of a navigation key; false when the key is not one.
  bool NavigationTarget(Word Key, TShiftState Shift, TGridCoord& Current, TGridCoord& TopLeft);
  // The keys with Ctrl held: they scroll, or jump to the page's or the
  // grid's ends.
  bool CtrlNavigationTarget(Word Key, TGridCoord& Current, TGridCoord& TopLeft) const;
  // The keys without Ctrl: a step, a page, the row's or column's ends, Tab.
  bool PlainNavigationTarget(Word Key, TShiftState Shift, TGridCoord& Current, TGridCoord& TopLeft) const;
  // The neighbouring shown column or row in Direction; Index itself at the
  // edge.
  Integer ShownStep(bool Columns, Integer Index, Integer Direction) const;
  // ShownNear, or Fallback when nothing is shown.
  Integer ShownNearOr(bool Columns, Integer Index, Integer Direction, Integer Fallback) const;
  TGridCoord TabTarget(bool Backward) const;

  TGridAxis cols_;
  TGridAxis rows_;
  std::vector<bool> tabStops_;
  Integer fixedCols_ = 1;
  Integer fixedRows_ = 1;
  Integer defaultColWidth_ = 64;
  Integer defaultRowHeight_ = 24;
  TGridOptions options_;
  TGridCoord current_;
  TGridCoord anchor_;
  TGridCoord topLeft_;
  bool editorMode_ = false;
  TInplaceEdit* editor_ = nullptr;
  // The cell the editor was filled from; -1 while it is closed.
  Integer inplaceCol_ = -1;
  Integer inplaceRow_ = -1;
  // The editor is being filled: its text changes are not the user's.
  bool filling_ = false;
  TGridState gridState_ = gsNormal;
  // The column (row) being sized and the distance from the mouse to its
  // border when the drag began.
  Integer sizingIndex_ = 0;
  Integer sizingOfs_ = 0;
  // The column (row) being moved.
  Integer moveIndex_ = 0;
  TPoint hitTest_;
  TCursor mouseCursor_ = crDefault;
  TColor fixedColor_;
  bool defaultDrawing_ = true;
  TScrollStyle scrollBars_ = ssBoth;
  TFormBorderStyle borderStyle_ = bsSingle;
  std::vector<TGridRect> invalidated_;
};

}  // namespace pantil
