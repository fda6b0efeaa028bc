// The wizard's controls, its project objects, and the events of the form
// itself: closing, help, idle time and the timer.
#include "translation/ide/uvolocalizedprojectwizardform.h"

#include "platform/pantil/controls_place.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/win/syssettings.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
#include "translation/model/uvointlutils.h"

namespace uvohost {

using namespace pantil;

namespace {

constexpr Integer kClientWidth = 542;
constexpr Integer kClientHeight = 281;
constexpr Integer kPictureWidth = 120;
// The row of buttons starts here; the picture and the pages stop 8 pixels above it, at 242.
constexpr Integer kButtonTop = 250;

void ShowCheckBoxes(TUVOListView& View) {
  // The first flag is the mask and the second the value, so only the check box style changes and
  // the view's other extended styles stay as they are.
  View.Perform(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
}

}  // namespace

// The two controls of a list page that the constructor keeps in fields; BuildListPage hands them
// back together.
struct TfrmLocalizedProjectWizard::TListPage {
  THintListBox* List = nullptr;
  TUVOListView* View = nullptr;
};

// --- Construction ---

TfrmLocalizedProjectWizard::TfrmLocalizedProjectWizard(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frmLocalizedProjectWizard");
  SetCaption(sWizardCaption);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  Constraints().SetMinWidth(520);
  Constraints().SetMinHeight(260);
  SetPosition(poScreenCenter);
  SetBorderIcons({biSystemMenu});
  // The form sees keys before the focused control does, so that F1 reaches FormKeyDown from any
  // edit or list.
  SetKeyPreview(true);

  imgWizard = Place<TImage>(this, this, u"imgWizard", Bounds(0, 0, kPictureWidth, kButtonTop - 8));
  imgHeader = Place<TImage>(this, this, u"imgHeader", Bounds(kClientWidth - 40, 4, 32, 32));
  // Fills the space right of the picture: left edge 124, width 542 - 120 - 8 = 414, height 242.
  PageControl1 = Place<TPageControl>(this, this, u"PageControl1",
                                     Bounds(kPictureWidth + 4, 0, kClientWidth - kPictureWidth - 8, kButtonTop - 8));
  const auto sheet = [this](const String& Name) {
    auto* result = Place<TTabSheet>(this, PageControl1, Name);
    // Without visible tabs the user cannot jump between pages; the page changes only from code.
    result->SetTabVisible(false);
    return result;
  };
  tsStart = sheet(u"tsStart");
  BuildStartPage();
  tsSelectProjects = sheet(u"tsSelectProjects");
  BuildProjectsPage();
  tsActivateLang = sheet(u"tsActivateLang");
  // The number given to BuildListPage is the page's tag, not its place among the sheets: the list
  // pages are made in the order 5, 4, 1, 2, 6, 3. ProjectListOf, ListViewOf and the mouse handler
  // table go by this tag, so it must stay the same when sheets are reordered.
  const TListPage activate =
      BuildListPage(tsActivateLang, 5, sActivateText, u"hlbSetActiveLang", u"lvSetActiveLang", {sLanguageCol}, false);
  hlbSetActiveLang = activate.List;
  lvSetActiveLang = activate.View;
  tsRemoveLangs = sheet(u"tsRemoveLangs");
  const TListPage remove =
      BuildListPage(tsRemoveLangs, 4, sRemoveText, u"hlbLangsSelected", u"lvLangsSelected", {sLanguageCol}, true);
  hlbLangsSelected = remove.List;
  lvLangsSelected = remove.View;
  tsSelectLangauges = sheet(u"tsSelectLangauges");
  const TListPage languages = BuildListPage(tsSelectLangauges, 1, sLanguagesText, u"hlbSelectedLanguages",
                                            u"lvLanguages", {sLanguageCol, sLocaleIdCol, sExtensionCol}, true);
  hlbSelectedLanguages = languages.List;
  lvLanguages = languages.View;
  // The editor gets the list view's own parent, so that both are placed in the same coordinates
  // and the editor can lie over a cell.
  cbExt = BuildEditor(lvLanguages->Parent(), u"cbExt", 1);
  tsPaths = sheet(u"tsPaths");
  const TListPage paths =
      BuildListPage(tsPaths, 2, sPathsText, u"hlbPaths", u"lvPath", {sLanguageCol, sPathCol}, false);
  hlbPaths = paths.List;
  lvPath = paths.View;
  btnPathsPath =
      BuildEditorButton(lvPath->Parent(), u"btnPathsPath", 2, &TfrmLocalizedProjectWizard::btnPathsPathClick);
  cbPath = BuildEditor(lvPath->Parent(), u"cbPath", 2);
  tsMiscFiles = sheet(u"tsMiscFiles");
  const TListPage misc =
      BuildListPage(tsMiscFiles, 6, sMiscFilesText, u"hlbMiscFiles", u"lvMiscFiles", {sFileCol, sTypeCol}, false);
  hlbMiscFiles = misc.List;
  lvMiscFiles = misc.View;
  lvMiscFiles->SetMultiSelect(true);
  btnAddFile = Place<TButton>(this, tsMiscFiles, u"btnAddFile", sAddFileBtn, Bounds(200, 190, 100, 25));
  btnRemoveFile = Place<TButton>(this, tsMiscFiles, u"btnRemoveFile", sRemoveFileBtn, Bounds(306, 190, 100, 25));
  // These buttons are made outside BuildListPage, so they need the page's tag set by hand.
  for (TButton* button : {btnAddFile, btnRemoveFile}) button->SetTag(6);
  btnAddFile->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::btnAddFileClick);
  btnRemoveFile->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::btnRemoveFileClick);
  cbFileType = BuildEditor(lvMiscFiles->Parent(), u"cbFileType", 6);
  tsUpdateMode = sheet(u"tsUpdateMode");
  const TListPage modes = BuildListPage(tsUpdateMode, 3, sUpdateModeText, u"hlbUpdateMode", u"lvUpdateMode",
                                        {sLanguageCol, sUpdateModeCol}, false);
  hlbUpdateMode = modes.List;
  lvUpdateMode = modes.View;
  Place<TLabel>(this, tsUpdateMode, u"lblUpdateModeNote", sUpdateModeNote)->SetBounds(8, 196, 380, 13);
  cbUpdateMode = BuildEditor(lvUpdateMode->Parent(), u"cbUpdateMode", 3);
  tsFinish = sheet(u"tsFinish");
  BuildFinishPage();
  BuildButtons();

