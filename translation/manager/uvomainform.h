// The stand-alone translation manager's main window: it opens translation
// projects by their file extension, shows one of them on its project page
// (languages and source files, edited in place), saves it, and hosts the
// translators' editor forms on its workspace page, routing keys to the one
// shown. Inside the host the same window runs with a reduced frame.
//
// The window's parts live in separate files:
//   uvomainform.cpp            components, creation, destruction, help, messages
//   uvomainform_frame.cpp      hosting editor forms, key routing, idle, recent files
//   uvomainform_project.cpp    opening, showing, writing back and saving projects
//   uvomainform_packages.cpp   translator packages and the settings they share
//   uvomainform_files.cpp      adding and removing source files, the outside editor
//   uvomainform_lists.cpp      the page's lists: languages, in-place editing, sorting
//   uvomainform_workspace.cpp  the page change and the workspace tree
//   uvomainform_batch.cpp      operations over the workspace and the updaters
//   uvomainform_cmdline.cpp    the command line, the log, the batch runs' host
// The workspace it shows is uvoworkspace.h's; the runs over it, and the
// batch runs of the command line, are uvobatchrun.h's.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/appevnts.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stringlist.h"
#include "translation/manager/uvobatchrun.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/manager/uvomainform_cmdline.h"
#include "translation/manager/uvoshortcuts.h"
#include "translation/manager/uvoworkspace.h"
#include "translation/model/uvoprojectfile.h"

namespace uvobase {

class TfrmUVOExplorer;
class TFileRowIndex;

// --- Texts of the window ---

inline const String sRQVTitleInIDE = u"翻译管理器";
inline const String sRQVTitle = u"外部翻译管理器";
inline const String sRQVHelpFile = u"m7rqv.hlp";
inline const String sRQVNeverRun = u"从不运行程序";
inline const String sRQVAlwaysRun = u"总是运行程序";
inline const String sRQVUnknownExt = u"未知文件扩展名: %s";
inline const String sRQVNoProjects = u"该工程没有任何翻译工程: %s";
inline const String sRQVNewProject = u"<新建工程>";
inline const String sRQVUnknownKind = u"<未知>";
inline const String sRQVSaveAsTitle = u"另存为";
inline const String sRQVOpenTitle = u"打开";
inline const String sRQVReplaceFile = u"替换文件: \"%s\"？";
inline const String sRQVProjectChanged = u"工程已更改。保存吗？";
inline const String sRQVDefaultProjectName = u"Project1.kvwproj";
inline const String sRQVNoRootDir = u"没有输入根目录。";
inline const String sRQVNoBaseLang = u"没有输入基本的语言。";
inline const String sRQVNoLanguage = u"没有选定的语言。";
inline const String sRQVNoFiles = u"没有要处理的文件。";
inline const String sRQVNoFilesToRemove = u"没有选定要删除的文件。";
inline const String sRQVRemoveFiles = u"删除选定的文件吗？";
inline const String sRQVAllFiles = u"所有文件(*.*)";
inline const String sRQVChooseImportDir = u"选择要添加的文件的目录:";
inline const String sRQVChooseRootDir = u"选择工程的根目录:";
inline const String sRQVExtLength = u"扩展名只能是 2 个或 3 个字符。";
inline const String sRQVExtInvalid = u"无效的扩展名。";
inline const String sRQVExtUsed = u"扩展名已被另一种语言使用。";
inline const String sRQVPathUsed = u"路径已被另一种语言使用。";
inline const String sRQVFilesPosition = u"%d/%d";
inline const String sRQVNoFilesToShow = u"没有文件可显示。";
inline const String sRQVProcessing = u"正在处理:";
inline const String sRQVSavedFile = u"保存文件： %s\r\n%s";
inline const String sRQVLanguagesShareFolder = u"语言 %s 和 %s 共用翻译目录 %s：工程 %s 不更新。";
inline const String sRQVBadLanguageLocale = u"工程文件 %s 中翻译目录为 \"%s\" 的语言项没有有效的区域设置：跳过此语言。";
// The copy of a form file an outside editor gets when an earlier copy of the
// same name is still there.
inline const String sRQVCopySuffix = u".$UVOMFM$";
inline const String sRQVBadStatsFile = u"FilesWithBadStats.txt";
inline const String sRQVLibraryLoaded = u"库已载入: \"%s\"";
inline const String sRQVLoadPackageFailed = u"翻译器加载失败。LoadPackage 无法加载 %s";
inline const String sRQVTranslatorFailed = u"翻译器加载失败： %s （%s）";

// What the idle handler shows for "files were added but not updated".
extern std::array<String, 2> RQVStatusTexts;

class TUVOfrmMain : public pantil::TForm, public IBatchHost {
 public:
  // Builds the components; FormCreate runs from AfterConstruction.
  explicit TUVOfrmMain(TComponent* AOwner);
  ~TUVOfrmMain() override;

