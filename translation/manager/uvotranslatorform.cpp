// The editor form's components, its creation and destruction, the column
// layout and its persistence, the filter and column menus, and the unit's
// start-up and shutdown.
#include "translation/manager/uvotranslatorform.h"

#include <algorithm>

#include "platform/pantil/controls.h"
#include "platform/rtl/format.h"
#include "platform/win/registry.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvoshortcuts.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

// Sets up the editor form in two stages and takes it down again. The constructor makes the
// components and wires the events; FormCreate, which runs once the subclass has set its default
// layout, reads the stored layout, fills the filter menu and the grid columns and registers the
// shortcuts. FColIds is the shared state: it maps each grid column to a column id, follows the
// user's column moves and is stored by FormDestroy. Initialize has to run before the first form is
// created, because the menus and the status drop-down are filled from the tables it sets.
std::array<String, 8> FilterCaptions;
std::array<String, 2> StatusNames;
Integer RevertToOrig = 0;
bool RevertToOrig_DontAskAgain = false;

namespace {

constexpr Integer kClientWidth = 666;
constexpr Integer kClientHeight = 458;
constexpr Integer kDefaultRowHeight = 17;
// InitColumns puts these options in place of the four that BuildComponents gives the grid.
constexpr Integer kGridOptions = 0x48AF;
// The status filters: all but the pseudo-translated one outside translator
// mode.
constexpr Integer kFilterMask = 0x7F;
// Bit n admits FilterCaptions[n]: 0x7F lets ids 0 to 6 through, 0xFF id 7 as well.
constexpr Integer kTranslatorFilterMask = 0xFF;
// Names the registry values of the layout, Col0, Col1 and so on, one for each slot of FColIds;
// reading and writing share it.
const String sColValue = u"Col%d";
const String sRevertToOrig = u"RevertToOrig";
const String sRevertToOrigDontAskAgain = u"RevertToOrig_DontAskAgain";

Integer UnitStarts = 0;
// The status of translated items start-up found, which shutdown puts back.
TResStatus FoundTranslatedStatus = rsTranslated;

// How each column id is made into a grid column.
struct TColumnKind {
  TUVOSortType SortType;
  TEditType EditType;
  TSyncIndex Sync;
  TLCIDType LCIDType;
};

// Indexed by column id, so the rows must stay in the order of the ids. The table ends at
// idColComment, and InitColumns skips higher ids before it looks here.
constexpr std::array<TColumnKind, idColComment + 1> kColumnKinds = {{
    {stInteger, etNone, SyncNull, LCIDDefault},
    {stString, etNone, SyncId, LCIDDefault},
    {stString, etNone, SyncOrigText, LCIDOrig},
    {stString, etComboBox, SyncStatus, LCIDDefault},
    {stString, etEditor, SyncCurrText, LCIDXlat},
    {stDate, etNone, SyncCreated, LCIDDefault},
    {stDate, etNone, SyncModified, LCIDDefault},
    {stString, etNone, SyncPrevOrigText, LCIDOrig},
    {stString, etNone, SyncPrevCurrText, LCIDXlat},
    {stString, etEditor, SyncComment, LCIDComment},
}};

}  // namespace

TUVOTranslatorForm::TUVOTranslatorForm(TComponent* AOwner) : TForm(AOwner) {
  // The form is a child window of the panel its application provides.
  if (GlobalParentPanel() != nullptr) SetParent(GlobalParentPanel());
  // Slots the subclass leaves alone keep this id, which the searches for real column ids pass
  // over.
  FColIds.fill(idColInvalid);
  BuildComponents();
  // Wired only after BuildComponents: FormResize uses UVOGrid, a pointer that has no value until
  // the grid is made, and the size set there could already fire the event.
  OnCreate = TNotifyEvent(this, &TUVOTranslatorForm::FormCreate);
  OnShow = TNotifyEvent(this, &TUVOTranslatorForm::FormShow);
  OnHide = TNotifyEvent(this, &TUVOTranslatorForm::FormHide);
  OnResize = TNotifyEvent(this, &TUVOTranslatorForm::FormResize);
  OnCloseQuery = TCloseQueryEvent(this, &TUVOTranslatorForm::FormCloseQuery);
}