  Timer1 = new TTimer(this);
  Timer1->SetName(u"Timer1");
  // Starts switched off; once something enables it, Timer1Timer closes the wizard about 100
  // milliseconds later.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(100);
  Timer1->OnTimer = TNotifyEvent(this, &TfrmLocalizedProjectWizard::Timer1Timer);
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetName(u"OpenDialog1");
  OpenDialog1->SetOptions({ofAllowMultiSelect, ofPathMustExist, ofFileMustExist});
  ApplicationEvents1 = new TApplicationEvents(this);
  ApplicationEvents1->SetName(u"ApplicationEvents1");
  ApplicationEvents1->OnIdle = TIdleEvent(this, &TfrmLocalizedProjectWizard::ApplicationEvents1Idle);

  OnShow = TNotifyEvent(this, &TfrmLocalizedProjectWizard::FormShow);
  OnHide = TNotifyEvent(this, &TfrmLocalizedProjectWizard::FormHide);
  OnCloseQuery = TCloseQueryEvent(this, &TfrmLocalizedProjectWizard::FormCloseQuery);
  OnKeyDown = TKeyEvent(this, &TfrmLocalizedProjectWizard::FormKeyDown);
}

TfrmLocalizedProjectWizard::~TfrmLocalizedProjectWizard() = default;

