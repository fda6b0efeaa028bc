// The repository editor frame: its components, creation and destruction,
// the file commands and the status bar.
#include "translation/manager/uvorepositoryframe.h"

#include <algorithm>

#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvorepositoryframe_texts.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

TRepositoryFrame* RepositoryFrame = nullptr;

namespace {

constexpr Integer kFrameHelpContext = 7201;

// Dereferences the global option set without a test, so that object must exist before a frame is
// created or destroyed.
TUVOINTOptionProps& Options() {
  return *UVOINTOptionProps;
}

}  // namespace

// Each bar flips between display text and mask, beginning with display text. In "A＊|＊.tmx" the
// first asterisk is left as it is, while the second follows the bar and becomes an ASCII one.
String RepositorySaveAsFilter() {
  // The masks (every second entry) are matched by the dialog: a full-width
  // asterisk there would match no file at all.
  String filter = sUVORepositorySaveAsFilter;
  bool mask = false;
  for (char16_t& c : filter) {
    if (c == u'|')
      mask = !mask;
    else if (mask && c == u'＊')
      c = u'*';
  }
  return filter;
}

// Makes an action owned by the frame and binds Execute to this frame. ActionList must already
// exist. An Image of -1 means no picture and a Key of 0 means no shortcut.
TAction* TRepositoryFrame::NewAction(const String& Name, const String& Caption, const String& Hint, Integer Image,
                                     TShortCut Key, void (TRepositoryFrame::*Execute)(TObject*)) {
  auto* action = new TAction(this);
  action->SetName(Name);
  action->SetActionList(ActionList);
  action->SetCaption(Caption);
  action->SetHint(Hint);
  action->SetImageIndex(Image);
  action->SetShortCut(Key);
  action->OnExecute = TNotifyEvent(this, Execute);
  return action;
}

// A null Action makes a separator. FileToolBar must exist, as it becomes the button's parent.
TToolButton* TRepositoryFrame::NewButtonFor(const String& Name, TAction* Action) {
  auto* button = new TToolButton(this);
  button->SetName(Name);
  button->SetParent(FileToolBar);
  if (Action == nullptr)
    button->SetStyle(tbsSeparator);
  else
    button->SetAction(Action);
  return button;
}

// The item takes caption, shortcut and handler from the action, so a command such as
// FindRepository behaves the same from the tool bar and from the menu.
TMenuItem* TRepositoryFrame::NewMenuItem(TPopupMenu* Menu, const String& Name, TAction* Action) {
  auto* item = new TMenuItem(this);
  item->SetName(Name);
  item->SetAction(Action);
  Menu->Items()->Add(item);
  return item;
}

