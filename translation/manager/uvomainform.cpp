// The window's components, its creation and destruction, help, the about
// box, the repository window, the message routines and the unit's start-up.
#include "translation/manager/uvomainform.h"

#include "platform/pantil/dialogs.h"
#include "platform/pantil/graphics.h"
#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/win/registry.h"
#include "translation/manager/uvoabout.h"
#include "translation/manager/uvoexplorer.h"
#include "translation/manager/uvoprojectstatusform.h"
#include "translation/manager/uvorepositoryutil.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

// Builds the translation manager's main window in code and runs its life from creation to
// shutdown. The constructor makes actions, then menus, tool bars, pages and dialogs, each stage
// using objects of earlier ones, and hooks the form events. FormCreate then makes the lists,
// publishes the workspace controls through the Global variables, loads the translator packages and
// opens a new project. The destructor stores the bounds, empties the workspace and withdraws what
// was published. UVOfrmMain is set by FormCreate and cleared last, so error reports can find the
// window in between.
TUVOfrmMain* UVOfrmMain = nullptr;
std::array<String, 2> RQVStatusTexts;

namespace {

// This is the client size at first start. RestoreBounds replaces it with the stored outer bounds
// when there are some.
constexpr Integer kClientWidth = 632;
constexpr Integer kClientHeight = 361;
constexpr Integer kHelpContext = 7104;
// Buttons of the main tool bar whose tag has this bit stay inside the host.
constexpr Integer kInIDEButton = 2;

const String sHelpRegKey = u"\\Software\\Ondrelle\\KVW\\9.0";
const String sRootDirValue = u"RootDir";

// The help file: below the environment's root folder, in the folder of the
// program's resource-module language when there is one, else the bare name.
String HelpFileName() {
  win::TRegistry registry;
  String rootDir;
  if (registry.OpenKeyReadOnly(sHelpRegKey)) {
    // The value is tested first, so that a key without it leaves rootDir empty and the bare file
    // name is returned.
    if (registry.ValueExists(sRootDirValue)) rootDir = registry.ReadString(sRootDirValue);
    registry.CloseKey();
  }
  if (!rootDir.empty()) {
    // The stand-in has no language-specific resource modules, so only the
    // folder of the default language is looked at.
    const String directory = IncludeTrailingPathDelimiter(rootDir) + u"Help/Win32/";
    if (FileExists(directory + sRQVHelpFile)) return directory + sRQVHelpFile;
  }
  return sRQVHelpFile;
}

// Every ShowError of the environment reaches the window while it exists.
void RQVShowError(const String& Msg) {
  if (UVOfrmMain != nullptr) {
    UVOfrmMain->ShowRQVError(Msg);
  } else {
    MessageDlg(Msg, mtError, {mbOK}, 0);
  }
}

}  // namespace

// Only components are made here, owned by the window. The lists, the command line and everything
// shared with other units wait for FormCreate, so FCmdLine, FTranslatorList and their like are
// still null when the constructor returns.
TUVOfrmMain::TUVOfrmMain(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"UVOfrmMain");
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetPosition(poScreenCenter);
  // With the preview on, the form's key handlers hooked below see each key before the focused
  // control does.
  SetKeyPreview(true);
  ImageList = new TImageList(this);
  ImageList->SetName(u"ImageList");
  ilTreeView = new TImageList(this);
  ilTreeView->SetName(u"ilTreeView");
  // Image 0 is the globe of language nodes, which the file-type registry
  // marks in the colours of untranslated items.
  TBitmap globe;
  // The bitmap takes the size of the list's images and is added while the list is still empty,
  // which is what gives it index 0. Adding another image before it would shift the globe and break
  // the nodes that count on that index.
  globe.SetSize(ilTreeView->Width(), ilTreeView->Height());
  ilTreeView->Add(globe, nullptr);
  // The order matters: menus and tool buttons take their actions from BuildActions, and the
  // workspace page takes its two popup menus from BuildMenus. Moving a stage forward would hand
  // null pointers to the controls it fills.
  BuildActions();
  BuildMenus();
  BuildToolBars();
  BuildPages();
  BuildDialogs();
  ApplicationEvents = new TApplicationEvents(this);
  ApplicationEvents->SetName(u"ApplicationEvents");
  ApplicationEvents->OnIdle = TIdleEvent(this, &TUVOfrmMain::ApplicationEventsIdle);
  ApplicationEvents->OnException = TExceptionEvent(this, &TUVOfrmMain::ApplicationEventsException);
  // The events are hooked once all the controls exist, since FormCreate already uses pnlDock,
  // ProjectRunUpdaters and the dialogs.
  OnCreate = TNotifyEvent(this, &TUVOfrmMain::FormCreate);
  OnShow = TNotifyEvent(this, &TUVOfrmMain::FormShow);
  OnActivate = TNotifyEvent(this, &TUVOfrmMain::FormActivate);
  OnClose = TCloseEvent(this, &TUVOfrmMain::FormClose);
  OnCloseQuery = TCloseQueryEvent(this, &TUVOfrmMain::FormCloseQuery);
  OnKeyDown = TKeyEvent(this, &TUVOfrmMain::FormKeyDown);
  OnKeyPress = TKeyPressEvent(this, &TUVOfrmMain::FormKeyPress);
  OnKeyUp = TKeyEvent(this, &TUVOfrmMain::FormKeyUp);
}

