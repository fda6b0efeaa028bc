// The find dialog: its controls, showing it, its pages and their
// validation, the pattern fonts and the docking of the results.
#include "translation/manager/uvofind.h"

#include <utility>

#include "platform/pantil/controls_place.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_referencefont.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvoselectfontdlg.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

// Builds one modal dialog with two pages, a search of the current grid and a search in files, and
// runs it. ShowSearchDlg picks the visible pages and shows the form; FormShow then settles fonts
// and layout, and OKButtonClick lets the dialog close with mrOk once the active page validates. A
// file search is started from ShowSearchDlg after the dialog has closed, while for a grid search
// the caller just receives the result. The form, the results window and the font picker are global
// objects made by Initialize and freed by Finalize, so most entry points test the globals for null
// before use. The docking methods move the results window in and out of a host panel, whose Tag
// keeps the height to restore.
TfrmUVOSearchForm* frmUVOSearchForm = nullptr;

namespace {

constexpr Integer kFindHelpContext = 7101;
constexpr Integer kFindInFilesHelpContext = 7102;
const String sOK = u"确定";
const String sCancel = u"取消";
const String sHelp = u"帮助(&H)";
const String sFind = u"查找";
const String sFindInFiles = u"在文件中查找";
const String sFindWhat = u"查找内容(&T):";
const String sChooseFont = u"选择一种字体";
const String sOptions = u"选项";
const String sCaseSensitive = u"区分大小写(&C)";
const String sWholeWordsOnly = u"全字匹配(&W)";
const String sIgnorePickLetters = u"忽略选择字母(&I)";
const String sScope = u"范围";
const String sGlobalScope = u"全局(&G)";
const String sSelectedRows = u"选定的行(&S)";
const String sColumns = u"列(&O)";
const String sWhere = u"位置";
const String sSearchProject = u"在工程中搜索文件(&P)";
const String sSearchAllProjects = u"在所有工程中搜索(&A)";
const String sSearchNode = u"在节点中搜索(&N)";
const String sFileTypes = u"文件类型(&F)";
const String sSync = u"保持检查列表同步(&S)";
const String sHistoryKeyPath = u"History Lists\\hlTMSearchText";

// The form owns the new action, so it is freed with the form and callers keep a plain pointer.
TAction* NewAction(TfrmUVOSearchForm* Form, const String& Name, const String& Category, const TNotifyEvent& Execute) {
  auto* action = new TAction(Form);
  action->SetName(Name);
  action->SetActionList(Form->ActionList);
  action->SetCategory(Category);
  action->OnExecute = Execute;
  return action;
}

}  // namespace