// Builds everything except the grid, which waits for FrameCreate. The order matters: tool bar,
// action list and menus come first, then the actions, then the buttons and menu items that point
// to them.
TRepositoryFrame::TRepositoryFrame(TComponent* AOwner) : TFrame(AOwner) {
  SetBounds(0, 0, 640, 480);
  SetHelpContext(kFrameHelpContext);
  SetTabStop(true);
  // An owner that is a window control becomes the parent too; with another owner, or none, the
  // frame stays without a parent here.
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);

  LangToolBar = new TUVOToolBar(this);
  LangToolBar->SetName(u"LangToolBar");
  LangToolBar->SetParent(this);
  LangToolBar->SetAlign(alTop);
  LangToolBar->SetCaption(u"语言");
  LangToolBar->SetAllOfTheAbove(-1);
  LangToolBar->SetMinButtonsDown(0);
  LangToolBar->SetSyncWithGrid(false);
  LangToolBar->OnButtonClick = TUVOToolButtonClick(this, &TRepositoryFrame::LangToolBarButtonClick);

  FileToolBar = new TToolBar(this);
  FileToolBar->SetName(u"FileToolBar");
  FileToolBar->SetParent(this);
  FileToolBar->SetAlign(alTop);
  FileToolBar->SetTop(0);
  FileToolBar->SetHeight(25);
  FileToolBar->SetButtonWidth(25);
  FileToolBar->SetShowHint(true);
  FileToolBar->SetWrapable(false);

  StatusBar = new TStatusBar(this);
  StatusBar->SetName(u"StatusBar");
  StatusBar->SetParent(this);
  StatusBar->SetSizeGrip(false);
  // UpdateStatusBar writes the row position to the first panel and the row's context to the
  // second, so both must exist before it runs.
  for (Integer i = 0; i < 2; ++i) StatusBar->Panels().Add()->SetWidth(50);

  OpenDialog = new TOpenDialog(this);
  OpenDialog->SetName(u"OpenDialog");
  OpenDialog->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  SaveAsDialog = new TSaveDialog(this);
  SaveAsDialog->SetName(u"SaveAsDialog");
  ActionList = new TActionList(this);
  ActionList->SetName(u"ActionList");
  ImageList = new TImageList(this);
  ImageList->SetName(u"ImageList");
  // Menu, tool bar and actions share one image list, so the image numbers passed to NewAction
  // below are positions in it.
  ActionList->SetImages(ImageList);
  FileToolBar->SetImages(ImageList);
  GridPopupMenu = new TPopupMenu(this);
  GridPopupMenu->SetName(u"GridPopupMenu");
  FontDialog = new TFontDialog(this);
  FontDialog->SetName(u"FontDialog");
  FontDialog->OnShow = TNotifyEvent(this, &TRepositoryFrame::FontDialogShow);
  ClosedFilesPopup = new TPopupMenu(this);
  ClosedFilesPopup->SetName(u"ClosedFilesPopup");
  // The recent files are listed anew each time the menu drops down, so nothing has to update it
  // when the history changes.
  ClosedFilesPopup->OnPopup = TNotifyEvent(this, &TRepositoryFrame::ClosedFilesPopupPopup);
  TextLabelsPopup = new TPopupMenu(this);
  TextLabelsPopup->SetName(u"TextLabelsPopup");
  FileToolBar->SetPopupMenu(TextLabelsPopup);

  using F = TRepositoryFrame;
  NewRepository = NewAction(u"NewRepository", u"新建(&N)", u"新建", 0, 0, &F::NewButtonClick);
  OpenRepository = NewAction(u"OpenRepository", u"打开(&O)...", u"打开", 1, 0, &F::OpenButtonClick);
  SaveRepository = NewAction(u"SaveRepository", u"保存(&S)", u"保存", 2, 0, &F::SaveButtonClick);
  SaveAsRepository = NewAction(u"SaveAsRepository", u"另存为(&A)...", u"另存为", 3, 0, &F::SaveAsButtonClick);
  FindRepository =
      NewAction(u"FindRepository", u"查找(&F)...", u"查找", 4, ShortCut(u'F', {ssCtrl}), &F::FindRepositoryExecute);
  FindNextRepository = NewAction(u"FindNextRepository", u"查找下一个(&N)", u"查找下一个", -1, ShortCut(VK_F3, {}),
                                 &F::FindNextRepositoryExecute);
  HelpRepository =
      NewAction(u"HelpRepository", u"帮助(&H)", u"帮助", 8, ShortCut(VK_F1, {}), &F::HelpRepositoryExecute);
  ExitRepository =
      NewAction(u"ExitRepository", u"退出(&X)", u"退出", 9, ShortCut(VK_F4, {ssAlt}), &F::ExitRepositoryExecute);
  CopyCell = NewAction(u"CopyCell", u"复制(&C)", u"复制", 5, ShortCut(u'C', {ssCtrl}), &F::CopyCellExecute);
  EditRepository =
      NewAction(u"EditRepository", u"编辑(&E)", u"编辑", -1, ShortCut(VK_F2, {}), &F::EditRepositoryExecute);
  ChangeFont = NewAction(u"ChangeFont", u"字体(&O)", u"字体", -1, 0, &F::ChangeFontExecute);
  HideColumn = NewAction(u"HideColumn", u"隐藏(&H)", u"隐藏", -1, 0, &F::HideColumnExecute);
  // The other actions made here get no update handler; this one has its state worked out by
  // HideColumnUpdate.
  HideColumn->OnUpdate = TNotifyEvent(this, &F::HideColumnUpdate);
  DeleteLang = NewAction(u"DeleteLang", u"删除(&D)", u"删除语言", -1, 0, &F::DeleteLangExecute);

  NewButton = NewButtonFor(u"NewButton", NewRepository);
  OpenButton = NewButtonFor(u"OpenButton", OpenRepository);
  // The button keeps its own click for the open dialog, and its arrow drops the menu of recent
  // files.
  OpenButton->SetStyle(tbsDropDown);
  OpenButton->SetDropdownMenu(ClosedFilesPopup);
  SaveButton = NewButtonFor(u"SaveButton", SaveRepository);
  SaveAsButton = NewButtonFor(u"SaveAsButton", SaveAsRepository);
  Separator1 = NewButtonFor(u"Separator1", nullptr);
  FindButton = NewButtonFor(u"FindButton", FindRepository);
  Separator2 = NewButtonFor(u"Separator2", nullptr);
  HelpButton = NewButtonFor(u"HelpButton", HelpRepository);
  Separator3 = NewButtonFor(u"Separator3", nullptr);
  ExitButton = NewButtonFor(u"ExitButton", ExitRepository);

  CopyMenu = NewMenuItem(GridPopupMenu, u"CopyMenu", CopyCell);
  EditMenu = NewMenuItem(GridPopupMenu, u"EditMenu", EditRepository);
  FontMenu = NewMenuItem(GridPopupMenu, u"FontMenu", ChangeFont);
  FindMenu = NewMenuItem(GridPopupMenu, u"FindMenu", FindRepository);
  FindNextMenu = NewMenuItem(GridPopupMenu, u"FindNextMenu", FindNextRepository);
  HideMenu = NewMenuItem(GridPopupMenu, u"HideMenu", HideColumn);
  DeleteLangMenu = NewMenuItem(GridPopupMenu, u"DeleteLangMenu", DeleteLang);
  TextLabelsItem = new TMenuItem(this);
  TextLabelsItem->SetName(u"TextLabelsItem");
  TextLabelsItem->SetCaption(u"文本标签(&L)");
  TextLabelsItem->OnClick = TNotifyEvent(this, &F::TextLabelsItemClick);
  TextLabelsPopup->Items()->Add(TextLabelsItem);
}

