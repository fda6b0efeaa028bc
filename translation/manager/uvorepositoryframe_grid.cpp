// The repository grid: columns, cell texts read from and written to the
// repository, the empty state, painting and the keys that delete texts.
#include "translation/manager/uvorepositoryframe_grid.h"

#include <algorithm>
#include <vector>

#include "platform/pantil/dialogs.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvorepositoryframe_texts.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonewrepositoryengine.h"

namespace uvobase {

using namespace pantil;

// Presents the repository's languages as columns and its records as rows, and carries edits and
// deletions back to it. Init builds the column definitions and then sets the empty state, which
// decides on row count, options and focus. FSortCol and FSortDir are the state shared by nearly
// everything else: they pick the index and turn a row into a record position, on which reading,
// writing and deleting rely. The mouse methods form a sequence: a press starts a selection and
// notes the column, moves extend it, and the release ends it and reports clicks.
String TUVORpsColDef::GetCaption() const {
  return LCIDToLangName(LocaleID());
}

pantil::TFont* TUVORpsColDef::GetFont() const {
  return UVOGridFonts->GetFont(LocaleID());
}

// The unchecked cast relies on Add and SetColDef, which put only TUVORpsColDef objects into the
// list.
TUVORpsColDef* TUVORpsColDefs::GetColDef(Integer Index) const {
  return static_cast<TUVORpsColDef*>(List().Items(Index));
}

void TUVORpsColDefs::SetColDef(Integer Index, std::unique_ptr<TBaseColDef> ColDef) {
  // The result is not used: the access lets a bad index fail before anything is changed.
  List().Items(Index);
  auto* def = dynamic_cast<TUVORpsColDef*>(ColDef.get());
  // Also raised for a null definition. Ownership has not been given up yet, so the rejected object
  // is freed with the parameter.
  if (def == nullptr) throw EInvalidCast(u"Invalid class typecast");
  def->FColDefs = this;
  GetList().Put(Index, ColDef.release());
}

// The list takes the definition over; the returned pointer is only borrowed. Init fills in the
// language tag and the locale afterwards.
TUVORpsColDef* TUVORpsColDefs::Add(Integer Ordinal, TSortDirection Direction) {
  auto def = std::make_unique<TUVORpsColDef>(GetGrid(), this);
  def->SetEnumOrd(Ordinal);
  def->SetSortDirection(Direction);
  // Taken before release, which leaves def empty.
  TUVORpsColDef* added = def.get();
  GetList().Add(def.release());
  return added;
}

void TUVORpsInplaceEdit::UpdateContents() {
  TUVOCustomInplaceEdit::UpdateContents();
  auto* grid = dynamic_cast<TUVORepositoryGrid*>(Grid());
  if (grid == nullptr) return;
  // Opening the editor reduces a larger selection to the current cell, since the editor works on
  // that cell alone.
  if (grid->MultiSelect()) grid->SetSelection(TGridRect{grid->Col(), grid->Row(), grid->Col(), grid->Row()});
  if (const TUVORpsColDef* def = grid->RpsColDef(grid->Col())) Font()->Assign(*def->Font());
}

TUVORepositoryGrid::TUVORepositoryGrid(TComponent* AOwner) : TUVOGrid(AOwner, nullptr) {
  // RpsColDefs casts the column list without a check, so this type of list has to be installed
  // here.
  SetColDefs(std::make_unique<TUVORpsColDefs>(this));
  // Cells are chosen freely: the translation grid's editor timer has no
  // work here, and the frame takes the event.
  OnSelectCell = nullptr;
}

TUVORepositoryGrid::~TUVORepositoryGrid() = default;

// Any index may be passed, including -1 for no sort column; outside the definitions the result is
// null.
TUVORpsColDef* TUVORepositoryGrid::RpsColDef(Integer ACol) const {
  return ACol >= 0 && ACol < RpsColDefs().Count() ? RpsColDefs().Items(ACol) : nullptr;
}

Integer TUVORepositoryGrid::LangCount() const {
  return FRepository ? FRepository->GetLangCount() : 0;
}

void TUVORepositoryGrid::Init() {
  // The editor is closed first, while the old columns and rows still exist.
  SetEditorMode(false);
  // The update bracket is used only below a visible parent, and the guard closes it under the same
  // condition.
  const bool bracket = Parent() != nullptr && Parent()->Visible();
  if (bracket) BeginUpdate();
  const rtl::TScopeExit closed([&] {
    if (bracket) EndUpdate();
  });
  SetRowCount(0);
  SetColCount(0);
  RpsColDefs().Clear();
  if (FRepository) {
    const Integer n = FRepository->GetLangCount();
    if (n == 0) {
      // Without languages one placeholder column stays, so that the header can show the text for
      // an empty repository.
      RpsColDefs().Add(0, sdNone);
      // Here -1 is accepted, as it is below the language count of 0. SortIndex then finds no
      // column and returns null.
      SetSortCol(-1);
      SetEmpty(true);
      SetDefaultColWidth(Width());
    } else {
      const ComPtr<IUVORepositoryLangList> langs = FRepository->GetLangList();
      for (Integer i = 0; i < n; ++i) {
        TUVORpsColDef* def = RpsColDefs().Add(i, i == 0 ? sdUp : sdNone);
        def->FLangTag = langs->GetLang(i);
        def->SetLocaleID(LangTagToLCID(def->FLangTag));
      }
      SetSortCol(0);
      FSortDir = sdUp;
      SetEmpty(FRepository->GetRecCount() < 1);
      // The columns share the width left after the scroll bar and the lines between them: a width
      // of 1000, a scroll bar of 17, lines of 1 and three languages give (1000 - 17 - 2) / 3 =
      // 327.
      SetDefaultColWidth((Width() - GetSystemMetrics(SM_CXVSCROLL) - GridLineWidth() * (n - 1)) / n);
    }
  }
  // Runs after the columns are defined, because the tool bar's handler makes one button for each
  // of them.
  DoInitToolBar();
  AdjustRowHeight();
}

void TUVORepositoryGrid::New() {
  if (FRepository) FRepository->New();
}

void TUVORepositoryGrid::Open() {
  if (FRepository) UVORepositoryOpen();
}

void TUVORepositoryGrid::SetFileName(const String& Name) {
  if (FRepository) UVORepositorySetFileName(Name);
}

String TUVORepositoryGrid::GetFileName() const {
  return FRepository ? UVORepositoryGetFileName() : String();
}

// Passing false requires a repository, whose record count is read without a check. Besides the
// flag, this sets options, scroll bars, size and focus, then tells the listener.
void TUVORepositoryGrid::SetEmpty(bool Value) {
  FEmpty = Value;
  const Integer langs = std::max(LangCount(), 1);
  TCustomForm* form = GetParentForm(this);
  if (FEmpty) {
    SetOptions(Options() - TGridOptions{goVertLine, goHorzLine, goEditing});
    SetScrollBars(ssNone);
    // A grid needs more rows than fixed rows, so the empty one keeps a second row and hides it
    // with height 0.
    SetRowCount(2);
    SetRowHeights(1, 0);
    SetColCount(langs);
    // CanFocus is now false, so the grid must not remain the form's active control.
    if (form != nullptr && form->ActiveControl() == this) form->SetActiveControl(nullptr);
  } else {
    SetOptions(Options() + TGridOptions{goVertLine, goHorzLine, goColMoving, goEditing});
    SetScrollBars(ssBoth);
    // One more than the records, for the header.
    SetRowCount(FRepository->GetRecCount() + 1);
    SetColCount(langs);
    // Undoes the height of 0 that the empty state gave the first data row.
    SetRowHeights(1, DefaultRowHeight());
    if (form != nullptr && CanFocus()) form->SetActiveControl(this);
  }
  if (OnEmpty) OnEmpty(this, FEmpty);
  // Set after the row count, since the fixed rows must stay below it.
  SetFixedRows(1);
  SetFixedCols(0);
}

void TUVORepositoryGrid::SetSortCol(Integer Index) {
  if (FRepository && Index < FRepository->GetLangCount()) FSortCol = Index;
}

bool TUVORepositoryGrid::HideColumn(Integer ACol) {
  if (ACol >= ColCount() || !ShowCol(ACol)) return false;
  // The current cell may not lie in a hidden column, so it moves first: to the next shown column,
  // or else to the previous one. If there is none, or the move is refused, nothing is hidden.
  if (ACol == Col()) {
    Integer target = NextVisibleCol(ACol);
    if (target == -1) target = PrevVisibleCol(ACol);
    if (target == -1 || !CellSelect(target, Row())) return false;
  }
  return TUVOGrid::HideColumn(ACol);
}

bool TUVORepositoryGrid::GetMultiSelect() const {
  const TGridRect sel = Selection();
  return sel.Top != sel.Bottom || sel.Left != sel.Right;
}

void TUVORepositoryGrid::BeginUpdate() {
  // The translation grid's bracket closes the editor by switching editing
  // off until its editor timer switches it on again. This grid has no such
  // timer: editing, which only the empty state governs here, must survive
  // the bracket (a re-sort by a header click) or no cell could be edited.
  const bool editing = Options().Contains(goEditing);
  TUVOGrid::BeginUpdate();
  if (editing) SetOptions(Options() + TGridOptions{goEditing});
}

void TUVORepositoryGrid::EndUpdate() {
  TUVOGrid::EndUpdate(true);
}

// With eleven rows and one header row, row 1 is position 0 ascending and 9 descending; row 10 is 9
// and 0. The header and rows past the end give -1.
Integer TUVORepositoryGrid::RowToPos(Integer ARow) const {
  if (ARow < FixedRows() || ARow >= RowCount()) return -1;
  return FSortDir == sdUp ? ARow - FixedRows() : RowCount() - 1 - ARow;
}

// The inverse of RowToPos, but without a range check: the caller must pass a valid position.
Integer TUVORepositoryGrid::PosToRow(Integer Pos) const {
  return FSortDir == sdUp ? Pos + FixedRows() : RowCount() - 1 - Pos;
}

ComPtr<IUVORepositoryIndex> TUVORepositoryGrid::SortIndex() const {
  const TUVORpsColDef* def = RpsColDef(FSortCol);
  // The index is chosen by the language's ordinal, not by the column number, so moving a column
  // does not change which index is used.
  return def != nullptr && FRepository ? FRepository->GetIndex(def->EnumOrd()) : nullptr;
}

ComPtr<IUVORepositoryRecord> TUVORepositoryGrid::RecordAt(Integer ARow) const {
  const Integer pos = RowToPos(ARow);
  const ComPtr<IUVORepositoryIndex> index = pos < 0 ? nullptr : SortIndex();
  return index ? index->GetR(pos) : nullptr;
}

String TUVORepositoryGrid::GetContext(Integer ARow) const {
  const ComPtr<IUVORepositoryRecord> rec = RecordAt(ARow);
  return rec ? rec->GetContext() : String();
}

String TUVORepositoryGrid::GetEditText(Integer ACol, Integer ARow) {
  // An empty grid shows its message in the header and nothing below.
  if (FEmpty) return ARow == 0 ? sRpsEmpty : String();
  if (ACol >= LangCount()) return String();
  const TUVORpsColDef* def = RpsColDef(ACol);
  if (def == nullptr) return String();
  if (ARow == 0) return def->Caption();
  const ComPtr<IUVORepositoryRecord> rec = RecordAt(ARow);
  return rec ? rec->Get(def->FLangTag) : String();
}

// The passed text is ignored; what is stored comes from the editor. FDataChanging drops calls that
// arrive while Put is still running, for example through the grid's reaction to the change.
void TUVORepositoryGrid::SetEditText(Integer ACol, Integer ARow, const String&) {
  if (FDataChanging) return;
  FDataChanging = true;
  // Resets the flag on the early return too.
  const rtl::TScopeExit done([this] { FDataChanging = false; });
  if (FEmpty || ACol >= LangCount() || ARow < FixedRows()) return;
  const ComPtr<IUVORepositoryRecord> rec = RecordAt(ARow);
  const TUVORpsColDef* def = RpsColDef(ACol);
  if (rec && def != nullptr && InplaceEditor() != nullptr) rec->Put(def->FLangTag, InplaceEditor()->Text());
}

TInplaceEdit* TUVORepositoryGrid::CreateEditor() {
  return new TUVORpsInplaceEdit(this);
}

void TUVORepositoryGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (!ComponentState().Contains(csDesigning) && !AState.Contains(gdFixed)) {
    TCanvas& canvas = *Canvas();
    // The font goes first, because setting it would replace the highlight colour given to a
    // selected cell below.
    if (const TUVORpsColDef* def = RpsColDef(ACol)) canvas.SetFont(*def->Font());
    if (AState.Contains(gdSelected)) {
      canvas.Brush().SetColor(clHighlight);
      canvas.Font().SetColor(clHighlightText);
    }
  }
  TUVOGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TUVORepositoryGrid::AdjustRowHeight() {
  TUVOGrid::AdjustRowHeight();
  // The inherited method may have given the hidden row of an empty grid a height again.
  if (FEmpty && RowCount() > 1) SetRowHeights(1, 0);
}

void TUVORepositoryGrid::DoInitToolBar() {
  if (OnInitToolBar) OnInitToolBar(this);
}

void TUVORepositoryGrid::SelectionChanged() {
  if (OnSelChanged) OnSelChanged(this);
}

void TUVORepositoryGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  // FSortCol has to follow its language. With sort column 1, moving column 0 to 2 makes it 0, and
  // moving column 3 to 1 makes it 2.
  if (FromIndex == FSortCol)
    FSortCol = ToIndex;
  else if (FromIndex < FSortCol && FSortCol <= ToIndex)
    --FSortCol;
  else if (ToIndex <= FSortCol && FSortCol < FromIndex)
    ++FSortCol;
  TUVOGrid::ColumnMoved(FromIndex, ToIndex);
  // The buttons follow the column order, so they are built anew.
  DoInitToolBar();
}

