// The translation grid: a string grid whose cells hold no text of their own
// (the owner hands each text in and takes it back through events), whose
// columns carry definitions (font, editing, validation, sort state) and whose
// rows carry the translator-manager item they show. It paints by colour
// scheme with a status marker per row, hides rows (filtering) and columns,
// keeps column widths in the registry, sorts by a column, keeps a row
// selection made with the mouse and the keyboard, and edits cells in place
// with a text editor or a combo box that opens a moment after a cell became
// current and validates a changed cell before the user may leave it.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/pantil/extctrls_timer.h"
#include "platform/pantil/graphics.h"
#include "platform/pantil/grids_stringgrid.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/events.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"
#include "platform/win/windows.h"
#include "translation/manager/uvocontrols_coldefs.h"
#include "translation/manager/uvogrids.h"

namespace uvobase {

using namespace rtl;
using pantil::TGridCoord;
using pantil::TGridDrawState;
using pantil::TMessage;
using pantil::TPoint;
using pantil::TRect;
using pantil::TShiftState;

class TUVOComboBox;

using TCellValueChangedEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TGetCellValueEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, String& Value)>;
using TSetCellValueEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, const String& Value)>;
// Result: negative when the text of ARow1 comes first, 0 when equal.
using TCompareCellValuesEvent =
    TEvent<void(TObject* Sender, Integer ACol, Integer ARow1, Integer ARow2, Integer& Result)>;
// Index: the clicked column (row); OldX, OldY: the current cell then.
using TFixedClickEvent =
    TEvent<void(TObject* Sender, Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X, Integer Y)>;
using TInplaceComboBoxShowingEvent = TEvent<void(TObject* Sender, bool& CanShow)>;
using TIsStringEvent = TEvent<void(TObject* Sender, const String& S, bool& IsString)>;
using TProcessFiltersEvent = TEvent<void(TObject* Sender, Integer AId, bool AChecked)>;
using TAddedToRepositoryEvent = TEvent<void(TObject* Sender, bool UserCanceled, bool SkipWasEnabled, Integer AddedCount,
                                            Integer ReplacedCount, Integer SkippedCount, Integer ExistedCount)>;
using TPulledFromRepositoryEvent =
    TEvent<void(TObject* Sender, bool UserCanceled, bool SkipWasEnabled, Integer PulledCount, Integer SkippedCount)>;

// Shared by every grid of the process; each is set and cleared within the
// handling of one message.
//
// False suppresses, once, the editors' reopening when a row selection is
// cleared.
extern bool ReopenEditorFlag;
// The in-place combo box is handing a key to the grid: Enter closes the
// editors instead of opening them.
extern bool ComboKeyForwarding;
// SelectRow is moving the current row: the grid accepts the move without
// validating the cell it leaves.
extern bool RowSelecting;

// The grid's in-place text editor: painted in the current column's font.
class TUVOInplaceEdit : public TUVOCustomInplaceEdit {
 public:
  using TUVOCustomInplaceEdit::TUVOCustomInplaceEdit;

 protected:
  // The class library fills the editor; then, on a translation grid, the
  // editor takes the current column's font.
  void UpdateContents() override;
  // LCID becomes the locale the new font suits, among the grid's source and
  // target locales.
  void FontChanged() override;
};

class TUVOGrid : public TUVOCustomGrid {
 public:
  // With a column-definition list of its own. AOwner must be a windowed
  // control: it becomes the grid's parent.
  explicit TUVOGrid(TComponent* AOwner);
  // Takes AColDefs (a new TColDefs when null).
  TUVOGrid(TComponent* AOwner, std::unique_ptr<TBaseColDefs> AColDefs);
  ~TUVOGrid() override;
  TUVOGrid(const TUVOGrid&) = delete;
  TUVOGrid& operator=(const TUVOGrid&) = delete;

  // --- Properties ---