void TfrmLocalizedProjectWizard::BuildStartPage() {
  // Six lines, 24 pixels apart: the first at 8, the last at 8 + 5 * 24 = 128.
  Integer top = 8;
  for (const String& text : {sWelcome, sWizardAllows, sAllowsProjects, sAllowsLanguages, sAllowsUpdate, sPressNext}) {
    Place<TLabel>(this, tsStart, u"", text)->SetBounds(8, top, 390, 13);
    top += 24;
  }
}

// The page with tag 0. Its list view shows the projects themselves, so unlike the pages of
// BuildListPage it has no project list box beside it, and ProjectListOf(0) gives none.
void TfrmLocalizedProjectWizard::BuildProjectsPage() {
  lvProjects = Place<TUVOListView>(this, tsSelectProjects, u"lvProjects", Bounds(0, 0, 400, 180));
  lvProjects->SetViewStyle(vsReport);
  lvProjects->SetReadOnly(true);
  // Selection and check marks are separate here: the idle handler enables btnEditRootDir by the
  // selected rows, not by the checked ones.
  lvProjects->SetMultiSelect(true);
  ShowCheckBoxes(*lvProjects);
  lvProjects->SetSortType(stText);
  lvProjects->SetHintCols(u"2");
  lvProjects->SetShowHint(true);
  for (const String& caption : {sProjectNameCol, sRootDirCol, sBaseLangCol}) {
    TListColumn* column = lvProjects->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(130);
  }
  lvProjects->OnMouseDown = TMouseEvent(this, &TfrmLocalizedProjectWizard::lvProjectsMouseDown);
  lvProjects->OnHScroll = TNotifyEvent(this, &TfrmLocalizedProjectWizard::ListViewScroll);
  lvProjects->OnVScroll = TNotifyEvent(this, &TfrmLocalizedProjectWizard::ListViewScroll);
  lvProjects->OnGetHint = uvobase::TGetHintEvent(this, &TfrmLocalizedProjectWizard::lvProjectsGetHint);
  btnRootDir = BuildEditorButton(tsSelectProjects, u"btnRootDir", 0, &TfrmLocalizedProjectWizard::btnRootDirClick);
  cbBaseLang = BuildEditor(tsSelectProjects, u"cbBaseLang", 0);
  cbBaseLang->OnDropDown = TNotifyEvent(this, &TfrmLocalizedProjectWizard::cbBaseLangDropDown);
  btnSelectAll = Place<TButton>(this, tsSelectProjects, u"btnSelectAll", sSelectAllBtn, Bounds(0, 190, 90, 25));
  btnDeselectAll = Place<TButton>(this, tsSelectProjects, u"btnDeselectAll", sDeselectAllBtn, Bounds(96, 190, 110, 25));
  btnEditRootDir =
      Place<TButton>(this, tsSelectProjects, u"btnEditRootDir", sEditRootDirBtn, Bounds(212, 190, 100, 25));
  btnSelectAll->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::btnSelectAllClick);
  btnDeselectAll->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::btnDeselectAllClick);
  btnEditRootDir->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::btnEditRootDirClick);
}