TRepositoryFrame::~TRepositoryFrame() {
  // The repository outlives the frame: it must not call into the freed grid.
  if (const ComPtr<IUVORepository> repository = UVORepositoryGetRepository()) {
    // The listener is removed only if it serves this frame's grid; one that another grid has put
    // in its place since then stays. The grid pointer is null when FrameCreate never ran.
    const auto* notifier = dynamic_cast<const TUVORepositoryNotifier*>(repository->GetNotifier().get());
    if (UVORepositoryGrid != nullptr && notifier != nullptr && notifier->Grid() == UVORepositoryGrid)
      repository->SetNotifier(nullptr);
  }
  // Another frame may have been set meanwhile, and its pointer must survive.
  if (RepositoryFrame == this) RepositoryFrame = nullptr;
}

// Places the frame, applies the stored tool bar options, builds the grid and ties it to the
// repository, then names the file. Loading is left to Open, which FrameShow calls.
void TRepositoryFrame::FrameCreate(TObject*) {
  TUVOINTOptionProps& options = Options();
  const TRect work = Screen->WorkAreaRect();
  const TRect stored = Bounds(options.RepositoryLeft->Value(), options.RepositoryTop->Value(),
                              options.RepositoryWidth->Value(), options.RepositoryHeight->Value());
  // True when the two rectangles overlap at all. With a work area from 0 to 1920, a stored left
  // edge of 1900 still counts, while 1920 lies outside.
  const bool inside =
      stored.Left < work.Right && work.Left < stored.Right && stored.Top < work.Bottom && work.Top < stored.Bottom;
  // A zero width or height is treated as no stored position, as is a place on a screen area that
  // is no longer there.
  if (stored.Width() != 0 && stored.Height() != 0 && inside) {
    SetBoundsRect(stored);
  } else {
    // Otherwise the frame takes four fifths of the work area, centred. For 1920 by 1040 that gives
    // 1536 by 832, set in by 192 and 104.
    const Integer width = work.Width() * 4 / 5;
    const Integer height = work.Height() * 4 / 5;
    SetBounds(work.Left + (work.Width() - width) / 2, work.Top + (work.Height() - height) / 2, width, height);
  }
  // The handler toggles, and the item starts unchecked, so a single call switches the labels on.
  if (options.RepositoryTextLabels->Value()) TextLabelsItemClick(TextLabelsItem);
  if (!options.RepositoryLangToolBarExpanded->Value()) LangToolBar->SetExpanded(false);

  using F = TRepositoryFrame;
  // From here on the grid pointer is set; the methods that test it for null can be called earlier,
  // the others cannot.
  UVORepositoryGrid = new TUVORepositoryGrid(this);
  UVORepositoryGrid->SetName(u"UVORepositoryGrid");
  UVORepositoryGrid->SetBounds(0, LangToolBar->Top() + LangToolBar->Height(), ClientWidth(),
                               ClientHeight() - LangToolBar->Height());
  UVORepositoryGrid->SetAlign(alClient);
  UVORepositoryGrid->SetOptions(UVORepositoryGrid->Options() + TGridOptions{goRowSizing, goColSizing});
  UVORepositoryGrid->SetBorderStyle(bsNone);
  UVORepositoryGrid->OnEmpty = TUVORpsGridEmptyEvent(this, &F::UVORepositoryGridEmpty);
  UVORepositoryGrid->OnFixedColClick = TFixedClickEvent(this, &F::UVORepositoryGridFixedColClick);
  UVORepositoryGrid->OnInitToolBar = TNotifyEvent(this, &F::UVORepositoryGridInitToolBar);
  UVORepositoryGrid->OnKeyDown = TKeyEvent(this, &F::UVORepositoryGridKeyDown);
  UVORepositoryGrid->OnMouseDown = TMouseEvent(this, &F::UVORepositoryGridMouseDown);
  UVORepositoryGrid->OnSelectCell = TSelectCellEvent(this, &F::UVORepositorySelectCell);
  UVORepositoryGrid->OnExit = TNotifyEvent(this, &F::UVORepositoryExit);

  const ComPtr<IUVORepository> repository = UVORepositoryGetRepository();
  UVORepositoryGrid->SetRepository(repository);
  // The repository now reports to this grid, a link the destructor has to cut again.
  repository->SetNotifier(MakeInterfaced<TUVORepositoryNotifier>(UVORepositoryGrid));
  // Renaming reads or empties the repository: pending changes are written to
  // their own file first, and an unnamed repository with changes keeps
  // them (closing the frame asks where they go).
  if (repository->GetModified() && !repository->GetFileName().empty()) UVORepositorySave();
  // The flag is read again because the save above may have been skipped. Only an unmodified
  // repository takes the stored name, since naming can empty it.
  if (!repository->GetModified()) {
    SetFileName(UVOExpandRootMacro(options.RepositoryFilename->Value()));
    // Taking over the name must not itself count as an unsaved change.
    repository->SetModified(false);
  }
  UVORepositoryGrid->SetVisible(true);
  UVORepositoryGrid->Loaded();
  if (LangToolBar->PageScroller() != nullptr) LangToolBar->PageScroller()->SetTabStop(false);
  // Comes last because it needs the finished grid for both the set-up and the status bar.
  InitRepository();
}