// Creates the whole control tree in code. The order matters where one object is handed to another:
// the select-all menu must exist before the check lists that take it, and a group box before the
// controls placed in it.
TfrmUVOSearchForm::TfrmUVOSearchForm(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frmUVOSearchForm");
  SetCaption(sSearchFormCaption);
  SetBorderStyle(bsDialog);
  SetKeyPreview(true);
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 420, 430);

  pnlBottom = Place<TPanel>(this, this, u"pnlBottom");
  pnlBottom->SetAlign(alBottom);
  pnlBottom->SetBevelOuter(bvNone);
  OKButton = Place<TButton>(this, pnlBottom, u"OKButton", sOK);
  OKButton->SetDefault(true);
  // OK is given no modal result of its own, unlike Cancel, because OKButtonClick must be able to
  // keep the dialog open when validation fails.
  OKButton->OnClick = TNotifyEvent(this, &TfrmUVOSearchForm::OKButtonClick);
  CancelButton = Place<TButton>(this, pnlBottom, u"CancelButton", sCancel);
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
  HelpButton = Place<TButton>(this, pnlBottom, u"HelpButton", sHelp);

  popmnuSelectAll = new TPopupMenu(this);
  popmnuSelectAll->SetName(u"popmnuSelectAll");
  popmnuSelectAll->OnPopup = TNotifyEvent(this, &TfrmUVOSearchForm::popmnuSelectAllPopup);
  SelectAllItem = new TMenuItem(this);
  SelectAllItem->SetName(u"SelectAllItem");
  SelectAllItem->OnClick = TNotifyEvent(this, &TfrmUVOSearchForm::SelectAllItemClick);
  popmnuSelectAll->Items()->Add(SelectAllItem);

  pgctrlSearch = Place<TPageControl>(this, this, u"pgctrlSearch");
  pgctrlSearch->SetAlign(alClient);
  pgctrlSearch->OnChange = TNotifyEvent(this, &TfrmUVOSearchForm::pgctrlSearchChange);
  tabSearch = Place<TTabSheet>(this, pgctrlSearch, u"tabSearch", sFind);
  // The tag ties a tab sheet to its TSearchTab value; ShowSearchDlg reads it back to decide which
  // pages to show.
  tabSearch->SetTag(stSearch);
  tabSearchInFiles = Place<TTabSheet>(this, pgctrlSearch, u"tabSearchInFiles", sFindInFiles);
  tabSearchInFiles->SetTag(stSearchInFiles);

  pnlSearch = Place<TPanel>(this, tabSearch, u"pnlSearch");
  pnlSearch->SetAlign(alTop);
  // The fixed height counts: pgctrlSearchChange fits the dialog to the height of the page's first
  // child, which is this panel.
  pnlSearch->SetHeight(330);
  Label1 = Place<TLabel>(this, pnlSearch, u"Label1", sFindWhat);
  cmboxSearchText = Place<TUVOHistoryComboBox>(this, pnlSearch, u"cmboxSearchText");
  cmboxSearchText->SetTabStop(true);
  Label1->SetFocusControl(cmboxSearchText);
  btnSearchFont = Place<TSpeedButton>(this, pnlSearch, u"btnSearchFont");
  btnSearchFont->SetHint(sChooseFont);
  OptionsGroup = Place<TGroupBox>(this, pnlSearch, u"OptionsGroup", sOptions);
  chkboxCaseSensitive = Place<TCheckBox>(this, OptionsGroup, u"chkboxCaseSensitive", sCaseSensitive);
  chkboxWholeWordsOnly = Place<TCheckBox>(this, OptionsGroup, u"chkboxWholeWordsOnly", sWholeWordsOnly);
  chkboxIgnorePickLetters = Place<TCheckBox>(this, OptionsGroup, u"chkboxIgnorePickLetters", sIgnorePickLetters);
  ScopeGroup = Place<TGroupBox>(this, pnlSearch, u"ScopeGroup", sScope);
  rbGlobalScope = Place<TRadioButton>(this, ScopeGroup, u"rbGlobalScope", sGlobalScope);
  rbGlobalScope->SetChecked(true);
  rbSelectedRows = Place<TRadioButton>(this, ScopeGroup, u"rbSelectedRows", sSelectedRows);
  ColumnGroup = Place<TGroupBox>(this, pnlSearch, u"ColumnGroup", sColumns);
  chklboxColumns = Place<TCheckListBox>(this, ColumnGroup, u"chklboxColumns");
  chklboxColumns->SetPopupMenu(popmnuSelectAll);

  pnlFileSearch = Place<TPanel>(this, tabSearchInFiles, u"pnlFileSearch");
  pnlFileSearch->SetAlign(alTop);
  pnlFileSearch->SetHeight(330);
  Label3 = Place<TLabel>(this, pnlFileSearch, u"Label3", sFindWhat);
  cmboxFileSearchText = Place<TUVOHistoryComboBox>(this, pnlFileSearch, u"cmboxFileSearchText");
  cmboxFileSearchText->SetTabStop(true);
  Label3->SetFocusControl(cmboxFileSearchText);
  btnFileSearchFont = Place<TSpeedButton>(this, pnlFileSearch, u"btnFileSearchFont");
  btnFileSearchFont->SetHint(sChooseFont);
  btnFileSearchFont->SetBounds(380, 8, 22, 22);
  FileWhereGroup = Place<TGroupBox>(this, pnlFileSearch, u"FileWhereGroup", sWhere);
  rbSearchProject = Place<TRadioButton>(this, FileWhereGroup, u"rbSearchProject", sSearchProject);
  rbSearchProject->SetChecked(true);
  rbSearchAllProjects = Place<TRadioButton>(this, FileWhereGroup, u"rbSearchAllProjects", sSearchAllProjects);
  rbSearchNode = Place<TRadioButton>(this, FileWhereGroup, u"rbSearchNode", sSearchNode);
  FileTypeGroup = Place<TGroupBox>(this, pnlFileSearch, u"FileTypeGroup", sFileTypes);
  pnlNoteTabs = Place<TPanel>(this, FileTypeGroup, u"pnlNoteTabs");
  pnlNoteTabs->SetAlign(alLeft);
  chklboxFileType = Place<TCheckListBox>(this, pnlNoteTabs, u"chklboxFileType");
  chklboxFileType->SetAlign(alClient);
  chklboxFileType->SetPopupMenu(popmnuSelectAll);
  chklboxFileType->OnClick = TNotifyEvent(this, &TfrmUVOSearchForm::chklboxFileTypeClick);
  chklboxFileType->OnClickCheck = TNotifyEvent(this, &TfrmUVOSearchForm::chklboxFileTypeClickCheck);
  Splitter1 = Place<TSplitter>(this, FileTypeGroup, u"Splitter1");
  pnlFields = Place<TPanel>(this, FileTypeGroup, u"pnlFields");
  pnlFields->SetAlign(alClient);
  chkboxSync = Place<TCheckBox>(this, FileTypeGroup, u"chkboxSync", sSync);
  chkboxSync->SetAlign(alBottom);
  chkboxSync->OnClick = TNotifyEvent(this, &TfrmUVOSearchForm::chkboxSyncClick);
  FileOptionsGroup = Place<TGroupBox>(this, pnlFileSearch, u"FileOptionsGroup", sOptions);
  chkboxFileCaseSensitive = Place<TCheckBox>(this, FileOptionsGroup, u"chkboxFileCaseSensitive", sCaseSensitive);
  chkboxFileWholeWordsOnly = Place<TCheckBox>(this, FileOptionsGroup, u"chkboxFileWholeWordsOnly", sWholeWordsOnly);
  chkboxFileIgnorePickLetters =
      Place<TCheckBox>(this, FileOptionsGroup, u"chkboxFileIgnorePickLetters", sIgnorePickLetters);

  ActionList = new TActionList(this);
  ActionList->SetName(u"ActionList");
  SearchFont = NewAction(this, u"SearchFont", u"Font", TNotifyEvent(this, &TfrmUVOSearchForm::SearchFontExecute));
  FileSearchFont =
      NewAction(this, u"FileSearchFont", u"Font", TNotifyEvent(this, &TfrmUVOSearchForm::FileSearchFontExecute));
  HelpCommand = NewAction(this, u"HelpCommand", u"Help", TNotifyEvent(this, &TfrmUVOSearchForm::HelpCommandExecute));
  HelpCommand->SetCaption(sHelp);
  // The speed buttons and the help button go through the actions, so a click and any other trigger
  // of the action run the same handler. The action is looked up through the form at click time.
  btnSearchFont->OnClick = [this](TObject*) { SearchFont->Execute(); };
  btnFileSearchFont->OnClick = [this](TObject*) { FileSearchFont->Execute(); };
  HelpButton->OnClick = [this](TObject*) { HelpCommand->Execute(); };
  ImageList = new TImageList(this);
  ImageList->SetName(u"ImageList");
  popmnuSearchFont = new TPopupMenu(this);
  popmnuSearchFont->SetName(u"popmnuSearchFont");

  // Creation.
  for (TUVOHistoryComboBox* box : {cmboxSearchText, cmboxFileSearchText}) {
    // Both boxes use the same registry path and root key, so the two pages draw on one common
    // history. Key path and root key must be set before LoadHistory, which has nothing else to
    // tell it where to read.
    box->Items().Clear();
    box->SetKeyPath(sHistoryKeyPath);
    box->SetRootKey(UVOBaseRegKey());
    box->LoadHistory();
  }
  // Starting values only; FormShow works both out again from the pattern font whenever the dialog
  // is shown.
  FSearchLCID = UVODefaultLCID();
  FSearchInFilesLCID = FSearchLCID;
  OnShow = TNotifyEvent(this, &TfrmUVOSearchForm::FormShow);
  OnKeyDown = TKeyEvent(this, &TfrmUVOSearchForm::FormKeyDown);
}