// Lays out one page: text on top, the list of projects on the left, a splitter, and the page's
// list view in the rest. The tag must be from 1 to 6, because it picks the mouse handler below and
// is the key by which ProjectListOf and ListViewOf find the controls again.
TfrmLocalizedProjectWizard::TListPage TfrmLocalizedProjectWizard::BuildListPage(
    TTabSheet* Sheet, Integer Tag, const String& Text, const String& ListName, const String& ViewName,
    std::initializer_list<String> Columns, bool CheckBoxes) {
  // The tag goes into the names of the helper controls, since names must be unique within one
  // owner: tag 2 gives lblPage2, pnlProjects2 and Splitter2.
  const String number = IntToStr(Tag);
  auto* label = Place<TLabel>(this, Sheet, u"lblPage" + number, Text);
  label->SetAlign(alTop);
  auto* left = Place<TPanel>(this, Sheet, u"pnlProjects" + number);
  left->SetAlign(alLeft);
  left->SetWidth(120);
  auto* header = Place<THintStatusBar>(this, left, u"sbProjects" + number);
  header->SetAlign(alTop);
  header->SetSimplePanel(true);
  header->SetSimpleText(sProjectHeader);
  TListPage page;
  page.List = Place<THintListBox>(this, left, ListName);
  page.List->SetAlign(alClient);
  page.List->SetMultiSelect(true);
  page.List->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::UpdateProjNameHintText);
  // Made after the left panel and with the same alignment, so that it sits at that panel's right
  // edge and drags its width; the right panel takes what remains.
  auto* splitter = Place<TSplitter>(this, Sheet, u"Splitter" + number);
  splitter->SetAlign(alLeft);
  splitter->SetMinSize(50);
  splitter->OnMoved = TNotifyEvent(this, &TfrmLocalizedProjectWizard::UpdateProjNameHintText);
  auto* right = Place<TPanel>(this, Sheet, u"pnlList" + number);
  right->SetAlign(alClient);
  auto* status = Place<THintStatusBar>(this, right, u"sbProject" + number);
  status->SetAlign(alTop);
  status->SetSimplePanel(true);
  page.View = Place<TUVOListView>(this, right, ViewName);
  page.View->SetAlign(alClient);
  page.View->SetViewStyle(vsReport);
  page.View->SetReadOnly(true);
  page.View->SetSortType(stText);
  if (CheckBoxes) ShowCheckBoxes(*page.View);
  for (const String& caption : Columns) {
    TListColumn* column = page.View->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(90);
  }
  page.View->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::lvLanguagesClick);
  page.View->OnHScroll = TNotifyEvent(this, &TfrmLocalizedProjectWizard::ListViewScroll);
  page.View->OnVScroll = TNotifyEvent(this, &TfrmLocalizedProjectWizard::ListViewScroll);
  // Indexed by tag. Pages 4 and 5 have no cell editor and so no handler, and entry 0 is empty
  // because the projects page sets its own. The table ends at 6: a page with tag 7 needs an eighth
  // entry here, or the lookup reads past the end.
  static constexpr void (TfrmLocalizedProjectWizard::*kMouseDown[])(
      TObject*, TMouseButton, TShiftState, Integer, Integer) = {nullptr,
                                                                &TfrmLocalizedProjectWizard::lvLanguagesMouseDown,
                                                                &TfrmLocalizedProjectWizard::lvPathMouseDown,
                                                                &TfrmLocalizedProjectWizard::lvUpdateModeMouseDown,
                                                                nullptr,
                                                                nullptr,
                                                                &TfrmLocalizedProjectWizard::lvMiscFilesMouseDown};
  if (kMouseDown[Tag] != nullptr) page.View->OnMouseDown = TMouseEvent(this, kMouseDown[Tag]);
  // Each control made here carries the page's tag, so a handler shared by several pages can tell
  // from its sender which page it serves.
  for (TComponent* control :
       std::initializer_list<TComponent*>{label, left, header, page.List, splitter, right, status, page.View})
    control->SetTag(Tag);
  return page;
}

// Makes a page's cell editor, hidden at first. One combo box serves all rows of its list view, and
// the editors of all pages share the key and close-up handlers, which leaves the tag to tell them
// apart.
TUVOComboBox* TfrmLocalizedProjectWizard::BuildEditor(TWinControl* Parent, const String& Name, Integer Tag) {
  auto* editor = Place<TUVOComboBox>(this, Parent, Name);
  editor->SetTag(Tag);
  editor->Hide();
  editor->OnKeyDown = TKeyEvent(this, &TfrmLocalizedProjectWizard::EditorKeyDown);
  editor->OnCloseUp = TNotifyEvent(this, &TfrmLocalizedProjectWizard::EditorCloseUp);
  return editor;
}

// The button counterpart of BuildEditor, also hidden at first. The click handler is a parameter
// because each button opens something of its own, while the tag again names the page.
TButton* TfrmLocalizedProjectWizard::BuildEditorButton(TWinControl* Parent, const String& Name, Integer Tag,
                                                       void (TfrmLocalizedProjectWizard::*Handler)(TObject*)) {
  auto* button = Place<TButton>(this, Parent, Name, u"...");
  button->SetTag(Tag);
  button->Hide();
  button->OnClick = TNotifyEvent(this, Handler);
  return button;
}

