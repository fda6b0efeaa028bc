// The repository grid: the translation repository as a table with one
// column per language and one row per record. It keeps no texts: every cell
// is read from the repository when it is painted or edited, and an edited
// text goes straight back into the record. Rows follow the order of one
// language's index (the sort column), ascending or descending, so the grid
// sorts nothing itself. A notifier attached to the repository keeps the row
// count and the current row in step with changes made anywhere.
#pragma once

#include <memory>

#include "platform/rtl/interfaces.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/model/uvonewrepositoryengine_intf.h"

namespace uvobase {

class TUVORepositoryGrid;
class TUVORpsColDefs;

// The definition of one language column: EnumOrd is the language's position
// in the repository's language list, LocaleID its locale.
class TUVORpsColDef : public TBaseColDef {
 public:
  TUVORpsColDef(TUVOGrid* AGrid, TUVORpsColDefs* AColDefs) : TBaseColDef(AGrid), FColDefs(AColDefs) {}

  // The language's display name.
  String GetCaption() const override;
  // The grid font of the language.
  pantil::TFont* GetFont() const override;
  void SetCaption(const String&) override {}
  void SetFont(const pantil::TFont&) override {}

  // The list that holds it; not owned.
  TUVORpsColDefs* FColDefs;
  // The language tag as the repository stores it.
  String FLangTag;
};

class TUVORpsColDefs : public TBaseColDefs {
 public:
  using TBaseColDefs::TBaseColDefs;

  TUVORpsColDef* Items(Integer Index) const { return GetColDef(Index); }
  TUVORpsColDef* GetColDef(Integer Index) const override;
  // Raises EInvalidCast for a definition that is not a TUVORpsColDef.
  void SetColDef(Integer Index, std::unique_ptr<TBaseColDef> ColDef) override;
  // A new definition (LocaleID 0) appended.
  TUVORpsColDef* Add(Integer Ordinal, TSortDirection Direction);
};

// The cell editor: one cell at a time, in the current column's font.
class TUVORpsInplaceEdit : public TUVOCustomInplaceEdit {
 public:
  using TUVOCustomInplaceEdit::TUVOCustomInplaceEdit;

 protected:
  void UpdateContents() override;
};

using TUVORpsGridEmptyEvent = TEvent<void(TObject* Sender, bool Empty)>;

class TUVORepositoryGrid : public TUVOGrid {
 public:
  // AOwner (a windowed control) becomes the parent.
  explicit TUVORepositoryGrid(TComponent* AOwner);
  ~TUVORepositoryGrid() override;

  TUVORpsColDefs& RpsColDefs() const { return static_cast<TUVORpsColDefs&>(*ColDefs()); }
  TUVORpsColDef* RpsColDef(Integer ACol) const;

  const ComPtr<IUVORepository>& Repository() const { return FRepository; }
  void SetRepository(const ComPtr<IUVORepository>& Value) { FRepository = Value; }
  bool Empty() const { return FEmpty; }
  void SetEmpty(bool Value);
  Integer SCol() const { return FSortCol; }
  // Stored only with a repository and an index below its language count.
  void SetSortCol(Integer Index);
  TSortDirection SDir() const { return FSortDir; }
  void SetSDir(TSortDirection Value) { FSortDir = Value; }
  bool MultiSelect() const { return GetMultiSelect(); }
  bool GetMultiSelect() const;
  Integer ShownColCount() const { return GetShownColCount(); }

  // As the translation grid's, but the last shown column stays: false when
  // the current cell has no other shown column to move to.
  bool HideColumn(Integer ACol);

  // Rebuilds columns and rows from the repository: every language in list
  // order, sorted ascending by the first.
  void Init();
  // The flat repository functions, nothing without a repository.
  void New();
  void Open();
  void SetFileName(const String& Name);
  String GetFileName() const;

  // The repository bracket: the grid stops repainting until the matching
  // EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  // The record a row shows, and the row of a record position; none and -1
  // outside the data.
  Integer RowToPos(Integer ARow) const;
  Integer PosToRow(Integer Pos) const;
  ComPtr<IUVORepositoryRecord> RecordAt(Integer ARow) const;
  // The index of the sort column's language; none without one.
  ComPtr<IUVORepositoryIndex> SortIndex() const;
  String GetContext(Integer ARow) const;