// The global is cleared only if it still points to this object, so freeing another instance leaves
// it alone. During Finalize it is already null and the test simply fails.
TfrmUVOSearchForm::~TfrmUVOSearchForm() {
  FreeListBoxes();
  if (frmUVOSearchForm == this) frmUVOSearchForm = nullptr;
}

// Returns 0 without showing anything when ActiveTab is not among Tabs or the form has not been
// created. Otherwise it returns the result of ShowModal.
Integer ShowSearchDlg(TSearchTabs Tabs, TSearchTab ActiveTab, TUVOGrid* Grid) {
  TfrmUVOSearchForm* form = frmUVOSearchForm;
  if (!Tabs.Contains(ActiveTab) || !form) return 0;
  // The grid and the active page are set before ShowModal because FormShow depends on both.
  form->SetGrid(Grid);
  for (Integer i = 0; i < form->pgctrlSearch->PageCount(); ++i) {
    TTabSheet* page = form->pgctrlSearch->Pages(i);
    const auto tag = static_cast<TSearchTab>(page->Tag());
    const bool shown = Tabs.Contains(tag);
    page->SetTabVisible(shown);
    if (shown && tag == ActiveTab) form->pgctrlSearch->SetActivePage(page);
  }
  // The same form object serves each call, so the result left by the previous run is cleared
  // first.
  form->SetModalResult(mrNone);
  const TModalResult result = form->ShowModal();
  if (result == mrOk) {
    // The wait cursor lasts until the end of this block and so covers the whole file search.
    const TWaitCursor waitCursor(false);
    if (form->pgctrlSearch->ActivePage() == form->tabSearchInFiles) {
      if (frmUVOSearchResults) frmUVOSearchResults->SetPersistentResults(true);
      // The outcome of the file search goes into the form's ModalResult; the value returned below
      // was taken earlier and stays mrOk.
      form->SetModalResult(form->ProcessSearchInFiles());
    }
  }
  return result;
}