void TfrmLocalizedProjectWizard::BuildFinishPage() {
  Place<TLabel>(this, tsFinish, u"lblFinish", sFinishText)->SetBounds(8, 8, 390, 13);
  Place<TLabel>(this, tsFinish, u"lblWizardWillDo", sWizardWillDo)->SetBounds(8, 28, 390, 13);
  WizMsgLog = Place<TRichEdit>(this, tsFinish, u"WizMsgLog", Bounds(8, 48, 390, 130));
  WizMsgLog->SetReadOnly(true);
  WizMsgLog->SetScrollBars(ssBoth);
  cbStats = Place<TCheckBox>(this, tsFinish, u"cbStats", sShowStats, Bounds(8, 186, 390, 17));
  // Only this box is ticked from the start; the one below keeps the control's default.
  cbStats->SetChecked(true);
  cbSkipNotFoundMQCs =
      Place<TCheckBox>(this, tsFinish, u"cbSkipNotFoundMQCs", sSkipNotFoundMQCs, Bounds(8, 206, 390, 17));
}

void TfrmLocalizedProjectWizard::BuildButtons() {
  PrevButton = Place<TButton>(this, this, u"PrevButton", sPrev, Bounds(282, kButtonTop, 80, 25));
  NextButton = Place<TButton>(this, this, u"NextButton", sNext, Bounds(366, kButtonTop, 80, 25));
  // Enter presses Next and, by the Cancel property below, Esc presses Cancel, as long as the
  // focused control does not use the key itself.
  NextButton->SetDefault(true);
  CancelBtn = Place<TButton>(this, this, u"CancelBtn", sCancel, Bounds(456, kButtonTop, 80, 25));
  CancelBtn->SetCancel(true);
  // FormCloseQuery asks its question only for this modal result, so the button must carry it for
  // the user to be asked.
  CancelBtn->SetModalResult(mrCancel);
  // Both buttons run the same handler, which has to tell them apart by its sender.
  PrevButton->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::NextPrevClick);
  NextButton->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::NextPrevClick);
  CancelBtn->OnClick = TNotifyEvent(this, &TfrmLocalizedProjectWizard::CancelBtnClick);
}

// Finds a page's project list by tag. Tag 0 gives none because the projects page has no such list,
// so callers must be ready for null.
THintListBox* TfrmLocalizedProjectWizard::ProjectListOf(Integer Tag) const {
  switch (Tag) {
    case 1:
      return hlbSelectedLanguages;
    case 2:
      return hlbPaths;
    case 3:
      return hlbUpdateMode;
    case 4:
      return hlbLangsSelected;
    case 5:
      return hlbSetActiveLang;
    case 6:
      return hlbMiscFiles;
    default:
      return nullptr;
  }
}

// Finds a page's list view by tag; unlike ProjectListOf it also covers tag 0. A new page needs a
// case in both.
TUVOListView* TfrmLocalizedProjectWizard::ListViewOf(Integer Tag) const {
  switch (Tag) {
    case 0:
      return lvProjects;
    case 1:
      return lvLanguages;
    case 2:
      return lvPath;
    case 3:
      return lvUpdateMode;
    case 4:
      return lvLangsSelected;
    case 5:
      return lvSetActiveLang;
    case 6:
      return lvMiscFiles;
    default:
      return nullptr;
  }
}

// --- The projects ---

TProj* TfrmLocalizedProjectWizard::ProjAt(Integer Index) const {
  // The one range check behind the project accessors. Thanks to it an index of -1, as
  // HintListBoxToProj gives for an empty list, is harmless: the getters answer an empty name,
  // false or 0, and the setters do nothing.
  return Index >= 0 && Index < FProjList.Count() ? static_cast<TProj*>(FProjList.Items(Index)) : nullptr;
}