void TRepositoryFrame::FrameShow(TObject*) {
  Open();
}

void TRepositoryFrame::FrameHide(TObject*) {
  // Hiding can happen before FrameCreate has made the grid, hence the test.
  if (UVORepositoryGrid != nullptr) UVORepositoryGrid->SetEditorMode(false);
}

void TRepositoryFrame::FrameResize(TObject*) {
  // A resize, too, may arrive while there is no grid yet.
  if (UVORepositoryGrid != nullptr) UVORepositoryGrid->UpdateRow(0);
}

// Records the bounds and the tool bar state that the next FrameCreate reads back.
void TRepositoryFrame::FrameDestroy(TObject*) {
  TUVOINTOptionProps& options = Options();
  options.RepositoryLeft->SetValue(Left());
  options.RepositoryTop->SetValue(Top());
  options.RepositoryWidth->SetValue(Width());
  options.RepositoryHeight->SetValue(Height());
  options.RepositoryLangToolBarExpanded->SetValue(LangToolBar->Expanded());
  SaveOnClose();
  // Must follow SaveOnClose: saving an unnamed repository gives it a name, and that name is the
  // one to remember.
  options.RepositoryFilename->SetValue(UVOCollapseRootMacro(UVORepositoryGetFileName()));
}

// Tries the known or default file first and falls back to the dialog only after an exception.
// Exceptions of this type are shown and not passed on, because the window is being destroyed.
void TRepositoryFrame::SaveOnClose() {
  if (!UVORepositoryModified()) return;
  try {
    if (UVORepositoryGetFileName().empty())
      SaveUnnamed();
    else
      UVORepositorySave();
    return;
  } catch (const Exception& E) {
    ShowError(E.Message);
  }
  // The user names another file until one takes the changes or he gives up.
  for (;;) {
    try {
      // A cancelled dialog returns just like a finished save, so either ends the loop; only a
      // failed write brings the dialog up again.
      SaveAsButtonClick(this);
      return;
    } catch (const Exception& E) {
      ShowError(E.Message);
    }
  }
}