  TBaseColDefs* ColDefs() const { return FColDefs.get(); }
  // Frees the list it replaces.
  void SetColDefs(std::unique_ptr<TBaseColDefs> Value);
  // Stored for the owner.
  bool EditingAllowed() const { return FEditingAllowed; }
  void SetEditingAllowed(bool Value) { FEditingAllowed = Value; }
  Integer FilterMinUnchecked() const { return FFilterMinUnchecked; }
  void SetFilterMinUnchecked(Integer Value) { FFilterMinUnchecked = Value; }
  // The grid shows a loaded file; editors open only then.
  bool HasData() const { return FHasData; }
  void SetHasData(bool Value) { FHasData = Value; }
  // The multi-line editor works on a cell of this grid: no in-place editor
  // opens meanwhile.
  bool InMultipleLineEditor() const { return FInMultipleLineEditor; }
  void SetInMultipleLineEditor(bool Value) { FInMultipleLineEditor = Value; }
  // The column that shows the item status; -1 when none.
  Integer StatusCol() const { return FStatusCol; }
  void SetStatusCol(Integer Value) { FStatusCol = Value; }
  // The source and target locales of the shown file; column fonts depend on
  // them, so setting one adjusts the row heights.
  win::LCID OrigLCID() const { return FOrigLCID; }
  void SetOrigLCID(win::LCID Value);
  win::LCID XlatLCID() const { return FXlatLCID; }
  void SetXlatLCID(win::LCID Value);
  // The in-place combo box; null at design time. Owned by the grid's owner.
  TUVOComboBox* InplaceComboBox() const { return FInplaceComboBox; }
  // The editor timer, owned by the grid.
  pantil::TTimer* Timer() const { return FTimer; }

  // --- Data binding: cells hold no text of their own ---

  // The editor's text when the in-place editor is open on that cell;
  // otherwise OnGetCellValue's text, or GetEditText's without the event.
  String Cells(Integer ACol, Integer ARow);
  // Replaces the open editor's text when it is on that cell, then hands the
  // value to OnSetCellValue; the string grid's storage is never written.
  void SetCells(Integer ACol, Integer ARow, const String& Value);

  // --- Rows ---

  // The row's definition fields; a row without a definition reads -1, -1,
  // 0 and false. Writing MgrIndex or DisplayIndex of such a row is
  // ignored; writing ObjectDelimeter raises Exception "<RowCount>, <ARow>: 0".
  Integer MgrIndex(Integer ARow) const;
  void SetMgrIndex(Integer ARow, Integer Value);
  Integer DisplayIndex(Integer ARow) const;
  void SetDisplayIndex(Integer ARow, Integer Value);
  Integer ObjectDelimeter(Integer ARow) const;
  void SetObjectDelimeter(Integer ARow, Integer Value);
  bool Selected(Integer ARow) const;
  // Ignored for a row without a definition; a hidden row is always
  // unselected; a change repaints the row.
  void SetSelected(Integer ARow, bool Value);
  // The row's definition; null when it has none.
  TRowDef* RowDef(Integer ARow) const;
  // The first data row whose definition has that manager (display) index;
  // -1 when none. IndexToRow searches by display index from row 0.
  Integer MgrToRow(Integer AMgrIndex) const;
  Integer DisplayToRow(Integer AIndex) const;
  Integer IndexToRow(Integer AIndex) const;

  // Attach a row definition to ARow; the grid owns it from then on, and
  // frees the one the row held before.
  void AddRowDef(Integer ARow, ComPtr<IInterface> Intf);
  void AddRowDef(Integer MgrIndex, Integer DisplayIndex, Integer ObjDel, Integer ARow, ComPtr<IInterface> Intf);
  void AddRowDef(std::unique_ptr<TRowDef> RowDef, Integer ARow);
  // Frees every row definition and clears the rows' slots; unless First is
  // -1, within an update bracket, leaving one empty data row. The other
  // arguments are not consulted. No cell-value-changed event meanwhile.
  void ClearGrid(Integer First, Integer Second, Integer Third, Integer Fourth);

  // --- Update brackets ---

  // Closes the editors, stops repainting and puts the column lists into
  // update mode until the matching EndUpdate.
  void BeginUpdate();
  // Every EndUpdate lets the grid repaint again and runs pending messages;
  // Invalidate repaints the whole grid.
  void EndUpdate(bool Invalidate);
  void ForceEndUpdate(bool Invalidate);
  bool InUpdateMode() const { return FUpdating != 0; }
  // Brackets of filtering: an update bracket during which navigation raises
  // no cell-value-changed event and the combo box stays hidden. Answer the
  // new depth.
  Integer BeginFiltering();
  Integer EndFiltering();
  // Repaint one row.
  void UpdateRow(Integer ARow);
  void UVOInvalidateRow(Integer ARow);
  // Clears the row selection and reopens the editors of the current cell.
  void UpdateGrid();

  // --- Visibility ---