// Calls the handler directly, while the members and the child components it uses are still alive;
// the base destructor takes the components afterwards.
TUVOTranslatorForm::~TUVOTranslatorForm() {
  FormDestroy(this);
}

// The form owns the item and Parent shows it, in the order of the calls. Submenus and separators
// pass a null Handler and get no click event.
TMenuItem* TUVOTranslatorForm::NewItem(TMenuItem* Parent, const String& Name, const String& Caption,
                                       void (TUVOTranslatorForm::*Handler)(TObject*)) {
  auto* item = new TMenuItem(this);
  item->SetName(Name);
  item->SetCaption(Caption);
  item->SetHelpContext(hcUVOActionPopupMenu);
  if (Handler != nullptr) item->OnClick = TNotifyEvent(this, Handler);
  Parent->Add(item);
  return item;
}

// The order of creation matters: the image list and the action list come before BuildActions, the
// actions before the menu item and the toolbar that use them, and pnlGrid before the grid,
// splitter and results panel placed on it.
void TUVOTranslatorForm::BuildComponents() {
  SetName(u"UVOTranslatorForm");
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetKeyPreview(true);
  ToolBarImageList = new TImageList(this);
  ToolBarImageList->SetName(u"ToolBarImageList");
  ActionList = new TActionList(this);
  ActionList->SetName(u"ActionList");
  ActionList->SetImages(ToolBarImageList);
  BuildActions();

  popTextLabels = new TPopupMenu(this);
  popTextLabels->SetName(u"popTextLabels");
  auto* textLabels = new TMenuItem(this);
  textLabels->SetAction(ToggleTextLabels);
  popTextLabels->Items()->Add(textLabels);

  ToolBar = new TToolBar(this);
  ToolBar->SetName(u"ToolBar");
  ToolBar->SetParent(this);
  ToolBar->SetAlign(alTop);
  ToolBar->SetCaption(sToolBarCaption);
  ToolBar->SetAutoSize(true);
  ToolBar->SetBorderWidth(1);
  ToolBar->SetButtonHeight(24);
  ToolBar->SetButtonWidth(25);
  ToolBar->SetEdgeBorders({ebLeft, ebTop, ebRight, ebBottom});
  ToolBar->SetFlat(true);
  ToolBar->SetImages(ToolBarImageList);
  ToolBar->SetPopupMenu(popTextLabels);
  ToolBar->SetShowHint(true);
  ToolBar->SetWrapable(false);
  BuildToolBar();

  StatusBar = new TStatusBar(this);
  StatusBar->SetName(u"StatusBar");
  StatusBar->SetParent(this);
  StatusBar->SetAlign(alBottom);
  StatusBar->SetSizeGrip(false);
  for (Integer width : {100, 50, 50, 50, 50}) StatusBar->Panels().Add()->SetWidth(width);

  pnlGrid = new TPanel(this);
  pnlGrid->SetName(u"pnlGrid");
  pnlGrid->SetParent(this);
  pnlGrid->SetAlign(alClient);
  pnlGrid->SetBevelOuter(bvNone);

  UVOGridPopupMenu = new TPopupMenu(this);
  UVOGridPopupMenu->SetName(u"UVOGridPopupMenu");
  UVOGridPopupMenu->OnPopup = TNotifyEvent(this, &TUVOTranslatorForm::UVOGridPopupMenuPopup);
  TMenuItem* root = UVOGridPopupMenu->Items();
  FilterMenu = NewItem(root, u"FilterMenu", sFilterMenu, nullptr);
  FilterShowAll = NewItem(FilterMenu, u"FilterShowAll", sShowAllItem, &TUVOTranslatorForm::ProcessShowAllFilterClick);
  FilterToggle = NewItem(FilterMenu, u"FilterToggle", sToggleItem, &TUVOTranslatorForm::ProcessToggleFilterClick);
  FilterShowNone =
      NewItem(FilterMenu, u"FilterShowNone", sShowNoneItem, &TUVOTranslatorForm::ProcessShowNoneFilterClick);
  FilterSep1 = NewItem(FilterMenu, u"FilterSep1", u"-", nullptr);
  FilterShowString =
      NewItem(FilterMenu, u"FilterShowString", sFilterShowString, &TUVOTranslatorForm::ProcessShowStringFilterClick);
  // Ends the fixed part of the filter menu, six items in all; InitFilters adds the status items
  // behind it. Items put in later would break the index arithmetic unless they come before
  // InitFilters runs.
  FilterSep2 = NewItem(FilterMenu, u"FilterSep2", u"-", nullptr);
  ColumnMenu = NewItem(root, u"ColumnMenu", sColumnMenu, nullptr);
  ColumnShowAll = NewItem(ColumnMenu, u"ColumnShowAll", sShowAllItem, &TUVOTranslatorForm::ProcessShowAllColumnClick);
  ColumnToggle = NewItem(ColumnMenu, u"ColumnToggle", sToggleItem, &TUVOTranslatorForm::ProcessToggleColumnClick);
  ColumnShowNone =
      NewItem(ColumnMenu, u"ColumnShowNone", sShowNoneItem, &TUVOTranslatorForm::ProcessShowNoneColumnClick);
  // Ends the four fixed items of the column menu, whose count InitColumns notes in the menu's tag.
  ColumnSeparator = NewItem(ColumnMenu, u"ColumnSeparator", u"-", nullptr);
  EditMenu = NewItem(root, u"EditMenu", sEditMenu, nullptr);
  RepositoryMenu = NewItem(root, u"RepositoryMenu", sRepositoryMenu, nullptr);
  NewItem(RepositoryMenu, u"RepositoryAddStringsToRep", sRepositoryAddStringsToRep,
          &TUVOTranslatorForm::AddStringsToRep);
  NewItem(RepositoryMenu, u"RepositoryGetStringsFromRep", sRepositoryGetStringsFromRep,
          &TUVOTranslatorForm::GetStringsFromRep);
  FontMenu = NewItem(root, u"FontMenu", sFontMenu, nullptr);
  NewItem(root, u"N1", u"-", nullptr);

  UVOGrid = new TUVOGrid(pnlGrid);
  UVOGrid->SetName(u"UVOGrid");
  UVOGrid->SetAlign(alClient);
  UVOGrid->SetDefaultRowHeight(kDefaultRowHeight);
  UVOGrid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine});
  UVOGrid->SetEditingAllowed(false);
  UVOGrid->SetPopupMenu(UVOGridPopupMenu);
  UVOGrid->OnColumnMoved = TMovedEvent(this, &TUVOTranslatorForm::UVOGridColumnMoved);
  UVOGrid->OnCellValueChangedEvent = TCellValueChangedEvent(this, &TUVOTranslatorForm::UVOGridCellValueChangedEvent);
  UVOGrid->OnCompareCellValues = TCompareCellValuesEvent(this, &TUVOTranslatorForm::UVOGridCompareCellValues);
  UVOGrid->OnHomeClick = TNotifyEvent(this, &TUVOTranslatorForm::UVOGridHomeClick);
  UVOGrid->OnFixedColClick = TFixedClickEvent(this, &TUVOTranslatorForm::UVOGridFixedColClick);
  UVOGrid->OnGetCellValue = TGetCellValueEvent(this, &TUVOTranslatorForm::UVOGridGetCellValue);
  UVOGrid->OnSetCellValue = TSetCellValueEvent(this, &TUVOTranslatorForm::UVOGridSetCellValue);
  UVOGrid->OnGetEditText = TGetEditEvent(this, &TUVOTranslatorForm::UVOGridGetEditText);
  UVOGrid->OnSetEditText = TSetEditEvent(this, &TUVOTranslatorForm::UVOGridSetEditText);
  UVOGrid->OnInplaceComboBoxCloseUp = TNotifyEvent(this, &TUVOTranslatorForm::UVOGridInplaceComboBoxCloseUp);
  UVOGrid->OnInplaceComboBoxShowing =
      TInplaceComboBoxShowingEvent(this, &TUVOTranslatorForm::UVOGridInplaceComboBoxShowing);
  UVOGrid->OnProcessFilters = TProcessFiltersEvent(this, &TUVOTranslatorForm::UVOGridProcessFilters);
  UVOGrid->OnAddedToRepository = TAddedToRepositoryEvent(this, &TUVOTranslatorForm::UVOGridAddedToRepository);
  UVOGrid->OnPulledFromRepository = TPulledFromRepositoryEvent(this, &TUVOTranslatorForm::UVOGridPulledFromRepository);

  Splitter = new TSplitter(this);
  Splitter->SetName(u"Splitter");
  Splitter->SetParent(pnlGrid);
  Splitter->SetAlign(alBottom);
  Splitter->SetHeight(3);
  Splitter->SetVisible(false);

  pnlSearchResults = new TPanel(this);
  pnlSearchResults->SetName(u"pnlSearchResults");
  pnlSearchResults->SetParent(pnlGrid);
  pnlSearchResults->SetAlign(alBottom);
  // Three pixels of height leave a strip to dock on while the panel holds no search results.
  pnlSearchResults->SetHeight(3);
  pnlSearchResults->SetBevelOuter(bvNone);
  pnlSearchResults->SetDockSite(true);
  pnlSearchResults->OnDockDrop = TDockDropEvent(this, &TUVOTranslatorForm::pnlSearchResultsDockDrop);
  pnlSearchResults->OnUnDock = TUnDockEvent(this, &TUVOTranslatorForm::pnlSearchResultsUnDock);
}