  // --- Components, in the order the window is built ---

  pantil::TImageList* ImageList;
  pantil::TImageList* ilTreeView;
  pantil::TActionList* ActionList;
  pantil::TAction* Sep;
  pantil::TAction* FileNew;
  pantil::TAction* FileOpen;
  pantil::TAction* FileSave;
  pantil::TAction* FileSaveAs;
  pantil::TAction* FileExit;
  pantil::TAction* ProjectAddFile;
  pantil::TAction* ProjectAddFromDirectory;
  pantil::TAction* ProjectRemoveFile;
  pantil::TAction* ProjectRunUpdaters;
  pantil::TAction* FileTypeAdd;
  pantil::TAction* OptionsOptions;
  pantil::TAction* OptionsMakeDictionary;
  pantil::TAction* HelpContents;
  pantil::TAction* HelpAbout;
  pantil::TAction* WorkspaceRefresh;
  pantil::TAction* WorkspaceExpandOneLevel;
  pantil::TAction* WorkspaceExpandAllLevels;
  pantil::TAction* WorkspaceCollapse;
  pantil::TAction* WorkspacePurge;
  pantil::TAction* WorkspaceEggBuild;
  pantil::TAction* WorkspaceRecreateXlat;
  pantil::TAction* WorkspaceAddToRepository;
  pantil::TAction* WorkspaceGetFromRepository;
  pantil::TAction* WorkspaceChangeStatus;
  pantil::TAction* WorkspaceFindInFiles;
  pantil::TAction* Repository;

  pantil::TMainMenu* MainMenu;
  pantil::TMenuItem* FileMenu;
  pantil::TMenuItem* FileReopenMenu;
  pantil::TMenuItem* ProjectMenu;
  pantil::TMenuItem* TranslatorsMenu;
  pantil::TMenuItem* TranslatorsRemoveMenu;
  pantil::TMenuItem* OptionsMenu;
  pantil::TMenuItem* OptionsMakeDictionaryItem;
  pantil::TMenuItem* HelpMenu;
  pantil::TPopupMenu* popWorkspace;
  pantil::TMenuItem* WorkspaceEggBuildItem;
  pantil::TMenuItem* WorkspaceMakeDictionaryItem;
  pantil::TMenuItem* WorkspaceRecreateXlatItem;
  pantil::TMenuItem* WorkspaceFindInFilesItem;
  pantil::TPopupMenu* popTextLabels;
  pantil::TMenuItem* TextLabelsItem;

  pantil::TToolBar* MainToolBar;
  pantil::TPanel* MainPanel;
  pantil::TPageControl* pcExternalTM;
  pantil::TTabSheet* tsEnv;
  TUVOListView* lvProject;
  pantil::TSplitter* ProjectSplitter;
  pantil::TPanel* pnlProject;
  pantil::TLabel* lblRootPath;
  pantil::TEdit* ebRootPath;
  pantil::TButton* Button1;
  pantil::TLabel* lblBaseLang;
  TUVOComboBox* cbBaseLang;
  pantil::TPageControl* pcProject;
  pantil::TTabSheet* tsProjLang;
  TUVOListView* lvEnv;
  TUVOComboBox* cbExt_XlatPath;
  pantil::TButton* btnXlatPath;
  pantil::TTabSheet* tsProjFiles;
  pantil::TToolBar* FilesToolBar;
  TUVOListView* lvFiles;
  TUVOComboBox* cbKind;
  pantil::TStatusBar* sbFiles;
  pantil::TTabSheet* tsWorkspace;
  pantil::TPanel* pnlExplorer;
  pantil::TToolBar* WorkspaceToolBar;
  pantil::TTreeView* tvWorkspace;
  pantil::TSplitter* WorkspaceSplitter;
  pantil::TPanel* pnlWorkspace;
  pantil::TSplitter* DockSplitter;
  pantil::TPanel* pnlDock;
  pantil::TApplicationEvents* ApplicationEvents;
  pantil::TOpenDialog* FileOpenDialog;
  pantil::TSaveDialog* SaveFileDialog;
  pantil::TOpenDialog* AddFilesToProjectDialog;
  pantil::TOpenDialog* TranslatorOpenDialog;
  pantil::TSaveDialog* DictionarySaveDialog;
  // The summary form of file-type nodes, made and freed by the window.
  TfrmUVOExplorer* frmUVOExplorer = nullptr;