// Takes down in an order that keeps each thing alive while later steps need it: first the bounds,
// then the child forms, the workspace, the translator settings, the published pointers and at last
// the log. The tests for null also let a window go whose FormCreate did not run to its end.
TUVOfrmMain::~TUVOfrmMain() {
  if (UVOINTOptionProps) {
    // These are the outer bounds, the same measure that RestoreBounds passes to SetBounds at the
    // next start.
    UVOINTOptionProps->RQVLeft->SetValue(Left());
    UVOINTOptionProps->RQVTop->SetValue(Top());
    UVOINTOptionProps->RQVWidth->SetValue(Width());
    UVOINTOptionProps->RQVHeight->SetValue(Height());
  }
  // Both summary forms go while the panel that hosts them still exists. Deleting a null pointer
  // does nothing, so forms that were never made need no test, and clearing the pointers keeps
  // later steps from reaching a freed form.
  delete frmUVOProjectStatus;
  frmUVOProjectStatus = nullptr;
  delete frmUVOExplorer;
  frmUVOExplorer = nullptr;
  // Before the packages whose file types they hold are unloaded.
  ClearWorkspace();
  // The hosted editor forms belong to their translators, which free them.
  for (Integer i = pnlWorkspace->ControlCount() - 1; i >= 0; --i) {
    TControl* control = pnlWorkspace->Controls(i);
    // Only forms with another owner are detached. Without this the panel would destroy them as its
    // children, and their translators would free them a second time. Panels, splitters and forms
    // owned by the window stay where they are.
    if (dynamic_cast<TForm*>(control) != nullptr && control->Owner() != this) control->SetParent(nullptr);
  }
  // Nothing may leave a destructor: a registry that refuses the settings is
  // reported instead. The lists exist once the window was created.
  try {
    if (FTranslatorList) SaveTranslatorSettings();
  } catch (const Exception& E) {
    ShowRQVError(E.Message);
  }
  // Nothing published may point into the window once it is gone.
  if (UVOFileTypes) UVOFileTypes->SetImageList(nullptr);
  // The hook is cleared only if it is still this unit's, so a handler that someone else installed
  // later survives. It goes after the settings are saved, as that step may still report an error.
  if (ShowErrorFunc == &RQVShowError) ShowErrorFunc = nullptr;
  // The shared variables are reset only while they belong to this window. If another form has
  // taken them over, its panel, tree and handlers must stay in place. The two events are emptied
  // as well, as they hold a pointer to this window.
  if (GlobalParentForm == this) {
    GlobalParentForm = nullptr;
    SetGlobalParentPanel(nullptr);
    GlobalParentDockPanel = nullptr;
    GlobalParentDockSplitter = nullptr;
    GlobalParentTreeView = nullptr;
    GlobalConfigureChildForm = {};
    GlobalUpdateTMImages = {};
  }
  // Last, so that what the shutdown reported is in the log too.
  if (FCmdLine) {
    // The exit code is read before the object is released. When FCmdLine is null there is no log
    // to write and the process keeps the exit code it had.
    FCmdLine->WriteLog();
    SetExitCode(FCmdLine->ExitCode());
    FCmdLine.reset();
  }
  if (UVOfrmMain == this) UVOfrmMain = nullptr;
}

// Makes one action owned by the window and binds the two member functions to this instance. A null
// Execute or Update leaves that event unassigned, a ShortCut of 0 means no key and an ImageIndex
// of -1 no picture. ActionList must exist already, because the new action is put into it at the
// end.
TAction* TUVOfrmMain::NewAction(const String& Name, const String& Category, const String& Caption, const String& Hint,
                                TShortCut ShortCut, Integer ImageIndex, void (TUVOfrmMain::*Execute)(TObject*),
                                void (TUVOfrmMain::*Update)(TObject*)) {
  auto* action = new TAction(this);
  action->SetName(Name);
  action->SetCategory(Category);
  action->SetCaption(Caption);
  action->SetHint(Hint);
  action->SetShortCut(ShortCut);
  action->SetImageIndex(ImageIndex);
  if (Execute != nullptr) action->OnExecute = TNotifyEvent(this, Execute);
  if (Update != nullptr) action->OnUpdate = TNotifyEvent(this, Update);
  action->SetActionList(ActionList);
  return action;
}