void TfrmUVOSearchForm::FormShow(TObject*) {
  // A remembered font language is kept for a grid search only if it is one of the grid's two
  // languages. For example, with 1041 remembered and a grid going from 1033 to 2052, it falls back
  // to 0, the default font entry. On the file page, or without a grid, the choice is left as it
  // was.
  if (FGrid && pgctrlSearch->ActivePage() == tabSearch && FSearchTextFontLCID != FGrid->OrigLCID() &&
      FSearchTextFontLCID != FGrid->XlatLCID())
    FSearchTextFontLCID = 0;
  TFont* font = UVOGridFonts->GetFont(FSearchTextFontLCID);
  FSearchLCID = ReferenceFont->GetLCID(font, FSearchTextFontLCID, 0);
  FSearchInFilesLCID = FSearchLCID;
  for (TUVOHistoryComboBox* box : {cmboxSearchText, cmboxFileSearchText}) {
    box->SetFont(*font);
    box->FillTextBox();
  }
  // Called directly so that size, focus and the location buttons suit the page that is already
  // active when the dialog opens.
  pgctrlSearchChange(this);
  RebuildSearchFontMenu();
}

// Fits the dialog to the active page and moves the focus to its pattern box. For the file page it
// also resets the search location, so an earlier choice there does not survive a page change or a
// new showing.
void TfrmUVOSearchForm::pgctrlSearchChange(TObject*) {
  TTabSheet* page = pgctrlSearch->ActivePage();
  if (!page) return;
  TControl* first = page->ControlCount() > 0 ? page->Controls(0) : nullptr;
  // Takes off the space the page has beyond its panel. With a client height of 430, a page of 370
  // and a panel of 330, the new client height is 430 - (370 - 330) = 390. A page shorter than its
  // panel makes the difference negative and the dialog grows.
  if (first) SetClientHeight(ClientHeight() - (page->Height() - first->Height()));
  if (page == tabSearch) {
    if (cmboxSearchText->CanFocus()) SetActiveControl(cmboxSearchText);
    return;
  }
  if (cmboxFileSearchText->CanFocus()) SetActiveControl(cmboxFileSearchText);
  rbSearchAllProjects->SetEnabled(true);
  if (GlobalParentTreeView) {
    const TTreeNode* selected = GlobalParentTreeView->Selected();
    // Searching in a node is ruled out when the selected tree node is at level 3; with no
    // selection it stays available. Without a tree view the button keeps its current state.
    rbSearchNode->SetEnabled(!selected || selected->Level() != 3);
  }
  if (rbSearchNode->Enabled())
    rbSearchNode->SetChecked(true);
  else
    rbSearchProject->SetChecked(true);
}

