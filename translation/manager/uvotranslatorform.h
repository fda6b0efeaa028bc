// The grid editor of one translation file, the base of every translator
// package's editor: each item of the file is a row of the translation grid,
// read and written through the item; rows are filtered by status; the
// column layout is kept under the translator's registry key; changed rows
// are tracked against the text they had when the file was loaded or saved;
// the file is saved through its manager, with a question when the form is
// left while changed. The form never floats: it lives in GlobalParentPanel.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "platform/pantil/stdactns.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/manager/uvocontrols_unit.h"
#include "translation/manager/uvosearchsettings.h"
#include "translation/manager/uvoshortcuts.h"
#include "translation/manager/uvotranslator.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvotranslatorcommon.h"
#include "translation/model/uvotranslatormgr.h"
#include "translation/model/uvotypes.h"

namespace uvobase {

inline const String sToolBarCaption = u"工具栏";
inline const String sFilterMenu = u"筛选器(&F)";
inline const String sShowAllItem = u"全部显示(&A)";
inline const String sToggleItem = u"切换(&T)";
inline const String sShowNoneItem = u"显示空的(&N)";
inline const String sFilterShowString = u"显示唯一的字符串(&S)";
inline const String sColumnMenu = u"列(&C)";
inline const String sEditMenu = u"编辑(&E)";
inline const String sRepositoryMenu = u"资源库(&R)";
inline const String sRepositoryAddStringsToRep = u"将字符串添加到资源库(&A)";
inline const String sRepositoryGetStringsFromRep = u"从资源库中获取字符串(&G)";
inline const String sFontMenu = u"字体(&O)";

// The captions of the eight status filters and the two status names of the
// drop-down; filled at unit start-up.
extern std::array<String, 8> FilterCaptions;
extern std::array<String, 2> StatusNames;
// The last answer to the revert question (0 cancel, 1 revert, 2 keep) and
// whether it stands without asking; loaded at unit start-up, stored at
// shutdown.
extern Integer RevertToOrig;
extern bool RevertToOrig_DontAskAgain;

class TUVOTranslatorForm : public pantil::TForm {
 public:
  // Builds the components; FormCreate runs from AfterConstruction, so a
  // subclass sets its default layout (ColIds) in its own constructor.
  explicit TUVOTranslatorForm(TComponent* AOwner);
  ~TUVOTranslatorForm() override;

  pantil::TToolBar* ToolBar;
  pantil::TPanel* pnlGrid;
  TUVOGrid* UVOGrid;
  pantil::TSplitter* Splitter;
  pantil::TPanel* pnlSearchResults;
  pantil::TStatusBar* StatusBar;
  pantil::TToolButton* SaveButton;
  pantil::TToolButton* CutButton;
  pantil::TToolButton* CopyButton;
  pantil::TToolButton* PasteButton;
  pantil::TToolButton* FindButton;
  pantil::TToolButton* FindInFilesButton;
  pantil::TToolButton* ResetButton;
  pantil::TToolButton* EditorButton;
  pantil::TToolButton* tbShowSettings;
  pantil::TActionList* ActionList;
  pantil::TAction* ChangeToXlat;
  pantil::TAction* CopyOrig;
  pantil::TAction* CopyPrevLine;
  pantil::TAction* CopyPrevXlat;
  pantil::TEditCopy* EditCopy;
  pantil::TEditCut* EditCut;
  pantil::TAction* EditFind;
  pantil::TAction* EditFindInFiles;
  pantil::TEditPaste* EditPaste;
  pantil::TAction* EditReset;
  pantil::TAction* FileSave;
  pantil::TAction* FindNext;
  pantil::TAction* SelectAll;
  pantil::TAction* ShowMultiLineEdit;
  pantil::TAction* ShowSettingsAction;
  pantil::TAction* ToggleTextLabels;
  pantil::TPopupMenu* UVOGridPopupMenu;
  pantil::TMenuItem* FilterMenu;
  pantil::TMenuItem* FilterShowAll;
  pantil::TMenuItem* FilterToggle;
  pantil::TMenuItem* FilterShowNone;
  pantil::TMenuItem* FilterSep1;
  pantil::TMenuItem* FilterShowString;
  pantil::TMenuItem* FilterSep2;
  pantil::TMenuItem* ColumnMenu;
  pantil::TMenuItem* ColumnShowAll;
  pantil::TMenuItem* ColumnToggle;
  pantil::TMenuItem* ColumnShowNone;
  pantil::TMenuItem* ColumnSeparator;
  pantil::TMenuItem* EditMenu;
  pantil::TMenuItem* RepositoryMenu;
  pantil::TMenuItem* FontMenu;
  pantil::TPopupMenu* popTextLabels;
  pantil::TImageList* ToolBarImageList;