void TUVORepositoryGrid::SizeChanged(Integer OldColCount, Integer OldRowCount) {
  // When the sort column falls outside the remaining columns, sorting returns to the first one,
  // ascending.
  if (ColCount() < OldColCount && FSortCol >= ColCount()) {
    FSortCol = 0;
    FSortDir = sdUp;
  }
  TUVOGrid::SizeChanged(OldColCount, OldRowCount);
}

bool TUVORepositoryGrid::CanFocus() const {
  return !FEmpty && TUVOGrid::CanFocus();
}

void TUVORepositoryGrid::WndProc(TMessage& Message) {
  if (Message.Msg == WM_COMMAND) return;
  if (Message.Msg == WM_IME_STARTCOMPOSITION) ShowEditor();
  TUVOGrid::WndProc(Message);
}

void TUVORepositoryGrid::KeyDown(Word& Key, TShiftState Shift) {
  const bool noModifier = (Shift * TShiftState{ssShift, ssAlt, ssCtrl}).Empty();
  // Delete with a modifier, or in an empty grid, goes on to the inherited handling.
  if (Key == VK_DELETE && noModifier && !FEmpty) {
    // Cleared before the question, so the key counts as used whatever the answer is.
    Key = 0;
    if (MessageDlg(sRpsDeleteCells, mtConfirmation, mbOKCancel, 0) == mrOk) DeleteSelection();
    return;
  }
  // Escape undoes and is then still passed on.
  if (Key == VK_ESCAPE && noModifier) DoUndo();
  TUVOGrid::KeyDown(Key, Shift);
  SelectionChanged();
}

void TUVORepositoryGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TGridCoord cell = MouseCoord(X, Y);
  // MouseUp compares this column with the one released on, to tell a header click from a header
  // drag.
  FMouseDownCol = cell.X;
  FMouseDownRow = cell.Y;
  if (Button == mbLeft && cell.Y >= FixedRows()) FSelecting = true;
  TUVOGrid::MouseDown(Button, Shift, X, Y);
  SelectionChanged();
}

TGridCoord TUVORepositoryGrid::DragCell(Integer X, Integer Y) const {
  // Where the scrolled part starts: below and right of the fixed cells.
  Integer left = 0;
  // Hidden columns take no room and are left out of the sum.
  for (Integer col = 0; col < FixedCols(); ++col)
    if (ShowCol(col)) left += ColWidths(col) + GridLineWidth();
  Integer top = 0;
  for (Integer row = 0; row < FixedRows(); ++row)
    if (ShowRow(row)) top += RowHeights(row) + GridLineWidth();
  // Beyond the right or bottom edge: the column (row) after the last one
  // wholly in view, which is the one the edge cuts through.
  Integer col = -1;
  if (X < left) {
    // Left of the data this steps one column back, or stays on the first one in view when no shown
    // column precedes it.
    col = PrevVisibleCol(LeftCol());
    if (col < 0) col = LeftCol();
  } else {
    // The column is looked up at the height of the first scrolled row, so it is found even when
    // the mouse is above or below the grid.
    col = X < ClientWidth() ? MouseCoord(X, top).X : -1;
    // With LeftCol 2 and three columns wholly in view, the last of them is 4 and the search gives
    // the next shown one, 5. At the end of the table the last shown column is taken instead.
    if (col < 0) col = NextVisibleCol(LeftCol() + VisibleColCount() - 1);
    if (col < 0) col = PrevVisibleCol(ColCount());
  }
  Integer row = -1;
  if (Y < top) {
    row = PrevVisibleRow(TopRow());
    if (row < 0) row = TopRow();
  } else {
    row = Y < ClientHeight() ? MouseCoord(left, Y).Y : -1;
    if (row < 0) row = NextVisibleRow(TopRow() + VisibleRowCount() - 1);
    if (row < 0) row = PrevVisibleRow(RowCount());
  }
  // A fixed or hidden cell cannot be reached by dragging, so it is reported as none.
  if (col < FixedCols() || row < FixedRows() || !ShowCol(col) || !ShowRow(row)) return TGridCoord{-1, -1};
  return TGridCoord{col, row};
}

void TUVORepositoryGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (!FSelecting) {
    TUVOGrid::MouseMove(Shift, X, Y);
    return;
  }
  const TGridCoord cell = DragCell(X, Y);
  // Movement within the current cell changes nothing, so the selection event is not raised for it.
  if (cell.X < 0 || (cell.X == Col() && cell.Y == Row())) return;
  // The anchor stays on the pressed cell: the rectangle from it is selected.
  MoveCurrent(cell.X, cell.Y, false, true);
  SelectionChanged();
}

void TUVORepositoryGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Releasing any button ends the selection, before any click is reported.
  FSelecting = false;
  const bool plainLeft = Button == mbLeft && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl);
  // The split cursor means a column is being resized, so that release is no click.
  if (MouseCursor() != crHSplit && plainLeft && Y >= 1 && X < ClientWidth() && Y < ClientHeight()) {
    const TGridCoord cell = MouseCoord(X, Y);
    // The corner and the row clicks need fixed columns. SetEmpty sets none, which leaves the
    // header click.
    if (cell.X == 0 && cell.Y == 0 && FixedCols() >= 1 && FixedRows() >= 1)
      DoHomeClick();
    else if (cell.Y >= 0 && cell.Y < FixedRows() && cell.X >= FixedCols() && cell.X == FMouseDownCol)
      DoFixedColClick(cell.X, Shift, Col(), Row(), X, Y);
    else if (cell.X >= 0 && cell.X < FixedCols() && cell.Y >= FixedRows())
      DoFixedRowClick(cell.Y, Shift, Col(), Row(), X, Y);
  }
  TUVOGrid::MouseUp(Button, Shift, X, Y);
}