// The two parts are joined with no separator added, so one of them has to bring it. FTranslator
// must be set, which is why FormCreate takes the translator before anything else.
String TUVOTranslatorForm::RegKey() {
  return UVOBaseRegKey() + FTranslator->TranslatorSubKey();
}

void TUVOTranslatorForm::FormCreate(TObject*) {
  FTranslator = GetTranslator();
  {
    win::TRegistry reg;
    if (reg.OpenKey(RegKey(), false)) {
      // Read into a copy, so that a layout that breaks off halfway leaves FColIds as the subclass
      // set it.
      TUVOColIds stored = FColIds;
      bool complete = true;
      for (Integer i = 0; i < static_cast<Integer>(stored.size()) && complete; ++i) {
        const String name = Format(sColValue, {i});
        // A missing value or one of another type ends the loop, and the whole stored layout is
        // dropped.
        complete = reg.GetDataType(name) == win::TRegDataType::rdInteger;
        // Only the low byte counts: a stored 261 (0x105) becomes id 5. The permutation test below
        // then decides whether the result fits.
        if (complete) stored[static_cast<std::size_t>(i)] = static_cast<TUVOAllColId>(reg.ReadInteger(name) & 0xFF);
      }
      // A stored layout is taken only when it shows each of the translator's
      // columns once; anything else (an edited or damaged setting) keeps the
      // default one, so that the editor still starts.
      if (complete && std::is_permutation(stored.begin(), stored.end(), FColIds.begin())) FColIds = stored;
    }
  }
  FUseObjectDelimiter = false;
  pnlGrid->SetCaption(String());
  FFileDate = 0;
  FMgr.reset();
  // Taken before GlobalConfigureChildForm gets to change the form, so it holds the height from
  // before that call.
  FButtonHeightHold = ToolBar->ButtonHeight();
  if (GlobalConfigureChildForm) GlobalConfigureChildForm(this, false);
  InitFilters();
  // Has to follow the reading of the layout, as the columns are defined in the order of FColIds.
  InitColumns();
  Splitter->SetVisible(false);
  pnlSearchResults->SetHeight(3);
  // The grid starts hidden; until it is shown, GetCurrID answers an empty string and FormEnter
  // leaves the focus alone.
  UVOGrid->SetVisible(false);
  // The list is kept so that FormDestroy can unregister the same shortcuts that are registered
  // here.
  FUVOShortcuts.clear();
  for (TAction* action : {EditFind, EditReset, ShowMultiLineEdit, FileSave, CopyPrevLine, CopyPrevXlat, CopyOrig,
                          ChangeToXlat, FindNext, SelectAll, ShowSettingsAction})
    FUVOShortcuts.push_back(MakeUVOShortcutFromAction(this, keDown, *action));
  RegisterUVOShortcuts(FUVOShortcuts);
  OnEnter = TNotifyEvent(this, &TUVOTranslatorForm::FormEnter);
}