void TfrmUVOSearchForm::OKButtonClick(TObject*) {
  if (frmUVOSearchResults) frmUVOSearchResults->RequestToClear(true);
  const bool valid = pgctrlSearch->ActivePage() == tabSearch ? ValidateSearchPage() : ValidateFileSearchPage();
  // Setting the modal result is what ends ShowModal; after a failed check it is left alone and the
  // user can correct the input.
  if (valid) SetModalResult(mrOk);
}

// Needs at least one checked column and a non-empty pattern, tested in that order, and shows one
// error at a time. An empty column list fails like one with nothing checked.
bool TfrmUVOSearchForm::ValidateSearchPage() {
  bool anyChecked = false;
  for (Integer i = 0; i < chklboxColumns->Items().Count(); ++i) anyChecked = anyChecked || chklboxColumns->Checked(i);
  if (!anyChecked) {
    ShowError(SAtLeastOneItemSelected);
    if (chklboxColumns->CanFocus()) SetActiveControl(chklboxColumns);
    return false;
  }
  if (cmboxSearchText->Text().empty()) {
    ShowError(SStringCannotBeBlank);
    if (cmboxSearchText->CanFocus()) SetActiveControl(cmboxSearchText);
    return false;
  }
  // Reached only with valid input, so rejected patterns stay out of the history. The pattern is
  // also copied to the file page, which then starts from the same text.
  cmboxSearchText->UpdateHistory();
  cmboxFileSearchText->SetText(cmboxSearchText->Text());
  cmboxFileSearchText->UpdateHistory();
  return true;
}

// Checks the pattern, then that a file type is checked, then that each checked type has a checked
// field. Missing fields are collected rather than reported at once: with three such types the user
// gets one message of three lines.
bool TfrmUVOSearchForm::ValidateFileSearchPage() {
  if (cmboxFileSearchText->Text().empty()) {
    ShowError(SStringCannotBeBlank);
    return false;
  }
  bool anyType = false;
  String errors;
  for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i) {
    if (!chklboxFileType->Checked(i)) continue;
    anyType = true;
    // Item i of the file type list is paired with its own field list, held as F2 of TwoObjs(i), so
    // the indexes of the two must stay in step.
    const TCheckListBox& fields = *TwoObjs(i)->F2;
    bool anyField = false;
    for (Integer f = 0; f < fields.Items().Count(); ++f) anyField = anyField || fields.Checked(f);
    if (!anyField) errors += Format(SAtLeastOneFieldChecked, {chklboxFileType->Items().Strings(i)}) + u"\r\n";
  }
  // Tested before the collected errors, which are necessarily empty when no type is checked.
  if (!anyType) {
    ShowError(SAtLeastOneFileChecked);
    return false;
  }
  if (!errors.empty()) {
    ShowError(errors);
    return false;
  }
  return true;
}

void TfrmUVOSearchForm::CheckAllColumns(bool Value) {
  for (Integer i = 0; i < chklboxColumns->Items().Count(); ++i) chklboxColumns->SetChecked(i, Value);
}