  // Column shown (width above 0); row shown (height above 0).
  bool ShowCol(Integer ACol) const;
  bool ShowRow(Integer ARow) const;
  // Shows a hidden row at the default height, or hides a shown one (height
  // -1), moving the current cell off it.
  void SetShowRow(Integer ARow, bool Value);
  // The data rows shown.
  Integer GetUnfilteredRowCount() const;
  // Hides a shown column, remembering its width in its definition; the
  // current cell moves off it first (false when that move is refused).
  bool HideColumn(Integer ACol);
  // Shows a hidden column at its remembered width, or fitted to its texts
  // when none was remembered.
  bool ShowColumn(Integer ACol);
  // The nearest shown column (row) after the given one, or before it down
  // to the first non-fixed one; -1 when none.
  Integer NextVisibleCol(Integer ACol) const;
  Integer PrevVisibleCol(Integer ACol) const;
  Integer NextVisibleRow(Integer ARow) const;
  Integer PrevVisibleRow(Integer ARow) const;
  Integer GetShownColCount() const;
  // Moves the current cell to a non-fixed cell when OnSelectCell agrees,
  // as the grid's own move.
  bool CellSelect(Integer ACol, Integer ARow);

  // --- Sorting ---

  // Sorts the data rows by column ACol, stably, in Direction, or with
  // sdNone in the direction after the column's current one; the current row
  // and the row selection's anchor keep their items, every item keeps its
  // row's height (shown or filtered out) and selection mark, and only this
  // column shows the sort marker.
  void SortCol(Integer ACol, TSortDirection Direction);
  // OnCompareCellValues' result; 0 without it.
  Integer CompareCellValues(Integer ACol, Integer ARow1, Integer ARow2);
  // Whether the text of Cell2 is of the same kind (number, boolean,
  // bracketed, quoted literal, plain) as the text of Cell1.
  bool CompareCellTypes(const TGridCoord& Cell1, const TGridCoord& Cell2);

  // --- Columns and sizes ---

  // The string grid deletes the column, then its definition goes.
  void DeleteColumn(Integer ACol) override;
  // Column widths under Key of the current user's registry: ColWidth1,
  // ColWidth2..., a hidden column's as minus its remembered width. Keys that
  // do not open change nothing.
  void LoadColumnWidth(const String& Key);
  void SaveColumnWidth(const String& Key);
  // Fits column ACol to its widest text.
  void ResizeCol(Integer ACol);
  // Row heights that fit every column's font.
  virtual void AdjustRowHeight();
  // The sort marker in R, pointing up or down.
  void DrawSortTriangle(const TRect& R, bool Up);
  // Calls AdjustRowHeight; registered with the grid fonts.
  void DoFontChanged(TObject* Sender);
  // DefaultRowHeight from the canvas font, as after loading from a form.
  void Loaded() override;

  // --- Editing ---

  // Arms the editor timer for cell (ACol, ARow): the text editor opens
  // (Activate: with its text selected) or the combo box shows when it fires.
  void UpdateEditorMode(Integer ACol, Integer ARow, bool Activate);
  void TurnOnEditors(bool Activate);
  // Closes the text editor and the combo box (the box's choice goes into
  // the cell); without Force only when one is open or editing is on.
  void TurnOffEditors(bool Force);
  bool InEditMode() const;
  // The current cell passes validation or is unchanged.
  bool IsCurrCellOk();
  // Reports a changed current cell, then validates it (the answer is not
  // used).
  virtual void Flush();
  virtual bool ValidateCell(Integer ACol, Integer ARow);
  void DoCellValueChangedEvent(Integer ACol, Integer ARow);
  void DoUndo();
  // To be called by the owner after it saved the file.
  void Saved();
  // The current cell's text when it became current.
  const String& OldValue() const { return FOldValue; }
  // Shows a requested combo box on cell (ACol, ARow) once it is in view.
  void PlaceComboBox(Integer ACol, Integer ARow);
  // The focus-entry handler: remembers the current cell's text.
  void UVOGridEnter(TObject* Sender);
  // The cell-selection handler.
  void UVOGridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  // The editor timer's handler: carries out the armed request.
  void UVOGridTimer(TObject* Sender);
  void InplaceComboBoxExit(TObject* Sender);
  void InplaceComboBoxCloseUp(TObject* Sender);
  void InplaceComboBoxDropDown(TObject* Sender);

  // --- Row selection ---

  bool IsRangeSelectOn() const { return FSelRow != -1; }
  bool SelectRow(Integer ARow, bool Anchor, bool Toggle);
  void SelectRows(Integer From, Integer To, bool MoveRow);
  void SelectAllRows();
  void ClearRangeSelection(bool Force);
  bool SelectionIsContigous();
  Integer GetSelectedRows() const;

  // --- Mouse and keyboard ---

  bool BadShiftState(Integer ACol, Integer ARow, TShiftState Shift) const;
  void CalculateCoord(Integer& ACol, Integer& ARow) const;
  void CancelMove(bool CancelMode);
  void DoHomeClick();
  void DoFixedColClick(Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X, Integer Y);
  void DoFixedRowClick(Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X, Integer Y);

  // On a column border, fits the column left of it.
  void DblClick() override;

  // --- Events ---