// Without a translator FormCreate never got past its first step, for example because a subclass
// constructor threw, so there is nothing to store or unregister.
void TUVOTranslatorForm::FormDestroy(TObject*) {
  TUVOTranslator* translator = FTranslator;
  if (translator == nullptr) return;
  {
    win::TRegistry reg;
    // Unlike the read in FormCreate, this creates the key when it does not exist yet.
    if (reg.OpenKey(RegKey(), true)) {
      // Slot 0 is written as id 0 whatever FColIds holds there; the loop stores the other slots
      // from 1 on.
      reg.WriteInteger(Format(sColValue, {0}), 0);
      for (Integer i = 1; i < static_cast<Integer>(FColIds.size()); ++i)
        reg.WriteInteger(Format(sColValue, {i}), FColIds[static_cast<std::size_t>(i)]);
    }
  }
  // Uses the same key as the layout; LoadColumnWidth reads the widths back in InitColumns.
  UVOGrid->SaveColumnWidth(RegKey());
  FMgr.reset();
  UnRegisterUVOShortcuts(FUVOShortcuts);
  // The registry of file types may be gone by now, or the type already taken out of it, so both
  // are checked before unregistering.
  if (translator->UVOFileType() && UVOFileTypes && UVOFileTypes->IndexOf(translator->UVOFileType()) >= 0)
    UnRegisterUVOFileType(translator->UVOFileType());
}