// UVORepositorySaveAs is called here without a question, so it is used only while no file of that
// name exists. The dialog route asks before it overwrites.
void TRepositoryFrame::SaveUnnamed() {
  const String defaultFile = UVOExpandRootMacro(Options().RepositoryFilename->Default());
  if (!FileExists(defaultFile))
    UVORepositorySaveAs(defaultFile);
  else
    SaveAsButtonClick(this);
}

// The grid is set up first, since the status bar reads its row, row count and context.
void TRepositoryFrame::InitRepository() {
  UVORepositoryGrid->Init();
  UpdateStatusBar(-1);
}

// Needs the grid, so it may be called only after FrameCreate.
void TRepositoryFrame::SetFileName(const String& Name) {
  UVORepositoryGrid->SetFileName(Name);
}

void TRepositoryFrame::SaveRepositoryOptions() {
  Options().RepositoryPropSet->SavePropValues();
}

void TRepositoryFrame::SetFrameText(const String& FileName) {
  SetText(FileName.empty() ? sRpsUnnamedCaption : Format(sRpsCaption, {FileName}));
}

void TRepositoryFrame::Open() {
  UVORepositoryGrid->Open();
  // The name is read back from the repository because a missing file leaves it empty. The history
  // then stays as it is and the caption shows an unnamed repository.
  const String name = UVORepositoryGetFileName();
  if (FileExists(name))
    Options().UVOHistoryManager->UpdateHistoryList(u"hlRepositoryFilename", UVOCollapseRootMacro(name));
  // Paths are stored with the root folded into its macro; each reader must expand them again
  // before using them as a file name.
  Options().RepositoryFilename->SetValue(UVOCollapseRootMacro(name));
  SaveRepositoryOptions();
  SetFrameText(name);
}