void TUVORepositoryGrid::DoHomeClick() {
  if (OnHomeClick) OnHomeClick(this);
}

void TUVORepositoryGrid::DoFixedColClick(Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X,
                                         Integer Y) {
  if (OnFixedColClick) OnFixedColClick(this, Index, Shift, OldX, OldY, X, Y);
}

void TUVORepositoryGrid::DoFixedRowClick(Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X,
                                         Integer Y) {
  if (OnFixedRowClick) OnFixedRowClick(this, Index, Shift, OldX, OldY, X, Y);
}

// A selection may have been drawn in any direction, so its corners are ordered first. One row
// needs neither the list nor the bracket.
void TUVORepositoryGrid::DeleteSelection() {
  const TGridRect sel = Selection();
  const Integer left = std::min(sel.Left, sel.Right);
  const Integer right = std::max(sel.Left, sel.Right);
  const ComPtr<IUVORepositoryIndex> index = SortIndex();
  if (!index) return;
  if (sel.Top == sel.Bottom) {
    if (const ComPtr<IUVORepositoryRecord> rec = RecordAt(sel.Top)) ClearRecord(rec, left, right);
    return;
  }
  // Clearing moves records within the index: they are collected first.
  std::vector<ComPtr<IUVORepositoryRecord>> records;
  for (Integer row = std::min(sel.Top, sel.Bottom); row <= std::max(sel.Top, sel.Bottom); ++row)
    if (const ComPtr<IUVORepositoryRecord> rec = RecordAt(row)) records.push_back(rec);
  // The grid's own bracket: the repository's would rebuild the grid when it
  // closes, losing the sort language, the hidden and moved columns and the
  // current row; the notifier keeps them record by record.
  BeginUpdate();
  const rtl::TScopeExit closed([this] { EndUpdate(); });
  for (const ComPtr<IUVORepositoryRecord>& rec : records) ClearRecord(rec, left, right);
}