  // --- Virtual slots ---

  // The identifier of the current row; empty when the grid is hidden or the
  // row is filtered out.
  virtual String GetCurrID();
  virtual TUVOTranslator* GetTranslator() = 0;
  // Whether the selected rows are all of one kind.
  virtual bool IsSelectionOfOneType(Integer Index);
  // Reads the translation file into the grid.
  virtual void LoadFile(const String& AFileName);
  virtual void Save();
  // The translation column's validator.
  virtual bool ValidateText(TUVOGrid* AUVOGrid, Integer ACol, Integer ARow) = 0;
  // Opens AFileName (again only when it changed on disk) and puts the
  // current cell on column id ACol of manager index AMgrIndex (-1: the
  // first cell).
  virtual void LoadFromFile(const String& AFileName, Integer ACol, Integer AMgrIndex);

  // LoadFromFile at GlobalPoint, which is then reset.
  void EditFile(const String& AFileName);
  void ChangeSize(TObject* Sender);

  // --- Layout ---

  bool FilterChecked(Integer Index) const;
  void SetFilterChecked(Integer Index, bool Value);
  Integer FilterId(Integer Index) const;
  void SetFilterId(Integer Index, Integer Value);
  TColInfo ColInfo(TUVOAllColId Id);
  const TUVOColIds& ColIds() const { return FColIds; }
  void SetColIds(const TUVOColIds& Value) { FColIds = Value; }
  // Set by a subclass whose identifiers are object paths, before loading.
  void SetUseObjectDelimiter(bool Value) { FUseObjectDelimiter = Value; }
  const String& FileName() const { return FFileName; }
  const TFileStats& FileStats() const { return FFileStats; }
  TUVOTranslatorMgr* Mgr() const { return FMgr.get(); }
  // The first grid column showing AId; -1 when none does.
  Integer EnumToCol(Integer AId) const;
  TUVOAllColId ColToEnum(Integer ACol) const { return FColIds[static_cast<std::size_t>(ACol)]; }
  bool GetItem(Integer ARow, ComPtr<IUVONotesItem>& Item) const;
  // The number of filter items; -1 without filter menu.
  Integer GetFilteredRows() const;
  // The grid row of a display (manager) index; -1 when none. Constant time
  // while the rows keep their order; a reorder costs one pass.
  Integer DisplayIndexToRow(Integer AIndex);
  Integer MgrIndexToRow(Integer AMgrIndex);

  // --- Filters and columns ---

  void InitFilters();
  void InitColumns();
  void ResetFilters();
  void ResetColumns();
  void UVOGridProcessFilters(TObject* Sender, Integer AId, bool AChecked);
  void ProcessFilterClick(TObject* Sender);
  void ProcessShowAllFilterClick(TObject* Sender);
  void ProcessToggleFilterClick(TObject* Sender);
  void ProcessShowNoneFilterClick(TObject* Sender);
  void ProcessShowStringFilterClick(TObject* Sender);
  void ProcessColumnClick(TObject* Sender);
  void ProcessShowAllColumnClick(TObject* Sender);
  void ProcessToggleColumnClick(TObject* Sender);
  void ProcessShowNoneColumnClick(TObject* Sender);
  void UVOGridColumnMoved(TObject* Sender, Integer FromIndex, Integer ToIndex);
  void UVOGridFixedColClick(TObject* Sender, Integer Index, TShiftState Shift, Integer OldX, Integer OldY, Integer X,
                            Integer Y);
  void UVOGridHomeClick(TObject* Sender);
  // Rebuilds the column items and enables the column and filter menus.
  void UVOGridPopupMenuPopup(TObject* Sender);
  // Enables the show-all, toggle and show-none items of an enabled menu by
  // the check marks of its generated items.
  void UpdateShowAllMenuItem(pantil::TMenuItem* Menu);
  // Edits the grid font of the item's language (its tag a locale id), the
  // comment font (tag -4) or the default font (tag 0).
  void ProcessFontClick(TObject* Sender);
  void UpdateStatusBar();

  // --- Cells and statuses ---