bool TRepositoryFrame::SaveChanges() {
  // The in-place editor is closed before the modified flag is read, so a cell still being edited
  // is dealt with first.
  UVORepositoryGrid->SetEditorMode(false);
  if (!UVORepositoryModified()) return true;
  const String name = UVORepositoryGetFileName();
  switch (MessageDlg(name.empty() ? sRpsSaveChanges : Format(sRpsSaveChangesTo, {name}), mtConfirmation, mbYesNoCancel,
                     0)) {
    case mrNo:
      // The changes are not dropped here; the caller's next step replaces them.
      return true;
    case mrYes:
      SaveButtonClick(this);
      // The save-as dialog may have been cancelled, so the flag decides: still modified means the
      // caller has to stop.
      return !UVORepositoryModified();
    default:
      return false;
  }
}

void TRepositoryFrame::NewButtonClick(TObject*) {
  if (!SaveChanges()) return;
  UVORepositoryGrid->New();
  SetText(sRpsUnnamedCaption);
  // The stored name is cleared at once, without waiting for the frame to be destroyed.
  Options().RepositoryFilename->SetValue(String());
  SaveRepositoryOptions();
}

// Unsaved changes are settled before the dialog appears. The current repository is emptied only
// once a file has been chosen, so cancelling the dialog keeps it loaded.
void TRepositoryFrame::OpenButtonClick(TObject*) {
  if (!SaveChanges()) return;
  OpenDialog->SetFileName(String());
  OpenDialog->SetDefaultExt(u"tmx");
  OpenDialog->SetFilter(sUVORepositoryOpenFilter);
  OpenDialog->SetTitle(sRpsOpenTitle);
  if (!OpenDialog->Execute()) return;
  UVORepositoryGrid->New();
  SetFileName(OpenDialog->FileName());
  Open();
}

// Also the save path of SaveChanges, which reads the modified flag afterwards because the dialog
// can end without saving.
void TRepositoryFrame::SaveButtonClick(TObject*) {
  if (!UVORepositoryGetFileName().empty())
    UVORepositorySave();
  else
    SaveAsButtonClick(this);
}

void TRepositoryFrame::SaveAsButtonClick(TObject*) {
  const String current = UVORepositoryGetFileName();
  // Suggests the default file for an unnamed repository, otherwise the current name with the tmx
  // extension: "words.xml" is offered as "words.tmx".
  const String name =
      current.empty() ? UVOExpandRootMacro(Options().RepositoryFilename->Default()) : ChangeFileExt(current, u".tmx");
  SaveAsDialog->SetFileName(name);
  SaveAsDialog->SetDefaultExt(u"tmx");
  SaveAsDialog->SetFilter(RepositorySaveAsFilter());
  SaveAsDialog->SetInitialDir(ExtractFilePath(name));
  SaveAsDialog->SetTitle(Format(sRpsSaveAsTitle, {sUVORepository}));
  if (!SaveAsDialog->Execute()) return;
  const String file = SaveAsDialog->FileName();
  // Any answer but yes ends the command without saving and without showing the dialog again.
  if (FileExists(file) && MessageDlg(Format(sRpsOverwrite, {file}), mtConfirmation, mbYesNo, 0) != mrYes) return;
  UVORepositorySaveAs(file);
  // Reached only if the save raised no exception, so the caption never names a file that could not
  // be written.
  SetFrameText(file);
}

void TRepositoryFrame::ClosedFilesPopupPopup(TObject*) {
  TMenuItem& items = *ClosedFilesPopup->Items();
  // Deleting an item takes it out of the menu, so counting down keeps the remaining indexes valid.
  for (Integer i = items.Count() - 1; i >= 0; --i) delete items.Items(i);
  const rtl::TStrings& history = Options().UVOHistoryManager->GetHistoryList(u"hlRepositoryFilename");
  // The limit of 36 is the number of one-character access keys: ten digits and 26 letters. Entry 9
  // gets "&9", entry 10 gets 65 + 0, "&A", and entry 35 gets 65 + 25, "&Z".
  for (Integer i = 0; i < std::min(history.Count(), 36); ++i) {
    auto* item = new TMenuItem(this);
    item->SetCaption(i < 10 ? Format(u"&%d ", {i}) + history.Strings(i)
                            : Format(u"&%s ", {String(1, static_cast<char16_t>(65 + i - 10))}) + history.Strings(i));
    // The tag carries the position in the history, which is how ClosedFilesPopupOpen finds the
    // file again.
    item->SetTag(i);
    item->OnClick = TNotifyEvent(this, &TRepositoryFrame::ClosedFilesPopupOpen);
    items.Add(item);
  }
}