TProj* TfrmLocalizedProjectWizard::Proj(Integer Index) const {
  return ProjAt(Index);
}

String TfrmLocalizedProjectWizard::ProjName(Integer Index) const {
  const TProj* proj = ProjAt(Index);
  return proj != nullptr ? proj->FName : String();
}

void TfrmLocalizedProjectWizard::SetProjName(Integer Index, const String& Value) {
  if (TProj* proj = ProjAt(Index)) proj->FName = Value;
}

bool TfrmLocalizedProjectWizard::ProjEnabled(Integer Index) const {
  const TProj* proj = ProjAt(Index);
  return proj != nullptr && proj->FEnabled;
}

void TfrmLocalizedProjectWizard::SetProjEnabled(Integer Index, bool Value) {
  if (TProj* proj = ProjAt(Index)) proj->FEnabled = Value;
}

Cardinal TfrmLocalizedProjectWizard::ProjLang(Integer Index) const {
  const TProj* proj = ProjAt(Index);
  // 0 means there is no such project, but SetProjLang stores its value unchecked, so a 0 set there
  // reads the same.
  return proj != nullptr ? proj->FBaseLang : 0;
}

void TfrmLocalizedProjectWizard::SetProjLang(Integer Index, Cardinal Value) {
  if (TProj* proj = ProjAt(Index)) proj->FBaseLang = Value;
}

Integer TfrmLocalizedProjectWizard::HintListBoxToProj(Integer Row) const {
  if (FHintListBox == nullptr || FHintListBox->Items().Count() == 0) return -1;
  // The object slot of a row holds the project's index cast to a pointer, not an object, so it
  // must never be dereferenced or freed. A slot value of 3 means project 3, whatever row it stands
  // in. The row itself is not checked here.
  return static_cast<Integer>(reinterpret_cast<std::intptr_t>(FHintListBox->Items().Objects(Row)));
}

TProj* TfrmLocalizedProjectWizard::CurrProj() const {
  if (FHintListBox == nullptr || FHintListBox->Items().Count() == 0) return nullptr;
  // Takes the row with the focus, else the first selected row, else row 0. With no item index and
  // rows 2 and 4 selected, the loop stops at row 2, because its condition fails once row is no
  // longer negative.
  Integer row = FHintListBox->ItemIndex();
  for (Integer i = 0; row < 0 && i < FHintListBox->Items().Count(); ++i)
    if (FHintListBox->Selected(i)) row = i;
  return ProjAt(HintListBoxToProj(row < 0 ? 0 : row));
}

TProj* TfrmLocalizedProjectWizard::AddToProjList(const String& Name, const String& BaseDir, Cardinal LCID, bool Enabled,
                                                 bool ReuseSingle) {
  // A project without a language of its own gets the locale of the current thread.
  if (LCID == 0) LCID = win::GetThreadLocale();
  TProj* result = nullptr;
  // A project of the same name is updated rather than added twice. The names are compared exactly,
  // so a difference in case makes another project.
  for (Integer i = 0; result == nullptr && i < FProjList.Count(); ++i)
    if (ProjAt(i)->FName == Name) result = ProjAt(i);
  // With ReuseSingle a list of one project keeps its single entry under a new name: holding A and
  // called with B, it ends up with B alone, in the same object, with the fields not set below
  // unchanged.
  if (result == nullptr && ReuseSingle && FProjList.Count() == 1) result = ProjAt(0);
  if (result == nullptr) {
    result = new TProj;
    // Moves only when a project is created; updating an existing one leaves FProj where it was.
    FProj = result;
    FProjList.Add(result);
  }
  // Runs for found and new projects alike, so a repeated call overwrites the folder, language and
  // enabled state set earlier.
  result->FName = Name;
  result->FBaseDir = BaseDir;
  result->FBaseLang = LCID;
  result->FEnabled = Enabled;
  return result;
}