  void UVOGridGetCellValue(TObject* Sender, Integer ACol, Integer ARow, String& Value);
  void UVOGridSetCellValue(TObject* Sender, Integer ACol, Integer ARow, const String& Value);
  // The in-place editor's text is the cell's value.
  void UVOGridGetEditText(TObject* Sender, Integer ACol, Integer ARow, String& Value);
  void UVOGridSetEditText(TObject* Sender, Integer ACol, Integer ARow, const String& Value);
  void UVOGridCompareCellValues(TObject* Sender, Integer ACol, Integer ARow1, Integer ARow2, Integer& Result);
  void UVOGridCellValueChangedEvent(TObject* Sender, Integer ACol, Integer ARow);
  void UVOGridInplaceComboBoxShowing(TObject* Sender, bool& CanShow);
  void UVOGridInplaceComboBoxCloseUp(TObject* Sender);
  bool StatusToEnum(Integer ARow, TResStatus& Status) const;
  bool StatusHasLookupValues();
  String StatusLookupValues(Integer ARow) const;
  bool ValidateStatus(TUVOGrid* AUVOGrid, Integer ACol, Integer ARow);
  bool ProcessStatus(Integer ARow);

  // --- Dirty rows and saving ---

  String BuildRowText(Integer ARow);
  void ResetDirtyList();
  void UpdateDirty(Integer ARow);
  // Changed rows count only while a file is open: after the form was
  // hidden or a load failed, there is nothing they could be saved into.
  bool IsDirty() const { return FMgr && !FDirtyList.empty(); }
  // The display indexes (from 0) of the changed rows, ascending.
  const std::set<Integer>& DirtyList() const { return FDirtyList; }
  bool SaveToFile();
  bool CanQuit(bool IsAppEnding);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void Idle(TObject* Sender, bool& Done);
  void DoIdle(Integer ARow);
  void FileSaveExecute(TObject* Sender);
  void FileSaveUpdate(TObject* Sender);

  // --- Commands ---

  // Enables the row commands by the grid's state.
  void ActionListUpdate(pantil::TBasicAction* Action, bool& Handled);
  void ChangeToXlatExecute(TObject* Sender);
  void CopyOrigExecute(TObject* Sender);
  void CopyPrevLineExecute(TObject* Sender);
  void CopyPrevXlatExecute(TObject* Sender);
  void FindNextExecute(TObject* Sender);
  void SelectAllExecute(TObject* Sender);
  void EditResetExecute(TObject* Sender);
  void ShowMultiLineEditExecute(TObject* Sender);
  void ShowMultiLineEditUpdate(TObject* Sender);
  void ShowSettingsActionExecute(TObject* Sender);
  void ToggleTextLabelsExecute(TObject* Sender);
  // Runs Proc on the selected rows, or on the current row without a
  // selection.
  void DoCopyCommand(void (TUVOTranslatorForm::*Proc)(Integer));
  void DoCopyPrevXlatExecute(Integer ARow);
  void DoCopyOrigExecute(Integer ARow);
  void DoChangeToXlatExecute(Integer ARow);
  // Appends the command items to the pop-up menu and lists the editable
  // columns in MenuItem.
  void UVOGridEditMenuPoping(TObject* Sender, pantil::TMenuItem* MenuItem);
  // Sets one value in one column (the item's tag) of the selected rows.
  void UVOGridEditMenuClick(TObject* Sender);
  void AddStringsToRep(TObject* Sender);
  void GetStringsFromRep(TObject* Sender);
  void UVOGridAddedToRepository(TObject* Sender, bool UserCanceled, bool SkipWasEnabled, Integer AddedCount,
                                Integer ReplacedCount, Integer SkippedCount, Integer ExistedCount);
  void UVOGridPulledFromRepository(TObject* Sender, bool UserCanceled, bool SkipWasEnabled, Integer PulledCount,
                                   Integer SkippedCount);

  // --- Search ---

  // Shows the find dialog and searches the file; true when it was confirmed.
  bool Search();
  void EditFindExecute(TObject* Sender);
  void EditFindUpdate(TObject* Sender);
  void EditFindInFilesExecute(TObject* Sender);
  void OnSearchStart(TObject* Sender, const String& Pattern, const String& AName, bool& CanContinue);
  void OnSearchFound(TObject* Sender, const String& Pattern, const String& Template, const String& AName, Integer ACol,
                     Integer AMgrIndex, Integer ADisplayIndex, Integer APos, Cardinal AOrigLCID, Cardinal AXlatLCID,
                     bool& CanContinue);
  void OnSearchEnd(TObject* Sender, const String& Pattern, const String& AName, Integer Count, bool& CanContinue);
  void ShowDockPanel();
  void HideDockPanel();
  void pnlSearchResultsDockDrop(TObject* Sender, pantil::TControl* Source, Integer X, Integer Y);
  void pnlSearchResultsUnDock(TObject* Sender, pantil::TControl* Client, pantil::TWinControl* NewTarget, bool& Allow);