// Must run only once for a form: a second run would count the status items as fixed ones and move
// the start index behind them.
void TUVOTranslatorForm::InitFilters() {
  // The tag holds the position of the first status item. With the six fixed items of
  // BuildComponents it is 6, so filter index 2 is menu item 8.
  FilterMenu->SetTag(FilterMenu->Count());
  const Integer mask = IsTranslatorMode() ? kTranslatorFilterMask : kFilterMask;
  for (Integer id = 0; id < static_cast<Integer>(FilterCaptions.size()); ++id) {
    if ((mask & (1 << id)) == 0) continue;
    TMenuItem* item = NewItem(FilterMenu, String(), FilterCaptions[static_cast<std::size_t>(id)],
                              &TUVOTranslatorForm::ProcessFilterClick);
    item->SetChecked(true);
    // The id goes into the tag because the position alone would not give it if the mask left out
    // an id in the middle.
    item->SetTag(id);
    item->SetHelpContext(FilterMenu->HelpContext());
  }
}

// Without a file type the answer is an empty TColInfo, so the columns can still be built, just
// without captions.
TColInfo TUVOTranslatorForm::ColInfo(TUVOAllColId Id) {
  const ComPtr<IUVOFileType>& type = FTranslator->UVOFileType();
  return type ? type->GetColumnInfo(Id) : TColInfo{};
}

Integer TUVOTranslatorForm::TextWidthOf(const String& S) {
  return UVOGrid->Canvas()->TextWidth(S) + PPI96(5, 96) + UVOGrid->RowHeights(0);
}

// Turns FColIds into column definitions, slot by slot. Ids above idColComment get no definition,
// so they have to stand at the end of FColIds: EnumToCol counts slots while the grid counts
// definitions, and a gap in between would shift the two apart.
void TUVOTranslatorForm::InitColumns() {
  ColumnMenu->SetTag(ColumnMenu->Count());
  auto& defs = static_cast<TColDefs&>(*UVOGrid->ColDefs());
  // The definitions are made anew from the current layout, so old ones must go first.
  defs.Clear();
  for (TUVOAllColId id : FColIds) {
    if (id > idColComment) continue;
    const TColInfo info = ColInfo(id);
    const TColumnKind& kind = kColumnKinds[id];
    // Stays empty except for the status and translation columns; the action name stays empty
    // except for the status and comment columns.
    TValidateEvent validate;
    String action;
    if (id == idColStatus) {
      validate = TValidateEvent(this, &TUVOTranslatorForm::ValidateStatus);
      action = SActionStatus;
    } else if (id == idColCurr) {
      validate = TValidateEvent(this, &TUVOTranslatorForm::ValidateText);
    } else if (id == idColComment) {
      action = SActionComment;
    }
    defs.Add(info.Search, info.Caption, action, kind.SortType, validate, id, sdNone, kind.EditType, kind.Sync,
             kind.LCIDType);
  }
  // Needs the final layout, and passes -1 when no slot shows the status.
  UVOGrid->SetStatusCol(EnumToCol(idColStatus));
  UVOGrid->SetColCount(defs.Count());
  const Integer indexCol = EnumToCol(idColIndex);
  // The index column gets room for five digits instead of the width of its caption.
  if (indexCol >= 0) UVOGrid->SetColWidths(indexCol, TextWidthOf(u"00000"));
  for (Integer c = 1; c < defs.Count(); ++c) UVOGrid->SetColWidths(c, TextWidthOf(defs.Items(c)->Caption()));
  // Comes after the default widths, so that widths the user has stored win over them.
  UVOGrid->LoadColumnWidth(RegKey());
  UVOGrid->SetOptions(TGridOptions::FromBits(kGridOptions));
  // The grid may have no drop-down; if it has one, it offers just the entries of StatusNames.
  if (TUVOComboBox* combo = UVOGrid->InplaceComboBox()) {
    combo->SetVisible(false);
    combo->Items().Clear();
    for (const String& name : StatusNames) combo->Items().Add(name);
  }
}