// Fills one field for each action; menus and buttons later only refer to these, so caption, hint,
// key and picture are set in a single place. Related actions share an Update handler: the
// Workspace group and OptionsMakeDictionary all use WorkspaceRefreshUpdate, so a change there
// touches every one of them.
void TUVOfrmMain::BuildActions() {
  ActionList = new TActionList(this);
  ActionList->SetName(u"ActionList");
  ActionList->SetImages(ImageList);
  const TShiftState ctrlShift{ssCtrl, ssShift};
  using M = TUVOfrmMain;
  // A caption of "-" makes a menu item a dividing line. This one action serves all the separators
  // in the menus; tool bars make theirs from a null action instead.
  Sep = NewAction(u"Sep", u"", u"-", u"", 0, -1);
  FileNew = NewAction(u"FileNew", u"File", u"新建(&N)", u"新建", ShortCut(u'N', ctrlShift), 0, &M::FileNewExecute,
                      &M::FileMenuUpdate);
  FileOpen = NewAction(u"FileOpen", u"File", u"打开(&O)", u"打开", ShortCut(u'O', ctrlShift), 8, &M::FileOpenExecute,
                       &M::FileMenuUpdate);
  FileSave = NewAction(u"FileSave", u"File", u"保存工程(&S)", u"保存工程", ShortCut(u'S', ctrlShift), 7,
                       &M::FileSaveExecute, &M::FileSaveUpdate);
  FileSaveAs = NewAction(u"FileSaveAs", u"File", u"工程另存为(&A)...", u"工程另存为", 0, 1, &M::FileSaveAsExecute,
                         &M::FileSaveAsUpdate);
  FileExit = NewAction(u"FileExit", u"File", u"退出(&X)", u"退出", 0, 2, &M::FileExitExecute);
  ProjectAddFile = NewAction(u"ProjectAddFile", u"Project", u"添加文件(&A)", u"将文件添加到工程",
                             ShortCut(u'A', ctrlShift), 9, &M::ProjectAddFileExecute, &M::ProjectAddFileUpdate);
  // It shares ProjectAddFileUpdate with ProjectAddFile, so both ways to add files are updated by
  // the same rule.
  ProjectAddFromDirectory =
      NewAction(u"ProjectAddFromDirectory", u"Project", u"从目录添加(&D)", u"从目录添加", ShortCut(u'D', ctrlShift), 11,
                &M::ProjectAddFromDirectoryExecute, &M::ProjectAddFileUpdate);
  ProjectRemoveFile =
      NewAction(u"ProjectRemoveFile", u"Project", u"删除文件(&R)", u"从工程中删除文件", ShortCut(u'R', ctrlShift), 10,
                &M::ProjectRemoveFileExecute, &M::ProjectRemoveFileUpdate);
  ProjectRunUpdaters = NewAction(u"ProjectRunUpdaters", u"Project", u"运行程序", u"运行程序", ShortCut(VK_F9, {}), 6,
                                 &M::ProjectRunUpdatersExecute, &M::ProjectRunUpdatersUpdate);
  FileTypeAdd =
      NewAction(u"FileTypeAdd", u"FileType", u"添加(&A)...", u"", 0, -1, &M::FileTypeAddExecute, &M::FileTypeAddUpdate);
  OptionsOptions = NewAction(u"OptionsOptions", u"Options", u"选项(&O)...", u"选项", 0, 22, &M::OptionsOptionsExecute);
  OptionsMakeDictionary =
      NewAction(u"OptionsMakeDictionary", u"Options", u"创建字典(&M)", u"生成词典", ShortCut(u'M', ctrlShift), 16,
                &M::OptionsMakeDictionaryExecute, &M::WorkspaceRefreshUpdate);
  HelpContents =
      NewAction(u"HelpContents", u"Help", u"内容(&C)", u"帮助", ShortCut(VK_F1, {}), -1, &M::HelpContentsExecute);
  HelpAbout = NewAction(u"HelpAbout", u"Help", u"关于(&A)...", u"关于", 0, -1, &M::HelpAboutExecute);
  WorkspaceRefresh = NewAction(u"WorkspaceRefresh", u"Workspace", u"刷新", u"刷新", ShortCut(VK_F5, ctrlShift), 15,
                               &M::WorkspaceRefreshExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceExpandOneLevel = NewAction(u"WorkspaceExpandOneLevel", u"Workspace", u"展开一级", u"展开一级", 0, 13,
                                      &M::WorkspaceExpandOneLevelExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceExpandAllLevels = NewAction(u"WorkspaceExpandAllLevels", u"Workspace", u"展开所有级别", u"展开所有级别", 0,
                                       12, &M::WorkspaceExpandAllLevelsExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceCollapse = NewAction(u"WorkspaceCollapse", u"Workspace", u"折叠", u"折叠", 0, 14,
                                &M::WorkspaceCollapseExecute, &M::WorkspaceRefreshUpdate);
  WorkspacePurge = NewAction(u"WorkspacePurge", u"Workspace", u"清除", u"清除", ShortCut(VK_F7, ctrlShift), 18,
                             &M::WorkspacePurgeExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceEggBuild =
      NewAction(u"WorkspaceEggBuild", u"Workspace", u"Egg 构建", u"Egg 构建", ShortCut(VK_F8, ctrlShift), 19,
                &M::WorkspaceEggBuildExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceRecreateXlat =
      NewAction(u"WorkspaceRecreateXlat", u"Workspace", u"重新创建翻译的文件", u"重新创建翻译的文件", 0, -1,
                &M::WorkspaceRecreateXlatExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceAddToRepository =
      NewAction(u"WorkspaceAddToRepository", u"Workspace", u"将字符串添加到资源库", u"将字符串添加到资源库", 0, -1,
                &M::WorkspaceAddToRepositoryExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceGetFromRepository =
      NewAction(u"WorkspaceGetFromRepository", u"Workspace", u"从资源库中获取字符串", u"从资源库中获取字符串", 0, -1,
                &M::WorkspaceGetFromRepositoryExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceChangeStatus = NewAction(u"WorkspaceChangeStatus", u"Workspace", u"更改状态", u"更改状态", 0, -1,
                                    &M::WorkspaceChangeStatusExecute, &M::WorkspaceRefreshUpdate);
  WorkspaceFindInFiles = NewAction(u"WorkspaceFindInFiles", u"Workspace", u"在文件中查找", u"在文件中查找", 0, -1,
                                   &M::WorkspaceFindInFilesExecute, &M::WorkspaceRefreshUpdate);
  Repository = NewAction(u"Repository", u"File", u"翻译资源库", u"翻译资源库", 0, 20, &M::RepositoryExecute);
}

// Appends an item at the end of Parent, so the order of the calls is the order on screen. An empty
// Name leaves the item unnamed, which lets many items share an owner without a clash of names.
// With a null Action the caller has to set the caption itself.
TMenuItem* TUVOfrmMain::NewMenuItem(TMenuItem* Parent, const String& Name, TAction* Action) {
  auto* item = new TMenuItem(this);
  if (!Name.empty()) item->SetName(Name);
  if (Action != nullptr) item->SetAction(Action);
  Parent->Add(item);
  return item;
}

void TUVOfrmMain::BuildMenus() {
  MainMenu = new TMainMenu(this);
  MainMenu->SetName(u"MainMenu");
  MainMenu->SetImages(ImageList);
  TMenuItem* items = MainMenu->Items();

  FileMenu = NewMenuItem(items, u"FileMenu", nullptr);
  FileMenu->SetCaption(u"文件(&F)");
  FileMenu->OnClick = TNotifyEvent(this, &TUVOfrmMain::FileMenuClick);
  NewMenuItem(FileMenu, u"", FileNew);
  NewMenuItem(FileMenu, u"", FileOpen);
  NewMenuItem(FileMenu, u"", Sep);
  // The submenu starts without entries and is kept in a field so that it can be filled later.
  FileReopenMenu = NewMenuItem(FileMenu, u"FileReopenMenu", nullptr);
  FileReopenMenu->SetCaption(u"重新打开(&R)");
  FileReopenMenu->SetHint(u"重新打开文件");
  NewMenuItem(FileMenu, u"", Sep);
  NewMenuItem(FileMenu, u"", FileSave);
  NewMenuItem(FileMenu, u"", FileSaveAs);
  NewMenuItem(FileMenu, u"", Sep);
  NewMenuItem(FileMenu, u"", FileExit);

  ProjectMenu = NewMenuItem(items, u"ProjectMenu", nullptr);
  ProjectMenu->SetCaption(u"工程(&P)");
  NewMenuItem(ProjectMenu, u"", ProjectAddFile);
  NewMenuItem(ProjectMenu, u"", ProjectAddFromDirectory);
  NewMenuItem(ProjectMenu, u"", ProjectRemoveFile);
  NewMenuItem(ProjectMenu, u"", Sep);
  NewMenuItem(ProjectMenu, u"", ProjectRunUpdaters);

  TranslatorsMenu = NewMenuItem(items, u"TranslatorsMenu", nullptr);
  TranslatorsMenu->SetCaption(u"翻译员(&T)");
  // The whole menu starts hidden, although its entries are built here like those of the others.
  TranslatorsMenu->SetVisible(false);
  NewMenuItem(TranslatorsMenu, u"", FileTypeAdd);
  TranslatorsRemoveMenu = NewMenuItem(TranslatorsMenu, u"TranslatorsRemoveMenu", nullptr);
  TranslatorsRemoveMenu->SetCaption(u"删除(&R)");

  OptionsMenu = NewMenuItem(items, u"OptionsMenu", nullptr);
  OptionsMenu->SetCaption(u"工具(&T)");
  NewMenuItem(OptionsMenu, u"", OptionsOptions);
  // The same action also stands in the popup menu of the tree. What is hidden is the item and not
  // the action, so each of the two places has its own field and can be shown separately.
  OptionsMakeDictionaryItem = NewMenuItem(OptionsMenu, u"OptionsMakeDictionaryItem", OptionsMakeDictionary);
  OptionsMakeDictionaryItem->SetVisible(false);

  HelpMenu = NewMenuItem(items, u"HelpMenu", nullptr);
  HelpMenu->SetCaption(u"帮助(&H)");
  NewMenuItem(HelpMenu, u"", HelpContents);
  NewMenuItem(HelpMenu, u"", Sep);
  NewMenuItem(HelpMenu, u"", HelpAbout);

  popWorkspace = new TPopupMenu(this);
  popWorkspace->SetName(u"popWorkspace");
  popWorkspace->OnPopup = TNotifyEvent(this, &TUVOfrmMain::popWorkspacePopup);
  TMenuItem* pop = popWorkspace->Items();
  NewMenuItem(pop, u"", WorkspacePurge);
  // Items that start hidden are given a name and a field, so that other methods can show them; the
  // plain ones beside them need neither.
  WorkspaceEggBuildItem = NewMenuItem(pop, u"WorkspaceEggBuildItem", WorkspaceEggBuild);
  WorkspaceEggBuildItem->SetVisible(false);
  WorkspaceMakeDictionaryItem = NewMenuItem(pop, u"WorkspaceMakeDictionaryItem", OptionsMakeDictionary);
  WorkspaceMakeDictionaryItem->SetVisible(false);
  WorkspaceRecreateXlatItem = NewMenuItem(pop, u"WorkspaceRecreateXlatItem", WorkspaceRecreateXlat);
  WorkspaceRecreateXlatItem->SetVisible(false);
  NewMenuItem(pop, u"", WorkspaceAddToRepository);
  NewMenuItem(pop, u"", WorkspaceGetFromRepository);
  NewMenuItem(pop, u"", WorkspaceChangeStatus);
  WorkspaceFindInFilesItem = NewMenuItem(pop, u"WorkspaceFindInFilesItem", WorkspaceFindInFiles);

  popTextLabels = new TPopupMenu(this);
  popTextLabels->SetName(u"popTextLabels");
  TextLabelsItem = NewMenuItem(popTextLabels->Items(), u"TextLabelsItem", nullptr);
  TextLabelsItem->SetCaption(u"文本标签(&L)");
  TextLabelsItem->OnClick = TNotifyEvent(this, &TUVOfrmMain::TextLabelsItemClick);
}

// Makes a button for Action, or a separator when Action is null. Tag is read again by FitToPlace,
// which decides from it whether the button stays in the environment.
TToolButton* TUVOfrmMain::NewToolButton(TToolBar* Bar, TAction* Action, Integer Tag) {
  auto* button = new TToolButton(this);
  button->SetTag(Tag);
  if (Action == nullptr)
    button->SetStyle(tbsSeparator);
  else
    button->SetAction(Action);
  // A bar orders its buttons by position: each new one goes after the last.
  if (Bar->ButtonCount() > 0) {
    const TToolButton* last = Bar->Buttons(Bar->ButtonCount() - 1);
    // The place is set before the button joins the bar. If the last button starts at 46 and is 23
    // wide, the new one gets 69 and so sorts behind it; the first button of a bar keeps its
    // default place.
    button->SetLeft(last->Left() + last->Width());
  }
  button->SetParent(Bar);
  return button;
}

// The third argument is the tag that FitToPlace tests against kInIDEButton, so a new button with
// tag 0 disappears inside the environment. Separators carry tags too, so that a hidden group takes
// its dividing line with it.
void TUVOfrmMain::BuildToolBars() {
  MainToolBar = new TToolBar(this);
  MainToolBar->SetName(u"MainToolBar");
  MainToolBar->SetParent(this);
  MainToolBar->SetAlign(alTop);
  MainToolBar->SetHeight(29);
  MainToolBar->SetImages(ImageList);
  MainToolBar->SetShowHint(true);
  NewToolButton(MainToolBar, FileNew, 0);
  NewToolButton(MainToolBar, FileOpen, 0);
  NewToolButton(MainToolBar, nullptr, 0);
  NewToolButton(MainToolBar, FileSave, 0);
  NewToolButton(MainToolBar, FileSaveAs, 0);
  NewToolButton(MainToolBar, nullptr, 1);
  NewToolButton(MainToolBar, OptionsOptions, kInIDEButton);
  NewToolButton(MainToolBar, Repository, kInIDEButton);
  NewToolButton(MainToolBar, nullptr, kInIDEButton);
  NewToolButton(MainToolBar, FileExit, 3);
}

// Makes a read-only report list whose columns follow the order of the pairs, each a caption and a
// width in pixels. For lvEnv that gives four columns of 150, 90, 60 and 150, together 450.
// Alignment, events and multiple selection are left to the caller.
TUVOListView* TUVOfrmMain::NewListView(TWinControl* Parent, const String& Name,
                                       std::initializer_list<std::pair<String, Integer>> Columns) {
  auto* list = new TUVOListView(this);
  list->SetName(Name);
  list->SetParent(Parent);
  list->SetViewStyle(vsReport);
  list->SetReadOnly(true);
  list->SetRowSelect(true);
  // The selected row stays marked when the focus moves elsewhere, for instance to an edit box laid
  // over the list.
  list->SetHideSelection(false);
  for (const auto& [caption, width] : Columns) {
    TListColumn* column = list->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  return list;
}

// Builds the frame that both main pages sit in. The dock panel and its splitter lie at the bottom
// of MainPanel, and the page control takes the rest. The page builders need pcExternalTM, so they
// come after it, and tsEnv can be made active only once it exists.
void TUVOfrmMain::BuildPages() {
  MainPanel = new TPanel(this);
  MainPanel->SetName(u"MainPanel");
  MainPanel->SetParent(this);
  MainPanel->SetAlign(alClient);
  MainPanel->SetBevelOuter(bvNone);
  // The caption is cleared after the name is set, so that the panel shows no text; the other
  // panels do the same.
  MainPanel->SetCaption(u"");

  DockSplitter = new TSplitter(this);
  DockSplitter->SetName(u"DockSplitter");
  DockSplitter->SetParent(MainPanel);
  DockSplitter->SetAlign(alBottom);
  DockSplitter->SetHeight(3);
  // The splitter stays hidden while nothing is docked. It is published together with pnlDock in
  // ShareWorkspace, so that a docking form can reach both.
  DockSplitter->SetVisible(false);
  pnlDock = new TPanel(this);
  pnlDock->SetName(u"pnlDock");
  pnlDock->SetParent(MainPanel);
  pnlDock->SetAlign(alBottom);
  pnlDock->SetHeight(36);
  pnlDock->SetBevelOuter(bvNone);
  pnlDock->SetCaption(u"");

  pcExternalTM = new TPageControl(this);
  pcExternalTM->SetName(u"pcExternalTM");
  pcExternalTM->SetParent(MainPanel);
  pcExternalTM->SetAlign(alClient);
  pcExternalTM->OnChange = TNotifyEvent(this, &TUVOfrmMain::pcExternalTMChange);
  pcExternalTM->OnChanging = TTabChangingEvent(this, &TUVOfrmMain::pcExternalTMChanging);
  BuildProjectPage();
  BuildWorkspacePage();
  pcExternalTM->SetActivePage(tsEnv);
}

// Builds the project page: the project list on the left, the root folder and base language on top,
// and below them the pages for languages and files. Both lists have hidden editing controls beside
// them, made here once and shown when a cell is edited, so their handlers are wired here as well.
void TUVOfrmMain::BuildProjectPage() {
  tsEnv = new TTabSheet(this);
  tsEnv->SetName(u"tsEnv");
  tsEnv->SetCaption(u"工程");
  tsEnv->SetPageControl(pcExternalTM);

  lvProject = NewListView(tsEnv, u"lvProject", {{u"工程", 194}});
  lvProject->SetAlign(alLeft);
  lvProject->SetWidth(198);
  lvProject->SetColumnClick(false);
  lvProject->OnSelectItem = TLVSelectItemEvent(this, &TUVOfrmMain::lvProjectSelectItem);
  ProjectSplitter = new TSplitter(this);
  ProjectSplitter->SetName(u"ProjectSplitter");
  ProjectSplitter->SetParent(tsEnv);
  ProjectSplitter->SetAlign(alLeft);

  pnlProject = new TPanel(this);
  pnlProject->SetName(u"pnlProject");
  pnlProject->SetParent(tsEnv);
  pnlProject->SetAlign(alTop);
  pnlProject->SetHeight(60);
  pnlProject->SetBevelOuter(bvNone);
  pnlProject->SetCaption(u"");
  lblRootPath = new TLabel(this);
  lblRootPath->SetName(u"lblRootPath");
  lblRootPath->SetParent(pnlProject);
  lblRootPath->SetCaption(u"根目录:");
  lblRootPath->SetBounds(4, 8, 60, 13);
  ebRootPath = new TEdit(this);
  ebRootPath->SetName(u"ebRootPath");
  ebRootPath->SetParent(pnlProject);
  ebRootPath->SetBounds(70, 4, 300, 21);
  ebRootPath->SetText(u"");
  Button1 = new TButton(this);
  Button1->SetName(u"Button1");
  Button1->SetParent(pnlProject);
  Button1->SetCaption(u"...");
  Button1->SetBounds(372, 4, 25, 21);
  // The button for the translation folder further down uses the same handler, so Button1Click
  // serves two buttons and has to tell them apart by its sender.
  Button1->OnClick = TNotifyEvent(this, &TUVOfrmMain::Button1Click);
  lblBaseLang = new TLabel(this);
  lblBaseLang->SetName(u"lblBaseLang");
  lblBaseLang->SetParent(pnlProject);
  lblBaseLang->SetCaption(u"基本语言:");
  lblBaseLang->SetBounds(4, 36, 60, 13);
  cbBaseLang = new TUVOComboBox(this);
  cbBaseLang->SetName(u"cbBaseLang");
  cbBaseLang->SetParent(pnlProject);
  cbBaseLang->SetStyle(csOwnerDrawFixed);
  cbBaseLang->SetDropDownCount(20);
  cbBaseLang->SetBounds(70, 32, 300, 21);

  pcProject = new TPageControl(this);
  pcProject->SetName(u"pcProject");
  pcProject->SetParent(tsEnv);
  pcProject->SetAlign(alClient);

  tsProjLang = new TTabSheet(this);
  tsProjLang->SetName(u"tsProjLang");
  tsProjLang->SetCaption(u"语言");
  tsProjLang->SetPageControl(pcProject);
  lvEnv =
      NewListView(tsProjLang, u"lvEnv", {{u"语言", 150}, {u"区域设置 ID", 90}, {u"扩展名", 60}, {u"翻译目录", 150}});
  lvEnv->SetAlign(alClient);
  lvEnv->SetExtendedListViewStyle(LVS_EX_CHECKBOXES, true);
  lvEnv->OnEnter = TNotifyEvent(this, &TUVOfrmMain::lvEnvEnter);
  lvEnv->OnKeyPress = TKeyPressEvent(this, &TUVOfrmMain::lvEnvKeyPress);
  lvEnv->OnKeyUp = TKeyEvent(this, &TUVOfrmMain::lvEnvKeyUp);
  lvEnv->OnMouseDown = TMouseEvent(this, &TUVOfrmMain::lvEnvMouseDown);
  lvEnv->OnMouseUp = TMouseEvent(this, &TUVOfrmMain::lvEnvMouseUp);
  // Vertical and horizontal scrolling of both lists end in this one handler, because either
  // movement shifts the cells away from an editing control lying over them.
  lvEnv->OnVScroll = TNotifyEvent(this, &TUVOfrmMain::lvEnvVScroll);
  lvEnv->OnHScroll = TNotifyEvent(this, &TUVOfrmMain::lvEnvVScroll);
  lvEnv->OnColumnClick = TLVColumnClickEvent(this, &TUVOfrmMain::lvFilesColumnClick);
  lvEnv->SetColumnClick(false);
  // This box and cbKind below share a key handler; the tags 1 and 2 keep them distinct. It stays
  // out of the tab order, and neither box has bounds yet, as those depend on the cell being
  // edited.
  cbExt_XlatPath = new TUVOComboBox(this);
  cbExt_XlatPath->SetName(u"cbExt_XlatPath");
  cbExt_XlatPath->SetParent(tsProjLang);
  cbExt_XlatPath->SetTag(1);
  cbExt_XlatPath->SetStyle(csSimple);
  cbExt_XlatPath->SetTabStop(false);
  cbExt_XlatPath->SetAdjustDroppedWidth(true);
  cbExt_XlatPath->SetVisible(false);
  cbExt_XlatPath->OnKeyPress = TKeyPressEvent(this, &TUVOfrmMain::cbExt_XlatPathKeyPress);
  btnXlatPath = new TButton(this);
  btnXlatPath->SetName(u"btnXlatPath");
  btnXlatPath->SetParent(tsProjLang);
  btnXlatPath->SetCaption(u"...");
  btnXlatPath->SetBounds(0, 0, 25, 21);
  btnXlatPath->SetVisible(false);
  btnXlatPath->OnClick = TNotifyEvent(this, &TUVOfrmMain::Button1Click);

  tsProjFiles = new TTabSheet(this);
  tsProjFiles->SetName(u"tsProjFiles");
  tsProjFiles->SetCaption(u"文件");
  tsProjFiles->SetPageControl(pcProject);
  FilesToolBar = new TToolBar(this);
  FilesToolBar->SetName(u"FilesToolBar");
  FilesToolBar->SetParent(tsProjFiles);
  FilesToolBar->SetImages(ImageList);
  FilesToolBar->SetShowHint(true);
  NewToolButton(FilesToolBar, ProjectAddFile, 0);
  NewToolButton(FilesToolBar, ProjectAddFromDirectory, 0);
  NewToolButton(FilesToolBar, ProjectRemoveFile, 0);
  NewToolButton(FilesToolBar, nullptr, 0);
  NewToolButton(FilesToolBar, ProjectRunUpdaters, 0);
  sbFiles = new TStatusBar(this);
  sbFiles->SetName(u"sbFiles");
  sbFiles->SetParent(tsProjFiles);
  sbFiles->SetAlign(alBottom);
  // Adds two panels in this order, the first 75 and the second 200 pixels wide; code that sets
  // their text goes by the index 0 or 1.
  for (Integer width : {75, 200}) sbFiles->Panels().Add()->SetWidth(width);
  lvFiles = NewListView(tsProjFiles, u"lvFiles", {{u"文件名", 150}, {u"路径", 150}, {u"种类", 150}});
  lvFiles->SetAlign(alClient);
  lvFiles->SetMultiSelect(true);
  lvFiles->OnEnter = TNotifyEvent(this, &TUVOfrmMain::lvFilesEnter);
  lvFiles->OnMouseDown = TMouseEvent(this, &TUVOfrmMain::lvFilesMouseDown);
  lvFiles->OnSelectItem = TLVSelectItemEvent(this, &TUVOfrmMain::lvFilesChange);
  lvFiles->OnColumnClick = TLVColumnClickEvent(this, &TUVOfrmMain::lvFilesColumnClick);
  lvFiles->OnVScroll = TNotifyEvent(this, &TUVOfrmMain::lvEnvVScroll);
  lvFiles->OnHScroll = TNotifyEvent(this, &TUVOfrmMain::lvEnvVScroll);
  lvFiles->OnDblClick = TNotifyEvent(this, &TUVOfrmMain::lvFilesDblClick);
  lvFiles->OnKeyPress = TKeyPressEvent(this, &TUVOfrmMain::lvFilesKeyPress);
  cbKind = new TUVOComboBox(this);
  cbKind->SetName(u"cbKind");
  cbKind->SetParent(tsProjFiles);
  cbKind->SetTag(2);
  cbKind->SetStyle(csDropDownList);
  cbKind->SetAdjustDroppedWidth(true);
  cbKind->SetVisible(false);
  cbKind->OnKeyPress = TKeyPressEvent(this, &TUVOfrmMain::cbExt_XlatPathKeyPress);
  cbKind->OnCloseUp = TNotifyEvent(this, &TUVOfrmMain::cbKindCloseUp);
  pcProject->SetActivePage(tsProjLang);
}

// Builds the page with the tree on the left and the panel that hosts the editor forms on the
// right. The popup menus and ilTreeView must exist already. ShareWorkspace later publishes
// tvWorkspace and pnlWorkspace, so other units work directly on these two controls.
void TUVOfrmMain::BuildWorkspacePage() {
  tsWorkspace = new TTabSheet(this);
  tsWorkspace->SetName(u"tsWorkspace");
  tsWorkspace->SetCaption(u"工作区");
  tsWorkspace->SetPageControl(pcExternalTM);

  pnlExplorer = new TPanel(this);
  pnlExplorer->SetName(u"pnlExplorer");
  pnlExplorer->SetParent(tsWorkspace);
  pnlExplorer->SetAlign(alLeft);
  pnlExplorer->SetWidth(199);
  pnlExplorer->SetBevelOuter(bvNone);
  pnlExplorer->SetCaption(u"");
  WorkspaceToolBar = new TToolBar(this);
  WorkspaceToolBar->SetName(u"WorkspaceToolBar");
  WorkspaceToolBar->SetParent(pnlExplorer);
  WorkspaceToolBar->SetImages(ImageList);
  WorkspaceToolBar->SetButtonWidth(25);
  WorkspaceToolBar->SetBorderWidth(1);
  WorkspaceToolBar->SetPopupMenu(popTextLabels);
  WorkspaceToolBar->SetShowHint(true);
  NewToolButton(WorkspaceToolBar, WorkspaceRefresh, 0);
  NewToolButton(WorkspaceToolBar, nullptr, 0);
  NewToolButton(WorkspaceToolBar, WorkspaceExpandOneLevel, 0);
  NewToolButton(WorkspaceToolBar, WorkspaceExpandAllLevels, 0);
  NewToolButton(WorkspaceToolBar, WorkspaceCollapse, 0);
  tvWorkspace = new TTreeView(this);
  tvWorkspace->SetName(u"tvWorkspace");
  tvWorkspace->SetParent(pnlExplorer);
  tvWorkspace->SetAlign(alClient);
  tvWorkspace->SetImages(ilTreeView);
  tvWorkspace->SetPopupMenu(popWorkspace);
  tvWorkspace->OnChange = TTVChangedEvent(this, &TUVOfrmMain::tvWorkspaceChange);
  tvWorkspace->OnChanging = TTVChangingEvent(this, &TUVOfrmMain::tvWorkspaceChanging);
  tvWorkspace->OnDeletion = TTVExpandedEvent(this, &TUVOfrmMain::tvWorkspaceDeletion);
  WorkspaceSplitter = new TSplitter(this);
  WorkspaceSplitter->SetName(u"WorkspaceSplitter");
  WorkspaceSplitter->SetParent(tsWorkspace);
  WorkspaceSplitter->SetAlign(alLeft);
  pnlWorkspace = new TPanel(this);
  pnlWorkspace->SetName(u"pnlWorkspace");
  pnlWorkspace->SetParent(tsWorkspace);
  pnlWorkspace->SetAlign(alClient);
  pnlWorkspace->SetBevelOuter(bvNone);
  pnlWorkspace->SetCaption(u"");
  pnlWorkspace->OnResize = TNotifyEvent(this, &TUVOfrmMain::pnlWorkspaceResize);
}

void TUVOfrmMain::BuildDialogs() {
  FileOpenDialog = new TOpenDialog(this);
  FileOpenDialog->SetName(u"FileOpenDialog");
  // A filter is a chain of pairs, description and patterns, parted by bars. The text is split over
  // two literals that the language joins, so the first must end with a bar; without it the third
  // pattern and the fourth description would run together.
  FileOpenDialog->SetFilter(
      u"QuorvanCorvel工程(*.kvwproj)|*.kvwproj|QuorvanCorvel工程组(*.kvwgroup)|*.kvwgroup|RQV工程文件(*.rqv)|*.rqv|"
      u"Kestrine Corvel工程(*.mqproj;*.tkproj)|*.mqproj;*.tkproj|Kestrine Corvel工程组 (*.groupproj)|*.groupproj");
  FileOpenDialog->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  SaveFileDialog = new TSaveDialog(this);
  SaveFileDialog->SetName(u"SaveFileDialog");
  SaveFileDialog->SetDefaultExt(u"kvwproj");
  SaveFileDialog->SetFilter(u"Quorvan Corvel工程 (*.kvwproj)|*.kvwproj");
  AddFilesToProjectDialog = new TOpenDialog(this);
  AddFilesToProjectDialog->SetName(u"AddFilesToProjectDialog");
  AddFilesToProjectDialog->SetOptions(
      {ofHideReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  TranslatorOpenDialog = new TOpenDialog(this);
  TranslatorOpenDialog->SetName(u"TranslatorOpenDialog");
  TranslatorOpenDialog->SetDefaultExt(u"qpl");
  TranslatorOpenDialog->SetFilter(u"UVO文件类型(*.qpl)|*.qpl|所有文件(*.*)|*.*");
  // Unlike the other two open dialogs, this one does not insist that the path and file exist, so a
  // name typed by hand can come back without a file behind it.
  TranslatorOpenDialog->SetOptions({ofHideReadOnly, ofAllowMultiSelect, ofEnableSizing});
  DictionarySaveDialog = new TSaveDialog(this);
  DictionarySaveDialog->SetName(u"DictionarySaveDialog");
  DictionarySaveDialog->SetDefaultExt(u"dct");
  DictionarySaveDialog->SetFilter(u"字典文件(*.dct)|*.dct|所有文件 (*.*)|*.*");
}

// Completes the window in an order that matters: the global pointer first, the command line before
// anything can fail, the lists before the packages that fill them, and the summary forms after the
// workspace is shared. The empty project comes near the end, when all it relies on is in place.
void TUVOfrmMain::FormCreate(TObject*) {
  UVOfrmMain = this;
  FitToPlace();
  pnlDock->SetHeight(3);
  // Before anything can report: in a batch run every message goes to the log.
  FCmdLine = TakeCommandLine();
  FFileHistoryList = std::make_unique<TStringList>();
  FTranslatorList = std::make_unique<TStringList>();
  FBaseProjectFileList = std::make_unique<TUVOBaseProjectFileList>();
  // Hint, key and caption are remembered as they are before any project changes them. The caption
  // is taken after FitToPlace, so inside the environment it is the title set there.
  FOrigHint = ProjectRunUpdaters->Hint();
  FOrigShortcut = ProjectRunUpdaters->ShortCut();
  FOrigCaption = Caption();
  SetHelpContext(kHelpContext);
  TranslatorOpenDialog->SetInitialDir(UVOBinDir());
  FileOpenDialog->SetInitialDir(GetCurrentDir());
  {
    // The braces limit the wait cursor to the loading: it is destroyed at the closing brace.
    // Sharing comes first, so that code in the packages already finds the image list, the panel
    // and the tree.
    const TWaitCursor cursor(false);
    ShareWorkspace();
    LoadTranslatorPackages();
  }
  MakeSummaryForms();
  RestoreBounds();
  // Still false here, so that the first activation runs the command line.
  FActivated = false;
  // The rows of the languages are made by the new project, and in a batch
  // run the base-language box too.
  if (!ListsProjectLanguagesOnly()) FillBaseLanguages();
  FileNewExecute(this);
  // The hook is installed last, when the window is complete enough to show what it is told.
  ShowErrorFunc = &RQVShowError;
}

// Adapts the window to where it runs. Inside the environment it hides its menus, the files tool
// bar and the unmarked buttons; on its own it sets up the application object, which inside the
// environment belongs to the host and is left alone.
void TUVOfrmMain::FitToPlace() {
  if (InIDE) {
    SetCaption(sRQVTitleInIDE);
    FilesToolBar->SetVisible(false);
    for (Integer i = 0; i < MainMenu->Items()->Count(); ++i) MainMenu->Items()->Items(i)->SetVisible(false);
    for (Integer i = 0; i < MainToolBar->ButtonCount(); ++i) {
      TToolButton* button = MainToolBar->Buttons(i);
      // Only the bit counts, not the whole tag. FileNew with 0 and the separator with 1 both give
      // 0 and are hidden; OptionsOptions with 2 and FileExit with 3 both give 2 and stay.
      if ((button->Tag() & kInIDEButton) == 0) button->SetVisible(false);
    }
  } else {
    Application->SetTitle(sRQVTitle);
    Application->SetHelpFile(HelpFileName());
    // Both times are in milliseconds: a hint appears after a twentieth of a second and stays for
    // ten seconds.
    Application->SetHintPause(50);
    Application->SetHintHidePause(10000);
  }
}

// Publishes the window's controls and two of its methods, so that translators can place their
// forms and refresh the tree without knowing this class. Whatever is added here must also be reset
// in the destructor, or it would point into a freed window.
void TUVOfrmMain::ShareWorkspace() {
  UVOFileTypes->SetImageList(ilTreeView);
  GlobalParentForm = this;
  SetGlobalParentPanel(pnlWorkspace);
  GlobalParentDockPanel = pnlDock;
  GlobalParentDockSplitter = DockSplitter;
  GlobalParentTreeView = tvWorkspace;
  GlobalConfigureChildForm = TConfigureChildFormEvent(this, &TUVOfrmMain::ConfigureChildForm);
  GlobalUpdateTMImages = TNotifyEvent(this, &TUVOfrmMain::UpdateTreeViewImages);
}

// The summary forms focus their list while they are built, which only a form
// of their own can do: they are built apart and then placed like the editor
// forms.
void TUVOfrmMain::MakeSummaryForms() {
  SetGlobalParentPanel(nullptr);
  frmUVOProjectStatus = CreateForm<TfrmUVOProjectStatus>(this);
  frmUVOExplorer = CreateForm<TfrmUVOExplorer>(this);
  // The panel is published again before the forms are placed, so that editor forms made from now
  // on find it. An early return between the two calls would leave it null for everyone.
  SetGlobalParentPanel(pnlWorkspace);
  ConfigureChildForm(frmUVOProjectStatus, false);
  ConfigureChildForm(frmUVOExplorer, false);
}

// A stored width or height of zero counts as nothing stored: 0 by 480 is ignored, and the window
// keeps its built-in size and its centred place.
void TUVOfrmMain::RestoreBounds() {
  if (UVOINTOptionProps->RQVWidth->Value() == 0 || UVOINTOptionProps->RQVHeight->Value() == 0) return;
  SetBounds(UVOINTOptionProps->RQVLeft->Value(), UVOINTOptionProps->RQVTop->Value(),
            UVOINTOptionProps->RQVWidth->Value(), UVOINTOptionProps->RQVHeight->Value());
  // Without this the form would still be centred when shown, and the stored left and top would be
  // lost.
  SetPosition(poDesigned);
}

// Brings back the search results that FormClose closed along with the window. The pointer is
// tested too, since that form may have been destroyed since the flag was set.
void TUVOfrmMain::FormShow(TObject*) {
  if (FUVOSearchResultsNeedsShowing && frmUVOSearchResults != nullptr) frmUVOSearchResults->Show();
}

// A form is activated again and again, but the command line must run only once. The flag is set
// before the call, so that a dialog opened by the command line, which activates the window again
// when it closes, does not start it anew.
void TUVOfrmMain::FormActivate(TObject*) {
  if (FActivated) return;
  FActivated = true;
  if (!InIDE) ExecuteCmdLine();
}

// Empties the search results and then deals with their window. A docked one goes away with this
// form and needs no note; a floating one would remain on the screen, so it is closed here and
// FormShow is told to open it again.
void TUVOfrmMain::FormClose(TObject*, TCloseAction&) {
  ClearSearchResults();
  if (frmUVOSearchResults == nullptr) return;
  if (frmUVOSearchResults->Docked()) {
    FUVOSearchResultsNeedsShowing = false;
  } else {
    FUVOSearchResultsNeedsShowing = true;
    frmUVOSearchResults->Close();
  }
}

void TUVOfrmMain::FileExitExecute(TObject*) {
  // Closing the form, instead of ending the program directly, passes through FormCloseQuery, which
  // can still refuse, and then FormClose.
  Close();
}

void TUVOfrmMain::HelpContentsExecute(TObject*) {
  // This opens the application's help file, which FitToPlace sets only when the program runs on
  // its own; inside the environment the host's setting applies.
  Application->HelpCommand(HELP_CONTENTS, 0);
}

void TUVOfrmMain::HelpAboutExecute(TObject*) {
  // The pointer frees the box when the method ends, also when ShowModal throws, so repeated calls
  // do not pile up forms under the window.
  const std::unique_ptr<TfrmUVOAbout> about(CreateForm<TfrmUVOAbout>(this));
  about->ShowModal();
}

void TUVOfrmMain::RepositoryExecute(TObject*) {
  RepositoryExec();
}

}  // namespace uvobase