void TfrmLocalizedProjectWizard::SortLangList(TObjectList& List) {
  List.Sort([](Pointer Item1, Pointer Item2) {
    // The untyped pointers go through TObject, the type the list holds, before the cast down to
    // TLang; a direct cast would skip any address adjustment between the two.
    return AnsiCompareFileName(static_cast<TLang*>(static_cast<TObject*>(Item1))->FName,
                               static_cast<TLang*>(static_cast<TObject*>(Item2))->FName);
  });
}

String TfrmLocalizedProjectWizard::GetCaption(const TLang& Lang, Integer ProjNum, Integer LangNum, bool Remove) const {
  // The mode for removing languages forces the removal text even when the caller does not ask for
  // it.
  const bool remove = Remove || FResDLLMode == rdmRemoveLang;
  // A project number of 0 or less selects the short progress line, which leaves out both numbers.
  // With ProjNum 2 and LangNum 3 the longer line gets 2 and 3 as its first arguments. The
  // arguments must match the placeholders of each text in order and type.
  if (remove) {
    return ProjNum <= 0 ? Format(sProgressOutputRemove, {Lang.FName})
                        : Format(sFinishOutputRemove, {ProjNum, LangNum, Lang.FName, Lang.FLCID});
  }
  return ProjNum <= 0 ? Format(sProgressOutput, {Lang.FUpdateMode, Lang.FName})
                      : Format(sFinishOutputW32,
                               {ProjNum, LangNum, Lang.FUpdateMode, Lang.FName, Lang.FLCID, Lang.FExt, Lang.FPath});
}

// --- The form's own events ---

void TfrmLocalizedProjectWizard::FormHide(TObject*) {
  // Set again on hiding, so that the same form object starts afresh if it is shown once more.
  FFirstTimeSelecLang = true;
}

void TfrmLocalizedProjectWizard::FormCloseQuery(TObject*, bool& CanClose) {
  // Leaves CanClose as the caller passed it when the exit is forced or the form closes for any
  // reason but cancelling; only a cancel leads to the question, and any answer but Yes keeps the
  // wizard open.
  if (FForceExit || ModalResult() != mrCancel) return;
  CanClose = uvobase::AskQuestion(Format(sQryCloseExpert, {Caption()}), mtConfirmation, mbYesNo) == mrYes;
}

void TfrmLocalizedProjectWizard::CancelBtnClick(TObject*) {
  Close();
}

void TfrmLocalizedProjectWizard::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key != VK_F1) return;
  // Clearing the key marks it as handled, so the focused control does not act on F1 as well.
  Key = 0;
  // Indexed by the wizard's mode, so the entries must follow the order of its values, and a new
  // mode needs an entry. The numbers skip 7011, so they cannot be worked out by adding the mode to
  // 7010: mode 1 gives 7012.
  static constexpr Integer kHelpContexts[] = {7010, 7012, 7013, 7014, 7015};
  uvobase::ShowHelp(kHelpContexts[FResDLLMode], String());
}

void TfrmLocalizedProjectWizard::ApplicationEvents1Idle(TObject*, bool&) {
  // The button's state is refreshed while the application is idle, so no selection event has to do
  // it, and only while its page is the current one.
  if (FCurrPage == pgSelectProjects) btnEditRootDir->SetEnabled(lvProjects->SelCount() > 0);
  if (FCurrPage == pgMiscFiles) btnRemoveFile->SetEnabled(lvMiscFiles->Items().Count() > 0);
}

void TfrmLocalizedProjectWizard::Timer1Timer(TObject*) {
  // Switched off before anything else, because the message box below keeps handling messages while
  // it is open and the timer would otherwise fire again behind it.
  Timer1->SetEnabled(false);
  // Has to be set before the modal result, or FormCloseQuery would take this exit for a cancel and
  // ask the user to confirm it.
  FForceExit = true;
  // A tag of 0 explains the exit with the message; with any other tag the wizard closes silently.
  if (Timer1->Tag() == 0) uvobase::ShowError(sNoProject);
  SetModalResult(mrCancel);
}

}  // namespace uvohost