Integer TUVOTranslatorForm::EnumToCol(Integer AId) const {
  for (std::size_t i = 0; i < FColIds.size(); ++i)
    if (FColIds[i] == AId) return static_cast<Integer>(i);
  return -1;
}

// Index counts from the first status item, not from the top of the menu. With a tag of 6 and seven
// status items the menu has 13 entries, so index 6 is the last valid one and index 7 answers
// false.
bool TUVOTranslatorForm::FilterChecked(Integer Index) const {
  const Integer at = static_cast<Integer>(FilterMenu->Tag()) + Index;
  return Index >= 0 && at < FilterMenu->Count() && FilterMenu->Items(at)->Checked();
}

// An index outside the status items is ignored, so the fixed items can't be checked by mistake.
void TUVOTranslatorForm::SetFilterChecked(Integer Index, bool Value) {
  const Integer at = static_cast<Integer>(FilterMenu->Tag()) + Index;
  if (Index >= 0 && at < FilterMenu->Count()) FilterMenu->Items(at)->SetChecked(Value);
}

// Answers -1 for an index outside the status items; valid ids start at 0.
Integer TUVOTranslatorForm::FilterId(Integer Index) const {
  const Integer at = static_cast<Integer>(FilterMenu->Tag()) + Index;
  return Index >= 0 && at < FilterMenu->Count() ? static_cast<Integer>(FilterMenu->Items(at)->Tag()) : -1;
}

void TUVOTranslatorForm::SetFilterId(Integer Index, Integer Value) {
  const Integer at = static_cast<Integer>(FilterMenu->Tag()) + Index;
  if (Index >= 0 && at < FilterMenu->Count()) FilterMenu->Items(at)->SetTag(Value);
}

Integer TUVOTranslatorForm::GetFilteredRows() const {
  // Counts the status items and not grid rows: 13 entries with a tag of 6 give 7.
  return FilterMenu == nullptr ? -1 : FilterMenu->Count() - static_cast<Integer>(FilterMenu->Tag());
}

// Repeats the grid's move in FColIds, shifting the slots between the two positions by one. With
// slots A B C D, a move from 1 to 3 gives A C D B and one from 3 to 1 gives A D B C. The indexes
// are not checked, so both must be valid slots.
void TUVOTranslatorForm::UVOGridColumnMoved(TObject*, Integer FromIndex, Integer ToIndex) {
  const TUVOAllColId moved = FColIds[static_cast<std::size_t>(FromIndex)];
  if (FromIndex < ToIndex) {
    for (Integer i = FromIndex; i < ToIndex; ++i) FColIds[static_cast<std::size_t>(i)] = FColIds[i + 1];
  } else {
    for (Integer i = FromIndex; i > ToIndex; --i) FColIds[static_cast<std::size_t>(i)] = FColIds[i - 1];
  }
  FColIds[static_cast<std::size_t>(ToIndex)] = moved;
  // Moving any column may shift the status column, so the grid is told its number again.
  UVOGrid->SetStatusCol(EnumToCol(idColStatus));
}

void TUVOTranslatorForm::EditFile(const String& AFileName) {
  LoadFromFile(AFileName, GlobalPoint.Col, GlobalPoint.Row);
  // The point serves one opening only; with -1 in both fields the next file opens at its first
  // cell. If LoadFromFile throws, the point stays.
  GlobalPoint = {-1, -1};
}

void TUVOTranslatorForm::ChangeSize(TObject*) {
  if (GlobalConfigureChildForm) GlobalConfigureChildForm(this, true);
}