void TfrmUVOSearchForm::HelpCommandExecute(TObject*) {
  ShowHelp(pgctrlSearch->ActivePage() == tabSearchInFiles ? kFindInFilesHelpContext : kFindHelpContext, String());
}

// Handles F1 only without modifier keys. The form sees the key ahead of the focused control
// because KeyPreview is on, and zeroing Key keeps it from being processed further.
void TfrmUVOSearchForm::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
  if (Key != VK_F1 || !Shift.Empty()) return;
  Key = 0;
  HelpCommand->Execute();
}

// --- Pattern fonts ---

void TfrmUVOSearchForm::RebuildSearchFontMenu() {
  // Deleting a menu item also takes it out of its parent, so removing item 0 repeatedly empties
  // the menu.
  TMenuItem* items = popmnuSearchFont->Items();
  while (items->Count() > 0) delete items->Items(0);
  // The remembered item has just been deleted, so the pointer must not outlive the loop.
  FOldFontMenuItem = nullptr;
  // A language without a name gets no entry. The tags, not the positions, tell
  // SearchFontMenuItemClick what was picked: 0 for the default font, 1 for the grid's original
  // language, 2 for its translation.
  const auto add = [&](const String& Caption, Integer Tag) {
    if (Caption.empty()) return;
    auto* item = new TMenuItem(this);
    item->SetCaption(Caption);
    item->SetTag(Tag);
    item->OnClick = TNotifyEvent(this, &TfrmUVOSearchForm::SearchFontMenuItemClick);
    items->Add(item);
  };
  add(sDefaultFont, 0);
  if (FGrid) {
    add(LCIDToLangName(FGrid->OrigLCID()), 1);
    add(LCIDToLangName(FGrid->XlatLCID()), 2);
  }
}

void TfrmUVOSearchForm::SearchFontExecute(TObject*) {
  // Rebuilt before each popup so that the language entries match the grid set at that moment.
  RebuildSearchFontMenu();
  const TPoint below = btnSearchFont->ClientToScreen({0, btnSearchFont->Height()});
  popmnuSearchFont->Popup(below.X, below.Y);
}

void TfrmUVOSearchForm::SearchFontMenuItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  FOldFontMenuItem = item;
  TFont* font = nullptr;
  // Without a grid there is no language to look up, so any item then counts as the default font.
  if (item->Tag() == 0 || !FGrid) {
    cmboxSearchText->SetFont(*pnlSearch->Font());
    font = UVOGridDefaultFont.get();
    FSearchTextFontLCID = 0;
    FSearchLCID = UVODefaultLCID();
  } else {
    const Cardinal lcid = item->Tag() == 1 ? FGrid->OrigLCID() : FGrid->XlatLCID();
    font = UVOGridFonts->GetFont(lcid);
    // FSearchTextFontLCID keeps the language as picked, for FormShow to find the font again, while
    // FSearchLCID is passed through ReferenceFont below and may end up different.
    FSearchTextFontLCID = lcid;
    FSearchLCID = lcid;
  }
  FSearchLCID = ReferenceFont->GetLCID(font, FSearchLCID, 0);
  cmboxSearchText->SetFont(*font);
}

// Does nothing until the font picker exists. The picker is a shared global, so the handler is set
// on each use; the choice comes back through SelectFontDlgSelectFont.
void TfrmUVOSearchForm::FileSearchFontExecute(TObject*) {
  if (!frmSelectFontDlg) return;
  frmSelectFontDlg->FOnSelectFont = TSelectFontEvent(this, &TfrmUVOSearchForm::SelectFontDlgSelectFont);
  const TPoint corner = btnFileSearchFont->ClientToScreen({0, 0});
  frmSelectFontDlg->ShowUp(corner, btnFileSearchFont->Width(), btnFileSearchFont->Height(),
                           cmboxFileSearchText->Font());
}