  // The header row's texts, then the text of each row in the column's
  // language font.
  void AdjustRowHeight() override;
  void DoInitToolBar();
  void SelectionChanged();
  // Never while the grid is empty.
  bool CanFocus() const override;

  // The cell under the release point of a plain left click: the top-left
  // corner, a header cell pressed and released in the same column, a fixed
  // cell of a data row.
  void DoHomeClick();
  void DoFixedColClick(Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X, Integer Y);
  void DoFixedRowClick(Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X, Integer Y);

  TUVORpsGridEmptyEvent OnEmpty;
  // These hide the translation grid's click events of the same names: that
  // grid raises its own on the same release, so a listener of both would
  // hear every click twice. Only this grid raises these.
  TFixedClickEvent OnFixedColClick;
  TFixedClickEvent OnFixedRowClick;
  TNotifyEvent OnHomeClick;
  TNotifyEvent OnInitToolBar;
  TNotifyEvent OnSelChanged;

 protected:
  pantil::TInplaceEdit* CreateEditor() override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void SizeChanged(Integer OldColCount, Integer OldRowCount) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  // A left press on a data row starts selecting cells by dragging.
  void MouseDown(pantil::TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // While selecting, the current cell follows the mouse from the pressed
  // cell, scrolling when the mouse leaves the data area.
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  // Ends selecting; reports clicks on header and fixed cells.
  void MouseUp(pantil::TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The editor's change reports are dropped: the text is written once, when
  // the editor closes. An input-method composition opens the editor first.
  void WndProc(TMessage& Message) override;

 private:
  // Delete: clears the texts of the selected columns in the selected rows,
  // deleting records left without text.
  void DeleteSelection();
  void ClearRecord(const ComPtr<IUVORepositoryRecord>& Rec, Integer Left, Integer Right);
  Integer LangCount() const;
  // The cell a drag selection reaches at (X, Y): the column under the mouse
  // at the top row in view, the row at the left column in view. Past the
  // right (bottom) edge it is the column (row) after the last one wholly in
  // view, left of (above) the data area the one before the first in view,
  // so that holding the mouse there scrolls. (-1, -1) when there is none.
  TGridCoord DragCell(Integer X, Integer Y) const;

  bool FEmpty = false;
  // The cell under the last press.
  Integer FMouseDownCol = 0;
  Integer FMouseDownRow = 0;
  // The left button is held after a press on a data row.
  bool FSelecting = false;
  ComPtr<IUVORepository> FRepository;
  Integer FSortCol = -1;
  TSortDirection FSortDir = sdUp;
  bool FDataChanging = false;
};

// Keeps a grid in step with the repository it is attached to.
class TUVORepositoryNotifier : public TImplements<TInterfacedObject, IUVORepositoryNotifier> {
 public:
  explicit TUVORepositoryNotifier(TUVORepositoryGrid* AGrid) : FGrid(AGrid) {}

  TUVORepositoryGrid* Grid() const { return FGrid; }

  void RecordAdded(const ComPtr<IUVORepositoryRecord>& Rec) override;
  void RecordDeleted(const ComPtr<IUVORepositoryRecord>& Rec) override;
  void RecordChanging(const ComPtr<IUVORepositoryRecord>& Rec) override;
  void RecordChanged(const ComPtr<IUVORepositoryRecord>& Rec) override;
  void LanguageAdded(const String& Lang) override;
  void LanguageDeleted(const String& Lang) override;
  void BeginUpdate() override;
  void EndUpdate() override;

 private:
  // The record's position in the sort language's index; false when it is
  // not there.
  bool PosOf(const ComPtr<IUVORepositoryRecord>& Rec, Integer& Pos) const;
  void MoveRow(Integer ARow) const;

  TUVORepositoryGrid* FGrid;
  Integer FPrevRec = -1;
};

}  // namespace uvobase