  TGetCellValueEvent OnGetCellValue;
  TSetCellValueEvent OnSetCellValue;
  TCellValueChangedEvent OnCellValueChangedEvent;
  TCompareCellValuesEvent OnCompareCellValues;
  TFixedClickEvent OnFixedColClick;
  TFixedClickEvent OnFixedRowClick;
  TNotifyEvent OnHomeClick;
  TNotifyEvent OnExitAfterUpdate;
  TInplaceComboBoxShowingEvent OnInplaceComboBoxShowing;
  TNotifyEvent OnInplaceComboBoxCloseUp;
  TNotifyEvent OnInplaceComboBoxDropDown;
  // Owner hooks: stored, never raised by the grid.
  TIsStringEvent OnIsString;
  TProcessFiltersEvent OnProcessFilters;
  TAddedToRepositoryEvent OnAddedToRepository;
  TPulledFromRepositoryEvent OnPulledFromRepository;

 protected:
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  // The in-place editor; its pick list is filled by OnGetPickListItems.
  pantil::TInplaceEdit* CreateEditor() override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void TopLeftChanged() override;
  void DoExit() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(pantil::TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(pantil::TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMContextMenu(TMessage& Message) override;
  // Forgets the in-place combo box when it is freed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Hands the keys it does not handle itself to the grid.
  friend class TUVOComboBox;

  // Creates the in-place combo box, owned by the grid's owner and parented
  // by the grid's parent.
  void CreateInplaceComboBox();
  // The definition of column ACol; null beyond the list.
  TBaseColDef* ColDef(Integer ACol) const;
  // The in-place text editor is open on cell (ACol, ARow).
  bool EditorOpenOn(Integer ACol, Integer ARow) const;
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  // Puts Value into the row's object slot and makes the grid its owner.
  void AttachRowDef(Integer ARow, std::unique_ptr<TRowDef> Value);
  void DrawFixedCell(Integer ACol, Integer ARow, const TRect& ARect, const String& Text);
  // The fixed column's marker of a data row, in its status colour.
  void DrawStatusMarker(Integer ARow, const TRect& ARect, const String& Text);
  // The header's sort marker of column ACol.
  void DrawSortMarker(Integer ACol, const TRect& ARect);
  void DrawDataCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState, const String& Text);
  // The text height of "|" in Font plus the usual margin.
  Integer RowHeightFor(const pantil::TFont& Font);
  // Takes the focus without refreshing the remembered text, so that the
  // choice the in-place combo box wrote still counts as a change.
  void FocusKeepingOldValue();
  // Raises the cell-changed event when the current cell's text differs from
  // the one it had when it became current, unless the grid is filtering or a
  // row selection is being made or stands.
  void ReportChangedCell();
  // A range key (Space, Up, Down, Page Up, Page Down, Home, End) with Shift
  // alone or Ctrl alone: works the row selection.
  void RangeKeyDown(Word& Key, bool WithShift);
  // What a range key with Shift did: marked a range of rows itself, or
  // leaves the row it reached to be marked and the key to be passed on.
  struct TRangeStep {
    bool Ranged = false;
    bool PassOn = false;
  };
  TRangeStep ShiftRangeKeyDown(Word& Key);
  // The data rows in the order column ACol sorts them in Direction.
  std::vector<Integer> SortedRows(Integer ACol, TSortDirection Direction);
  // Puts the data rows in the order Rows gives (Rows holds each row's old
  // index at its new place); answers where row Current went.
  Integer PlaceRows(const std::vector<Integer>& Rows, Integer Current);

  std::unique_ptr<TBaseColDefs> FColDefs;
  bool FEditingAllowed = false;
  Integer FFiltering = 0;
  Integer FFilterMinUnchecked = 0;
  bool FHasData = false;
  bool FInMouseMove = false;
  bool FInMultipleLineEditor = false;
  // Owned by the grid's owner.
  TUVOComboBox* FInplaceComboBox = nullptr;
  Integer FMouseDownCol = 0;
  Integer FMouseDownRow = 0;
  bool FMoving = false;
  String FOldValue;
  win::LCID FOrigLCID = 0;
  TPoint FPoint{-1, -1};
  Integer FPrevTimerTag = 0;
  bool FSelecting = false;
  bool FSettingCell = false;
  Integer FSelRow = -1;
  bool FSorting = false;
  Integer FStatusCol = -1;
  // Owned by the grid as its component.
  pantil::TTimer* FTimer = nullptr;
  Integer FUpdating = 0;
  win::LCID FXlatLCID = 0;
  // The row definitions the grid owns, whichever row's slot holds them.
  std::unordered_map<const TRowDef*, std::unique_ptr<TRowDef>> FRowDefs;
};

}  // namespace uvobase