// The sort column's text is cleared last, so that the record keeps its place
// while its other texts go.
void TUVORepositoryGrid::ClearRecord(const ComPtr<IUVORepositoryRecord>& Rec, Integer Left, Integer Right) {
  // Kept for the whole method, so every step below treats the same column as the sort column.
  const Integer sort = FSortCol;
  for (Integer col = Left; col <= Right; ++col)
    if (col != sort && RpsColDef(col) != nullptr) Rec->Put(RpsColDef(col)->FLangTag, String());
  const bool sortInside = Left <= sort && sort <= Right;
  Integer empty = 0;
  // Counts the empty texts, leaving out the sort column if it is about to be cleared. With three
  // languages, sort column 0 and columns 0 to 1 selected, column 1 is now empty; if column 2 is
  // too, the count is 2, equal to 3 - 1, and the record is deleted.
  for (Integer col = 0; col < RpsColDefs().Count(); ++col)
    if ((!sortInside || col != sort) && Rec->Get(RpsColDef(col)->FLangTag).empty()) ++empty;
  const Integer langs = LangCount();
  if (empty == (sortInside ? langs - 1 : langs)) {
    Integer pos = -1;
    // The position is looked up in the first language's index, whatever column the grid is sorted
    // by, and is used only if the record is found.
    if (FRepository->FindRecord(Rec, FRepository->GetLangList()->GetLang(0), pos)) FRepository->DeleteRecord(pos);
  } else if (sortInside) {
    // Reached only when another language still has text, so the record survives and just moves
    // within the sort order.
    Rec->Put(RpsColDef(sort)->FLangTag, String());
  }
}

}  // namespace uvobase