String TUVOTranslatorForm::GetCurrID() {
  const Integer col = EnumToCol(idColId);
  // A layout without an identifier column also gives an empty string.
  if (!UVOGrid->Visible() || col < 0 || !UVOGrid->ShowRow(UVOGrid->Row())) return String();
  return UVOGrid->Cells(col, UVOGrid->Row());
}

// The base form makes no distinction between rows; a subclass with several kinds overrides this.
bool TUVOTranslatorForm::IsSelectionOfOneType(Integer) {
  return true;
}

void TUVOTranslatorForm::FormShow(TObject*) {
  SetVisible(true);
  // The search results window is shared, so the form being shown hands it its own grid.
  if (frmUVOSearchResults != nullptr) frmUVOSearchResults->SetGrid(UVOGrid);
  // Inside the IDE the form is fitted to the panel that hosts it.
  if (InIDE && GlobalParentPanel() != nullptr) {
    SetClientWidth(GlobalParentPanel()->Width());
    SetClientHeight(GlobalParentPanel()->Height());
  }
}

void TUVOTranslatorForm::FormResize(TObject*) {
  UVOGrid->UpdateRow(0);
}

// Closes the file without saving. The selection and the search results are dropped first, while
// the manager still exists. Releasing FMgr also makes IsDirty answer false, even though FDirtyList
// keeps its entries.
void TUVOTranslatorForm::FormHide(TObject*) {
  UVOGrid->ClearRangeSelection(true);
  if (frmUVOSearchResults != nullptr) frmUVOSearchResults->RequestToClear(false);
  FFileName.clear();
  FMgr.reset();
  SetVisible(false);
}

void TUVOTranslatorForm::FormEnter(TObject*) {
  // Focusing a control that can't take the focus raises an error, hence both checks.
  if (UVOGrid->Visible() && UVOGrid->CanFocus()) UVOGrid->SetFocus();
}

void TUVOTranslatorForm::Deactivate() {
  TForm::Deactivate();
  // A question box of the form itself takes the activation too; the flag keeps that from flushing
  // the grid.
  if (!ModalDlgFlag) UVOGrid->Flush();
}

namespace uvotranslatorform {

void Initialize() {
  // The count goes up on each call, also on those that return here, so every start needs its own
  // Finalize.
  if (UnitStarts++ > 0) return;
  // The order is fixed: the position of a caption is its filter id and its bit in the filter
  // masks.
  FilterCaptions = {SShowUntranslated,    SShowTranslated, SShowAutoTranslated, SShowUnused,
                    SShowNewlyTranslated, SShowHold,       SShowDoNotTranslate, SShowEgged};
  StatusNames = {SStatusUntranslated, SStatusTranslated};
  // Has to be saved before the option below overwrites it, or Finalize would put back the wrong
  // status.
  FoundTranslatedStatus = TranslatedStatus;
  if (UVOINTOptionProps && UVOINTOptionProps->UseNewlyTranslated->Value()) TranslatedStatus = rsNewlyTranslated;
  // Set before the registry is read, so a missing key or value leaves the defaults and not what an
  // earlier start had loaded.
  RevertToOrig = 0;
  RevertToOrig_DontAskAgain = false;
  win::TRegistry reg;
  if (reg.OpenKey(UVOBaseRegKey(), false)) {
    if (reg.ValueExists(sRevertToOrig)) RevertToOrig = reg.ReadInteger(sRevertToOrig);
    if (reg.ValueExists(sRevertToOrigDontAskAgain)) RevertToOrig_DontAskAgain = reg.ReadBool(sRevertToOrigDontAskAgain);
  }
}

void Finalize() {
  // Testing for 0 first keeps the count from going negative on a call without a start. With two
  // starts the first call goes from 2 to 1 and returns, the second reaches 0 and does the work.
  if (UnitStarts == 0 || --UnitStarts > 0) return;
  win::TRegistry reg;
  // Creates the key if needed, so the answers are kept even when nothing was stored before.
  if (reg.OpenKey(UVOBaseRegKey(), true)) {
    reg.WriteInteger(sRevertToOrig, RevertToOrig);
    reg.WriteBool(sRevertToOrigDontAskAgain, RevertToOrig_DontAskAgain);
  }
  FilterCaptions = {};
  StatusNames = {};
  TranslatedStatus = FoundTranslatedStatus;
}

}  // namespace uvotranslatorform

}  // namespace uvobase