void TfrmUVOSearchForm::SelectFontDlgSelectFont(TObject*, TFont* AFont, Cardinal ALCID) {
  cmboxFileSearchText->SetFont(*AFont);
  // The remembered language is shared with the grid page, so a font picked here is also what
  // FormShow starts from next time.
  FSearchTextFontLCID = ALCID;
  FSearchInFilesLCID = ALCID;
  FSearchInFilesLCID = ReferenceFont->GetLCID(AFont, FSearchInFilesLCID, 0);
}

// --- Docking of the results ---

void TfrmUVOSearchForm::SetDockResults(TForm*, bool Value) {
  // The flag is stored even when there is no host panel, since ProcessDockResults reads it
  // independently.
  FCanShowDockResults = Value;
  TPanel* panel = GlobalParentDockPanel;
  if (!panel) return;
  panel->SetDockSite(true);
  // Both handlers capture this form, so it has to outlive the panel's docking events.
  panel->OnDockDrop = [this](TObject*, TControl*, Integer, Integer) { ShowDockPanel(); };
  panel->OnUnDock = [this](TObject*, TControl*, TWinControl*, bool&) { HideDockPanel(); };
}

void TfrmUVOSearchForm::ShowResults() {
  TfrmUVOSearchResults* results = frmUVOSearchResults;
  if (!results) return;
  // Docks only a hidden window that asks for it, and before Show, so that it appears in its place.
  // A window already visible stays where the user has it.
  if (!results->Visible() && results->NeedsToBeDocked() && GlobalParentDockPanel)
    results->ManualDock(GlobalParentDockPanel, nullptr, alClient);
  results->Show();
  results->BringToFront();
}

// Shows the results only when docking is enabled and there are some; otherwise hides the window
// and collapses the panel.
void TfrmUVOSearchForm::ProcessDockResults() {
  if (FCanShowDockResults && frmUVOSearchResults && frmUVOSearchResults->HasResults()) {
    ShowResults();
    return;
  }
  if (frmUVOSearchResults) frmUVOSearchResults->Hide();
  HideDockPanel();
}

void TfrmUVOSearchForm::ShowDockPanel() {
  TPanel* panel = GlobalParentDockPanel;
  if (!panel) return;
  if (GlobalParentDockSplitter) GlobalParentDockSplitter->SetVisible(true);
  // Restores the height HideDockPanel saved in Tag, but at least a sixth of the parent form, or
  // 150 without one. With 120 saved and a form 900 high, the panel gets 150; with a form 600 high
  // the sixth is 100 and 120 stays.
  panel->SetHeight(static_cast<Integer>(panel->Tag()));
  const TCustomForm* form = GetParentForm(panel);
  const Integer sixth = form ? form->Height() / 6 : 150;
  if (sixth > panel->Height()) panel->SetHeight(sixth);
}

void TfrmUVOSearchForm::HideDockPanel() {
  TPanel* panel = GlobalParentDockPanel;
  if (!panel) return;
  // The height must be saved before it is overwritten in the next line. If the panel is already
  // collapsed, 3 is saved and the minimum in ShowDockPanel decides the next height.
  panel->SetTag(panel->Height());
  panel->SetHeight(3);
  if (GlobalParentDockSplitter) GlobalParentDockSplitter->SetVisible(false);
}

// --- Unit start-up ---

namespace uvofind {

// The forms are created without an owner, so nothing but Finalize frees them.
void Initialize() {
  frmUVOSearchForm = new TfrmUVOSearchForm(nullptr);
  frmUVOSearchResults = new TfrmUVOSearchResults(nullptr);
  frmSelectFontDlg = new TfrmSelectFontDlg(nullptr);
}

void Finalize() {
  // The exchange nulls the global before the destructor runs, so code reached from there finds
  // null instead of a half-destroyed form. Deleting null does nothing, so a repeated call is
  // harmless.
  delete std::exchange(frmUVOSearchForm, nullptr);
  delete std::exchange(frmUVOSearchResults, nullptr);
  delete std::exchange(frmSelectFontDlg, nullptr);
}

}  // namespace uvofind

}  // namespace uvobase