  // --- Creation, destruction, help and messages (uvomainform.cpp) ---

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, pantil::TCloseAction& Action);
  void FileExitExecute(TObject* Sender);
  void HelpContentsExecute(TObject* Sender);
  void HelpAboutExecute(TObject* Sender);
  void RepositoryExecute(TObject* Sender);

  // --- Command line and messages (uvomainform_cmdline.cpp) ---

  // In a batch run: a counted error in the log ("** " and the message, then
  // two empty lines). Otherwise an error box, unless the window runs inside
  // the host.
  void ShowRQVError(const String& Msg);
  // In a batch run: a line of the log and the files page's status text.
  // Otherwise a plain message box.
  void ShowRQVMessage(const String& Msg);
  // Whether Sender is the command-line object of a batch run.
  bool SenderIsCmdLine(TObject* Sender) const;
  // A batch run is going on: nothing may be shown modally.
  bool BatchMode() const;
  // Unhandled exceptions: logged in a batch run, else an error box; nothing
  // inside the host.
  void ApplicationEventsException(TObject* Sender, Exception* E);
  // From the first activation outside a batch run: opens the project named
  // (an invalid command line raises ERQVException).
  void ExecuteCmdLine();
  // In a batch run: runs the batch run of the command line and closes the
  // window after it, whatever happened. Nothing otherwise.
  void RunBatch();
  TRqvCommandLine* CmdLine() const { return FCmdLine.get(); }

  // --- What a batch run asks of the window ---

  void OpenProject(const String& FileName) override { OpenFile(FileName); }
  // False, with an error for each project concerned, when two languages of
  // a project share one translation folder: their notes would be one.
  bool LanguageFoldersApart() override;
  // Goes to the workspace page, which builds the tree.
  const TWorkspace& ShowWorkspace() override;
  std::unique_ptr<IBatchProgress> StartProgress(const String& Title, Integer Total) override;
  // The files tab, its status texts and the update run.
  void RunUpdaters() override;
  // The workspace the tree shows.
  const TWorkspace& Workspace() const { return FWorkspace; }

  // --- Operations over the workspace (uvomainform_batch.cpp) ---

  // Hands the translation files below the selected node to their file
  // types' List, type by type, under a progress bar; asks Question first
  // and waits for the progress window only in interactive use.
  void ProcessListRequest(const String& Question, const String& Title, TListEventType EventType, Pointer Data);
  // Brings every translation file of every project and language up to date
  // with its source file; shows the statistics unless Sender is the
  // command line of a batch run.
  void ProjectRunUpdatersExecute(TObject* Sender);
  void ProjectRunUpdatersUpdate(TObject* Sender);
  void WorkspacePurgeExecute(TObject* Sender);
  void WorkspaceEggBuildExecute(TObject* Sender);
  void WorkspaceRecreateXlatExecute(TObject* Sender);
  void WorkspaceAddToRepositoryExecute(TObject* Sender);
  void WorkspaceGetFromRepositoryExecute(TObject* Sender);
  void WorkspaceChangeStatusExecute(TObject* Sender);
  void OptionsMakeDictionaryExecute(TObject* Sender);
  void WorkspaceFindInFilesExecute(TObject* Sender);

  // --- Hosted forms, keys, idle and recent files (uvomainform_frame.cpp) ---