  // --- Form events ---

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormEnter(TObject* Sender);

  // A question box of the form is open.
  bool ModalDlgFlag = false;

 protected:
  void Deactivate() override;
  // The form's registry key: UVOBaseRegKey and the translator's sub key.
  String RegKey();
  // The item of row ARow shows this value in column id AId.
  String ItemValue(IUVONotesItem& Item, Integer ARow, TUVOAllColId AId) const;

  Integer FButtonHeightHold = 0;
  TDateTime FFileDate = 0;
  std::unique_ptr<TUVOTranslatorMgr> FMgr;
  // Display indexes (from 0) of changed rows; ordered and without
  // duplicates, so each update is logarithmic.
  std::set<Integer> FDirtyList;
  String FFileName;
  TFileStats FFileStats;
  // The text of each row at load or save, by display index.
  std::vector<String> FOrigList;
  bool FForceQuit = false;
  TUVOShortcuts FUVOShortcuts;
  TGridCoord FOldGridCoord{-1, -1};
  TResStatus FOldStatus = rsUnTranslated;
  TUVOColIds FColIds{};
  bool FUseObjectDelimiter = false;
  bool FInSaveToFile = false;

 private:
  void BuildComponents();
  pantil::TMenuItem* NewItem(pantil::TMenuItem* Parent, const String& Name, const String& Caption,
                             void (TUVOTranslatorForm::*Handler)(TObject*));
  void ShowNotFound(const String& Name);
  void FillGrid();
  // Marks each row where the object path of its identifier leaves the
  // previous row's.
  void ComputeObjectDelimiters();
  void PositionGrid(Integer ACol, Integer AMgrIndex);
  // Runs a filter-menu command: Change sets the check marks, AId is passed
  // to the filter pass.
  void RunFilterCommand(pantil::TMenuItem* Clicked, Integer AId, const std::function<void()>& Change);
  void ForEachColumnItem(const std::function<void(pantil::TMenuItem&)>& Action);
  void ShowColumnOf(pantil::TMenuItem& Item, bool Show);
  // Asks (or takes the stored) revert answer.
  Integer RevertAnswer();
  // Rebuilds a position map from the row definitions.
  void RebuildRowMaps();
  void BuildActions();
  // The selected rows from the top; the current row without a selection.
  std::vector<Integer> SelectedRowsOrCurrent() const;
  // Runs Transfer on each of those rows whose item the repository takes
  // (UntranslatedOnly: only untranslated ones), each made current, with the
  // grid in its multi-line mode, the repository services reset for the
  // grid's languages and ACol (when not -1) the current column; stops when
  // Transfer answers false or the user cancels.
  void TransferRows(Integer ACol, bool UntranslatedOnly,
                    const std::function<bool(Integer ARow, Integer AIndex, IUVONotesItem& AItem)>& Transfer);
  // The width of a column for S: its text on the grid's canvas, a margin and
  // the height of the header row.
  Integer TextWidthOf(const String& S);
  void BuildToolBar();
  // Whether the repository menu has something to offer for row ARow: a text
  // of an edit-menu column that is a literal.
  bool RowHasString(Integer ARow);
  // Enables RepositoryMenu; the last step of the pop-up.
  void UpdateRepositoryMenu();
  // Shows the dialog with the visible columns; true when confirmed.
  bool PrepareSearchDialog(TSearchSettings& Settings);

  // The translator, taken at creation: the destructor runs when the
  // subclass that answers GetTranslator is gone.
  TUVOTranslator* FTranslator = nullptr;
  // Grid row by display index and by manager index; checked against the row
  // definitions at each use and rebuilt when the rows moved.
  std::vector<Integer> FDisplayRows;
  std::vector<Integer> FMgrRows;
  // A command over many rows runs: the idle pass compares rows only.
  bool FDeferFilterPass = false;
};

namespace uvotranslatorform {
// Start-up fills the caption tables, applies the option UseNewlyTranslated
// to TranslatedStatus and loads the revert settings; shutdown stores them
// and puts back the TranslatedStatus start-up found.
// Counted: only the first start and the last shutdown act.
void Initialize();
void Finalize();
}  // namespace uvotranslatorform

}  // namespace uvobase