void TRepositoryFrame::ClosedFilesPopupOpen(TObject* Sender) {
  const auto* component = dynamic_cast<const TComponent*>(Sender);
  if (component == nullptr) return;
  const rtl::TStrings& history = Options().UVOHistoryManager->GetHistoryList(u"hlRepositoryFilename");
  const Integer index = static_cast<Integer>(component->Tag());
  // The tag is checked against the list as it is now, not as it was when the menu was filled.
  if (index < 0 || index >= history.Count()) return;
  const String file = UVOExpandRootMacro(history.Strings(index));
  // Tested before SaveChanges, so the user is not asked about unsaved work for a file that cannot
  // be opened anyway.
  if (!FileExists(file)) throw Exception(sRpsFileNotFound, {file});
  if (!SaveChanges()) return;
  UVORepositoryGrid->New();
  SetFileName(file);
  Open();
}

void TRepositoryFrame::ExitRepositoryExecute(TObject*) {
  // Only asks the hosting form to close; without a parent form the command does nothing.
  if (TCustomForm* form = GetParentForm(this)) form->Close();
}

void TRepositoryFrame::HelpRepositoryExecute(TObject*) {
  Application->HelpContext(kFrameHelpContext);
}

// Does nothing while the bar shows a single simple text or the grid has not been built.
void TRepositoryFrame::UpdateStatusBar(Integer ARow) {
  if (StatusBar->SimplePanel() || UVORepositoryGrid == nullptr) return;
  if (UVORepositoryGrid->Empty()) {
    SetPanelText(StatusBar, sRpsEmpty, 0);
    return;
  }
  const Integer row = ARow == -1 ? UVORepositoryGrid->Row() : ARow;
  // The fixed rows are taken off the total. With 11 rows, one of them fixed, row 3 reads "3/10".
  SetPanelText(StatusBar, Format(u"%d/%d", {row, UVORepositoryGrid->RowCount() - UVORepositoryGrid->FixedRows()}), 0);
  SetPanelText(StatusBar, UVORepositoryGrid->GetContext(row), 1);
}

// Accepts every cell, whatever the indexes.
bool TRepositoryFrame::ValidateCell(Integer, Integer) {
  return true;
}

// Flips the check mark and stores it, then fits the tool bar to the new state. FrameCreate uses it
// as well, to restore the stored setting.
void TRepositoryFrame::TextLabelsItemClick(TObject*) {
  TextLabelsItem->SetChecked(!TextLabelsItem->Checked());
  Options().RepositoryTextLabels->SetValue(TextLabelsItem->Checked());
  if (TextLabelsItem->Checked()) {
    FileToolBar->SetShowHint(false);
    // The button size is noted before the captions enlarge the buttons. The other branch puts it
    // back, and as the item starts unchecked, this branch runs first.
    FButtonHeightHold = FileToolBar->ButtonHeight();
    FButtonWidthHold = FileToolBar->ButtonWidth();
    FileToolBar->SetShowCaptions(true);
  } else {
    FileToolBar->SetShowHint(true);
    FileToolBar->SetShowCaptions(false);
    FileToolBar->SetButtonHeight(FButtonHeightHold);
    FileToolBar->SetButtonWidth(FButtonWidthHold);
  }
  // Comes after the captions are switched, because the bar's height follows the resulting button
  // height.
  FileToolBar->SetHeight(FileToolBar->ButtonHeight() + PPI96(4, 96));
}

}  // namespace uvobase