  // Places a translator's editor form into pnlWorkspace (hidden, key preview
  // on) the first time, and fits it to the panel every time.
  void ConfigureChildForm(pantil::TForm* Form, bool Configured);
  // Makes Form the form the window routes keys to; shows the two summary
  // forms exactly when they are Form and hides the translators' editors.
  void ShowThisForm(pantil::TForm* Form);
  void FormKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void FormKeyPress(TObject* Sender, Char& Key);
  void FormKeyUp(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void ApplicationEventsIdle(TObject* Sender, bool& Done);
  void AddReopenItem(const String& FileName);
  void FileMenuClick(TObject* Sender);
  void FileMenuUpdate(TObject* Sender);
  void ReopenFile(TObject* Sender);
  void TextLabelsItemClick(TObject* Sender);

  // --- Projects (uvomainform_project.cpp) ---

  // Loads FileName into a new project list by its extension and shows it;
  // ERQVException for an unknown extension or a file without projects.
  void OpenFile(const String& FileName);
  void SetOpenExecute(const String& FileName);
  bool CanProjectClose();
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void lvProjectSelectItem(TObject* Sender, pantil::TListItem* Item, bool Selected);
  // Writes the page back into the project shown.
  void SaveData();
  void Save();
  bool AllFieldsEntered(bool ShowMessages);
  void SetCurrFileName(const String& Name);
  void FileNewExecute(TObject* Sender);
  void FileOpenExecute(TObject* Sender);
  void FileSaveExecute(TObject* Sender);
  void FileSaveAsExecute(TObject* Sender);
  void FileSaveUpdate(TObject* Sender);
  void FileSaveAsUpdate(TObject* Sender);
  void OptionsOptionsExecute(TObject* Sender);
  void Button1Click(TObject* Sender);
  void UpdateStatusBar(const String& Text);
  void DoEvents();

  // --- Translator packages (uvomainform_packages.cpp) ---

  // At creation: loads the packages the settings name (those whose file
  // exists), else the default ones present in the program's folder, and
  // reads the recent-files list.
  void LoadTranslatorPackages();
  // Loads a translator package (which registers its file type) and lists it
  // in the Translators > Remove menu.
  void ProcessLoadTranslator(const String& FileName);
  // At destruction: unloads every package, last loaded first, and writes the
  // package list (root macros collapsed) and the recent-files list.
  void SaveTranslatorSettings();
  void FileTypeAddExecute(TObject* Sender);
  void FileTypeAddUpdate(TObject* Sender);
  void RemoveFileTypeClick(TObject* Sender);

  // --- Source files (uvomainform_files.cpp) ---

  // The row of FileName, added when missing (unless its kind is unknown and
  // OnlyKnownTypes is set: then null).
  pantil::TListItem* AddItemToListView(const String& FileName, bool OnlyKnownTypes);
  // Adds the files of List (names relative to the root directory) that are
  // not listed yet and whose kind is known.
  void AddFileListToListView(TStringList& List);
  void ProjectAddFileExecute(TObject* Sender);
  void ProjectAddFromDirectoryExecute(TObject* Sender);
  void ProjectAddFileUpdate(TObject* Sender);
  void ProjectRemoveFileExecute(TObject* Sender);
  void ProjectRemoveFileUpdate(TObject* Sender);
  // Opens the selected source file in the outside editor (form files as a
  // read-only text copy).
  void lvFilesDblClick(TObject* Sender);
  void lvFilesKeyPress(TObject* Sender, Char& Key);

  // --- The page's lists (uvomainform_lists.cpp) ---

  // The rows of every language the system knows, made again for each
  // project shown; the base-language box, filled once. Nobody sees the
  // window of a batch run that opens a project file, and the run reads of
  // the page only the project's languages (the checked rows) and its base
  // language: there the rows and the box hold only those, both made for each
  // project shown, so that the run names no other language.
  void LoadLanguages();
  void FillBaseLanguages();
  bool ListsProjectLanguagesOnly() const;
  Integer FindLangIndexFromCB(const String& Text);
  void UpdateXlatPaths();
  bool DoColClick(Integer X, Integer Y, TUVOListView* ListView, pantil::TComboBoxStyle Style, TUVOComboBox* ComboBox,
                  pantil::TButton* Button, Integer Col);
  void ComboBoxExit(TObject* Sender);
  void lvEnvEnter(TObject* Sender);
  void lvEnvKeyPress(TObject* Sender, Char& Key);
  void lvEnvKeyUp(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void lvEnvMouseDown(TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y);
  void lvEnvMouseUp(TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y);
  void lvEnvVScroll(TObject* Sender);
  void lvFilesEnter(TObject* Sender);
  void lvFilesMouseDown(TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y);
  void lvFilesChange(TObject* Sender, pantil::TListItem* Item, bool Selected);
  void lvFilesColumnClick(TObject* Sender, pantil::TListColumn* Column);
  void cbExt_XlatPathKeyPress(TObject* Sender, Char& Key);
  void cbKindCloseUp(TObject* Sender);
  void cbKindFillDropDown(TObject* Sender);

  // --- The page's values ---

  String GetBaseDir();
  LCID GetBaseLang();
  String GetID(Integer Index);
  String GetExt(Integer Index);
  String GetXlatPath(Integer Index);
  String GetLang(Integer Index);
  String GetFileName(Integer Index);
  String GetPath(Integer Index);
  String GetKind(Integer Index);
  String GetFullName(Integer Index);
  bool GetModified() const { return FModified; }
  bool GetReadOnly();

  // --- Workspace (uvomainform_workspace.cpp) ---

  void pcExternalTMChanging(TObject* Sender, bool& AllowChange);
  void pcExternalTMChange(TObject* Sender);
  void RefreshDisplay();
  void ClearSearchResults();
  void WorkspaceRefreshExecute(TObject* Sender);
  void WorkspaceRefreshUpdate(TObject* Sender);
  void WorkspaceExpandOneLevelExecute(TObject* Sender);
  void WorkspaceExpandAllLevelsExecute(TObject* Sender);
  void WorkspaceCollapseExecute(TObject* Sender);
  void popWorkspacePopup(TObject* Sender);
  void pnlWorkspaceResize(TObject* Sender);
  void tvWorkspaceChange(TObject* Sender, pantil::TTreeNode* Node);
  void tvWorkspaceChanging(TObject* Sender, pantil::TTreeNode* Node, bool& AllowChange);
  void tvWorkspaceDeletion(TObject* Sender, pantil::TTreeNode* Node);
  // Sets the icons of every node by its counts and the colour switch.
  void UpdateTreeViewImages(TObject* Sender);
  void SetOneIcon(pantil::TTreeNode* Node);
  void SetIconAndParents(pantil::TTreeNode* Node);

  // --- State ---

  TUVOBaseProjectFileList& BaseProjectFileList() { return *FBaseProjectFileList; }
  Integer ProjectIndex() const { return FProjectIndex; }
  const String& CurrFileName() const { return FCurrFileName; }
  const TStringList& FileHistoryList() const { return *FFileHistoryList; }
  TStringList& TranslatorList() { return *FTranslatorList; }
  pantil::TForm* CurrForm() const { return FCurrForm; }
  const String& ProblemList() const { return FProblemList; }
  bool FilesAddedButNotUpdated() const { return FFilesAddedButNotUpdated; }
  void SetModified(bool Value) { FModified = Value; }
  TUVOComboBox* EditingComboBox() const { return FUVOComboBox; }
  Integer LastColumnClick() const { return FLastColumnClick; }
  bool DecendingSort() const { return FDecendingSort; }

 private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBars();
  void BuildPages();
  void BuildProjectPage();
  void BuildWorkspacePage();
  void BuildDialogs();
  // Steps of FormCreate. In the host only the tool buttons marked for it show
  // and no menu; alone the window names the application.
  void FitToPlace();
  // Makes the workspace's panels, tree and image list those the editor
  // forms and file types use.
  void ShareWorkspace();
  void MakeSummaryForms();
  // The bounds the window was left with, when they were saved.
  void RestoreBounds();
  pantil::TAction* NewAction(const String& Name, const String& Category, const String& Caption, const String& Hint,
                             pantil::TShortCut ShortCut, Integer ImageIndex,
                             void (TUVOfrmMain::*Execute)(TObject*) = nullptr,
                             void (TUVOfrmMain::*Update)(TObject*) = nullptr);
  pantil::TMenuItem* NewMenuItem(pantil::TMenuItem* Parent, const String& Name, pantil::TAction* Action);
  pantil::TToolButton* NewToolButton(pantil::TToolBar* Bar, pantil::TAction* Action, Integer Tag);
  TUVOListView* NewListView(pantil::TWinControl* Parent, const String& Name,
                            std::initializer_list<std::pair<String, Integer>> Columns);
  // Runs a key handler of the form a routed shortcut belongs to when the
  // shortcut has no handler of its own.
  bool RouteKey(TUVOKeyEvent Event, TObject* Sender, Word& Key, pantil::TShiftState Shift, bool CompareShift);
  // The project shown on the page.
  TUVOBaseProjectFile& CurrentProject() const;
  // Hides the editor form of every registered file type.
  void HideEditorForms();
  // The name the outside editor gets for the form file Name: a read-only
  // text copy in the private temporary folder.
  String MakeReadableCopy(const String& Name);
  // AddItemToListView with the rows looked up in Rows, which learns the
  // row added.
  pantil::TListItem* AddItemToListView(const String& FileName, bool OnlyKnownTypes, TFileRowIndex& Rows);
  // Adds a row for a file whose type index is TypeIndex (-1: unknown).
  pantil::TListItem* AddFileRow(const String& Name, const String& RelPath, Integer TypeIndex);
  // Builds the workspace from the projects and shows it in the tree.
  void BuildTree();
  // The tree's nodes of the workspace, with their counts summed up.
  void ShowTree();
  // Empties the tree and the workspace it shows: both hold the file types
  // of translator packages, which must be let go before a package goes.
  void ClearWorkspace();
  // The update run's list of steps: each project, then each language.
  void UpdateSteps(TStringList& Steps);
  // Checks and normalises the value typed into the language list's editor;
  // shows the error and answers false when it is refused.
  bool ValidateCellValue(String& Value);
  void HideInplaceEditor();
  // Writes the open in-place editor's value into its row, as leaving it does.
  void CommitInplaceEditor();
  // Closes the in-place editor without writing: its row is about to go.
  void CloseInplaceEditor();
  void SortFiles();
  // Takes out of every project of List each language whose locale is no
  // number or none known, with an error naming it: it would have no row on
  // the project page, and no run may write its folder.
  void DropUnknownLanguages(TUVOBaseProjectFileList& List);

  std::unique_ptr<TUVOBaseProjectFileList> FBaseProjectFileList;
  std::unique_ptr<TStringList> FFileHistoryList;
  std::unique_ptr<TStringList> FTranslatorList;
  Integer FProjectIndex = 0;
  String FCurrFileName;
  bool FModified = false;
  bool FFilesAddedButNotUpdated = false;
  String FProblemList;
  String FImportDirectory;
  String FOrigCaption;
  String FOrigHint;
  pantil::TShortCut FOrigShortcut = 0;
  Integer FButtonHeightHold = 0;
  pantil::TForm* FCurrForm = nullptr;
  TUVOKeyEvent FRQVKeyEvent = keNone;
  bool FRQVKeyHandled = false;
  bool FUVOSearchResultsNeedsShowing = false;
  bool FRefresh = false;
  bool FActivated = false;
  bool FForceIt = false;
  // The in-place editor of the page's lists.
  TUVOComboBox* FUVOComboBox = nullptr;
  pantil::TButton* FButton = nullptr;
  Integer FColIndex = 0;
  pantil::TListItem* FListItem = nullptr;
  Integer FLastColumnClick = -1;
  bool FDecendingSort = false;
  Integer FWidthOfLCIDS = -1;
  // Set while a busy operation may not be interrupted by a tree change.
  bool FTreeBusy = false;
  // The command line; none inside the host.
  std::unique_ptr<TRqvCommandLine> FCmdLine;
  TWorkspace FWorkspace;
};

// The command line the unit read at start-up, handed to the first window
// that asks (each later one reads it again); none inside the host.
std::unique_ptr<TRqvCommandLine> TakeCommandLine();

// The window while it exists.
extern TUVOfrmMain* UVOfrmMain;

namespace uvomainform {
// Unit start-up: fills the status texts, reads the command line, warns
// about the retired "IntegrationTools" setting (in the log of a batch run)
// and sets bIntegrationTools from the translator mode. Shutdown empties the
// texts and drops a command line no window took.
void Initialize();
void Finalize();
}  // namespace uvomainform

}  // namespace uvobase
