// The resource-DLL wizard: the modal dialog in which the user picks, for the
// projects of the host's group, their root directories and base languages,
// the languages to build resource DLLs for with their extensions, output
// folders and update modes, extra files to translate, the languages to
// remove, or the language to activate. One dialog serves every language
// request: the request gives it a mode and the pages to show, and reads the
// choices back from the project objects the dialog fills. The list views
// show one project at a time and write back into its objects as the user
// edits; cells are edited in place by combo boxes laid over them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/hostkit/core/idenotifiers.h"
#include "platform/hostkit/ide/gallery.h"
#include "platform/hostkit/ide/repositorywizards.h"
#include "platform/pantil/appevnts.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/comctrls_richedit.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/extctrls_image.h"
#include "platform/pantil/extctrls_timer.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/stringlist.h"
#include "translation/ide/uvobaseresdllproject.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvohost {

using namespace rtl;
using uvobase::THintListBox;
using uvobase::THintStatusBar;
using uvobase::TLang;
using uvobase::TMiscFile;
using uvobase::TProj;
using uvobase::TUVOComboBox;
using uvobase::TUVOListView;

// The language at Index of a project's language list.
inline TLang& LangAt(const TObjectList& List, Integer Index) {
  return *static_cast<TLang*>(List.Items(Index));
}

enum TResDLLMode { rdmNormal, rdmAddLang, rdmRemoveLang, rdmSetActiveLang, rdmUpdateResDLL };
// The sheets stand in this order, so a page is also its sheet's index.
enum TWizPage {
  pgStart,
  pgSelectProjects,
  pgSetActiveLang,
  pgRemoveLangs,
  pgSelectLanguages,
  pgPath,
  pgMiscFiles,
  pgUpdateMode,
  pgFinish,
  pgDone,
  pgNoChange
};
using TWizPages = std::vector<TWizPage>;
enum TProjectType { ptNone, ptNormal, ptBat, ptResourceDLL, ptCPPLib, ptPackage };
enum TMoveDirection { mdPrevious, mdNext, mdNone };
// The kind of the in-place editor that is open.
enum TUVOComboBoxType { cbtLang, cbtExt, cbtRDPPath, cbtPathMustExist, cbtFileType, cbtUpdateMode };

// The registry of project handlers and resource-DLL creators that
// personality packages add at their start and remove at their end. Lookups
// ask them in registration order; the same object registered twice is asked
// twice, and unregistering removes its first registration.
void RegisterResDLLProjectHandler(const ComPtr<IUVOResDLLProjectHandler>& Handler);
void UnregisterResDLLProjectHandler(const ComPtr<IUVOResDLLProjectHandler>& Handler);
void RegisterResDLLProjectCreator(const ComPtr<IUVOResDLLProjectCreator>& Creator);
void UnregisterResDLLProjectCreator(const ComPtr<IUVOResDLLProjectCreator>& Creator);
// The first handler that handles the project; none for no project. When
// none does, ShowError tells the user.
ComPtr<IUVOResDLLProjectHandler> FindResDLLProjectHandler(TCustomProject* Project, bool ShowError);
// The first creator of exactly that personality.
ComPtr<IUVOResDLLProjectCreator> FindResDLLProjectCreator(const String& Personality, bool ShowError);
// The creator for the open project of the file, through its handler's
// personality; none at any missing step.
ComPtr<IUVOResDLLProjectCreator> FindCreatorForProject(const String& ProjectFile);
// The creator's languages (entries "extension", #4, "name", each with its
// locale identifier as object); False without a creator.
bool GetCreatorLanguages(const String& FileName, TStrings& List);
// Whether the project's creator lets the user edit language extensions;
// True when there is no creator.
bool CanEditExtension(const String& FileName);
// ptResourceDLL for an open project of a personality that has a creator,
// ptNormal for one a handler takes, else ptNone (also for the host's default
// personality).
TProjectType GetProjectType(const String& FileName);
bool ActiveProjectIsResourceDLL();
namespace uvoresdllregistry {
void Finalize();
}

// True when the folder exists. Otherwise with Create it is made with every
// missing parent; without, the answer is whether it could be made: its
// nearest existing ancestor is a folder this process may create folders in.
// Nothing is made or removed on disk for that answer. Folder names are the
// host's (Windows-style names mapped as the host maps them).
bool EnsureDirectory(const String& Folder, bool Create);

class TfrmLocalizedProjectWizard : public pantil::TForm {
 public:
  explicit TfrmLocalizedProjectWizard(TComponent* AOwner);
  ~TfrmLocalizedProjectWizard() override;

  // --- The request's projects ---

  // The indexed accessors answer empty, False, 0 or none outside
  // FProjList; the setters ignore such an index.
  TProj* Proj(Integer Index) const;
  String ProjName(Integer Index) const;
  void SetProjName(Integer Index, const String& Value);
  bool ProjEnabled(Integer Index) const;
  void SetProjEnabled(Integer Index, bool Value);
  Cardinal ProjLang(Integer Index) const;
  void SetProjLang(Integer Index, Cardinal Value);
  // The project being worked on.
  TProj* ActiveProj() const { return FProj; }
  TObjectList& ProjList() { return FProjList; }
  // The project of the selected row of the page's project list; none when
  // the page has no such list or it is empty.
  TProj* CurrProj() const;
  // The project index a row of the page's project list stands for; -1 for
  // an empty list.
  Integer HintListBoxToProj(Integer Row) const;

  TResDLLMode ResDLLMode() const { return FResDLLMode; }
  void SetResDLLMode(TResDLLMode Value) { FResDLLMode = Value; }
  const TWizPages& WizPages() const { return FWizPages; }
  void SetWizPages(const TWizPages& Value) { FWizPages = Value; }
  Integer MaxPageIndex() const { return FMaxPageIndex; }
  void SetMaxPageIndex(Integer Value) { FMaxPageIndex = Value; }
  TWizPage CurrPage() const { return FCurrPage; }
  Integer CurrPageIndex() const { return FCurrPageIndex; }
  // Old-style language projects of the group (objects: group index), to be
  // removed from the group when the request runs.
  TStringList& ObsoleteM7Proj() { return FObsoleteM7Proj; }

  // The project named Name exactly; else, with ReuseSingle, the only one;
  // else a new one, appended and made the one worked on. Takes the
  // arguments (LCID 0: the thread's locale).
  TProj* AddToProjList(const String& Name, const String& BaseDir, Cardinal LCID, bool Enabled, bool ReuseSingle);
  // One language's line in the progress list (ProjNum 0 or less) or in the
  // finish summary.
  String GetCaption(const TLang& Lang, Integer ProjNum, Integer LangNum, bool Remove) const;
  // Sorts TLang objects by name, compared as file names.
  static void SortLangList(TObjectList& List);
  // The project's translation options into it: root directory, languages
  // (paths made full against the root directory), extra files and base
  // language, then what the mode asks of the project.
  void GetLangsForProject(TProj& AProj);

  // --- The request run ---

  // Runs the request over every enabled project: drops the marked old-style
  // language projects from the group, runs the updaters per project and
  // language, and, once every project ran, shows the statistics
  // (ShowResults) and reloads the files the run rewrote. An error ends the
  // request with its message.
  void ProcessRequest(bool ShowResults, bool SkipMQCFiles);
  // One project; False stops the request (a project that cannot be made
  // active). A project without handler, creator or compiled program is
  // skipped (True).
  bool RunUpdaters(TProj& AProj, bool ShowStats, bool SkipMQCFiles);
  // The project's wizard data into its translation options.
  void UpdateProjectFile(TProj& AProj);

  // Moves between the list view of page Tag and the selected projects.
  bool GetDataFromUI(Integer Tag, Integer ForceGet);
  void SetDataToUI(Integer Tag);

  // --- Navigation ---
  TWizPage FirstPage() const;
  TWizPage LastPage() const { return pgDone; }
  TWizPage NextPage(TMoveDirection Direction);
  bool OkToChange(TMoveDirection Direction);
  void RefreshButtons();

  // --- The controls, in the form's component order ---
  pantil::TImage* imgWizard;
  pantil::TImage* imgHeader;
  pantil::TPageControl* PageControl1;
  pantil::TTabSheet* tsStart;
  pantil::TTabSheet* tsSelectProjects;
  TUVOListView* lvProjects;
  pantil::TButton* btnRootDir;
  TUVOComboBox* cbBaseLang;
  pantil::TButton* btnSelectAll;
  pantil::TButton* btnDeselectAll;
  pantil::TButton* btnEditRootDir;
  pantil::TTabSheet* tsActivateLang;
  THintListBox* hlbSetActiveLang;
  TUVOListView* lvSetActiveLang;
  pantil::TTabSheet* tsRemoveLangs;
  THintListBox* hlbLangsSelected;
  TUVOListView* lvLangsSelected;
  pantil::TTabSheet* tsSelectLangauges;
  THintListBox* hlbSelectedLanguages;
  TUVOListView* lvLanguages;
  TUVOComboBox* cbExt;
  pantil::TTabSheet* tsPaths;
  THintListBox* hlbPaths;
  TUVOListView* lvPath;
  pantil::TButton* btnPathsPath;
  TUVOComboBox* cbPath;
  pantil::TTabSheet* tsMiscFiles;
  THintListBox* hlbMiscFiles;
  TUVOListView* lvMiscFiles;
  pantil::TButton* btnAddFile;
  pantil::TButton* btnRemoveFile;
  TUVOComboBox* cbFileType;
  pantil::TTabSheet* tsUpdateMode;
  THintListBox* hlbUpdateMode;
  TUVOListView* lvUpdateMode;
  TUVOComboBox* cbUpdateMode;
  pantil::TTabSheet* tsFinish;
  pantil::TRichEdit* WizMsgLog;
  pantil::TCheckBox* cbStats;
  pantil::TCheckBox* cbSkipNotFoundMQCs;
  pantil::TButton* PrevButton;
  pantil::TButton* NextButton;
  pantil::TButton* CancelBtn;
  pantil::TTimer* Timer1;
  pantil::TOpenDialog* OpenDialog1;
  pantil::TApplicationEvents* ApplicationEvents1;

  // --- Handlers ---
  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void NextPrevClick(TObject* Sender);
  void CancelBtnClick(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void ApplicationEvents1Idle(TObject* Sender, bool& Done);
  void UpdateProjNameHintText(TObject* Sender);
  void lvLanguagesClick(TObject* Sender);
  void btnSelectAllClick(TObject* Sender);
  void btnDeselectAllClick(TObject* Sender);
  void btnEditRootDirClick(TObject* Sender);
  void btnAddFileClick(TObject* Sender);
  void btnRemoveFileClick(TObject* Sender);

  // --- In-place editors ---
  bool DoColClick(Integer X, Integer Y, TUVOListView* ListView, pantil::TComboBoxStyle Style, TUVOComboBox* ComboBox,
                  pantil::TButton* Button, Integer ColIndex, TUVOComboBoxType ComboType);
  // Commits the open editor once the focus left it and its button (or at
  // once while FForceIt is set): its text, checked for its kind, goes into
  // the cell, or the user is told why not; then the page is read back.
  void ComboBoxExit(TObject* Sender);
  void LoadLanguages(const String& ProjectFile);
  // The open editor and its kind; none when no editor is open.
  TUVOComboBox* InplaceEditor() const { return FUVOComboBox; }
  TUVOComboBoxType InplaceEditorType() const { return FUVOComboBoxType; }
  // Pixel width of the locale column in the base-language list; -1 until
  // measured.
  Integer WidthOfLCIDS() const { return FWidthOfLCIDS; }

  void lvProjectsMouseDown(TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X,
                           Integer Y);
  void lvLanguagesMouseDown(TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X,
                            Integer Y);
  void lvPathMouseDown(TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y);
  void lvMiscFilesMouseDown(TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X,
                            Integer Y);
  void lvUpdateModeMouseDown(TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X,
                             Integer Y);
  void ListViewScroll(TObject* Sender);
  void EditorKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void EditorCloseUp(TObject* Sender);
  void cbBaseLangDropDown(TObject* Sender);
  void lvProjectsGetHint(TObject* Sender, pantil::TListItem* Item, Integer ACol, String& AHint);
  // The folder choosers of the root-directory and path editors; the root
  // directory's with no sender writes into the selected row itself.
  void btnRootDirClick(TObject* Sender);
  void btnPathsPathClick(TObject* Sender);

 private:
  struct TListPage;

  void BuildStartPage();
  void BuildProjectsPage();
  void BuildFinishPage();
  void BuildButtons();
  // A list page: the project list left of a splitter, the list view right.
  TListPage BuildListPage(pantil::TTabSheet* Sheet, Integer Tag, const String& Text, const String& ListName,
                          const String& ViewName, std::initializer_list<String> Columns, bool CheckBoxes);
  TUVOComboBox* BuildEditor(pantil::TWinControl* Parent, const String& Name, Integer Tag);
  pantil::TButton* BuildEditorButton(pantil::TWinControl* Parent, const String& Name, Integer Tag,
                                     void (TfrmLocalizedProjectWizard::*Handler)(TObject*));

  // The project list and list view of page Tag; none for other tags.
  THintListBox* ProjectListOf(Integer Tag) const;
  TUVOListView* ListViewOf(Integer Tag) const;
  TProj* ProjAt(Integer Index) const;
  // Fills FProjList from the host's project group.
  void CollectProjects();
  // Shows the page NextPage gives and fills it.
  void ShowPage(TWizPage Page);
  void FillProjectsPage();
  void FillListPage(Integer Tag);
  void BuildSummary();
  // The checks of OkToChange by page.
  bool ProjectsPageOk(TMoveDirection Direction);
  bool LanguagesSelected(Integer Tag, const String& Message);
  bool EveryProjectHasLanguages(TMoveDirection Direction);
  bool PathsBelowRoot(TMoveDirection Direction);
  // Makes Row the only selected row of the project list and shows its
  // project.
  void SelectOnlyProject(Integer Row);

  void ReadLanguages(TProj& AProj);
  void ShowLanguages(TProj& AProj);
  void ShowUpdateModes(TProj& AProj);

  // The editor's text checked for its kind; empty when refused, with
  // Reported set when the refusal was already told to the user.
  String CheckedEditorText(bool& Reported);
  String CheckedExtension(const String& Text, bool& Reported);
  String CheckedLanguagePath(const String& Text, bool& Reported);
  String CheckedUpdateMode(const String& Text);
  // Tells the user, with the editor's exit event detached first.
  void EditorError(const String& Message);
  void HideEditor();

  Integer FColIndex = 0;
  TWizPage FCurrPage = pgStart;
  Integer FCurrPageIndex = 0;
  Integer FMaxPageIndex = 0;
  TUVOComboBox* FUVOComboBox = nullptr;
  TUVOComboBoxType FUVOComboBoxType = cbtLang;
  bool FFirstTimeSelecLang = true;
  bool FForceExit = false;
  bool FForceIt = false;
  pantil::TButton* FButton = nullptr;
  THintListBox* FHintListBox = nullptr;
  pantil::TListItem* FListItem = nullptr;
  TProj* FProj = nullptr;
  TObjectList FProjList;
  TResDLLMode FResDLLMode = rdmNormal;
  Integer FWidthOfLCIDS = -1;
  TWizPages FWizPages;
  TStringList FObsoleteM7Proj;
};

// A language path as a full name: a relative one lies below the root
// directory.
String FullPath(const String& BaseDir, const String& Path);

// Runs one language request: loads the translators, saves the host's open
// files (asking unless the user chose to save without asking), shows the
// wizard with Pages (none in rdmUpdateResDLL, which never shows it) and, on
// OK, hands the wizard to Callback. Declining or failing the save ends the
// request with a message before the wizard shows.
void ResDLLWizardExec(const TWizPages& Pages, const String& Caption, TResDLLMode Mode, const TNotifyEvent& Callback);

// The wizard of the request being run; none otherwise.
extern TfrmLocalizedProjectWizard* frmLocalizedProjectWizard;
// Set at the end of every run.
extern bool WizardExecuted;
// Set while the project containers are rebuilt on demand.
extern bool ForceProjectReload;
// Set while a request runs: the run makes other projects active, and the
// active-project handler must not follow it.
extern bool Running;
// Set while the active-project handler works.
extern bool Busy;
// How long a run waits for the host to report a project it made active.
inline constexpr Cardinal kActivationWait = 9000;

// --- The update command ---

class TProjContainer;

// A command of the language menu.
struct IUVOMenuEvent : IInterface {
  static constexpr TGUID IID = GUID("{1AB74C97-D1AD-4309-9DC0-A1FB41C29069}");
  using Inherited = IInterface;

  virtual void Execute() = 0;

 protected:
  ~IUVOMenuEvent() = default;
};

// The update command, which also follows the host's active project: it
// keeps the model of the project's languages and enables the language
// commands by it.
struct IUVOUpdateResDLLExpert : IUVOMenuEvent {
  static constexpr TGUID IID = GUID("{876E9B7E-5EEB-408E-AA76-5D59B428984D}");
  using Inherited = IUVOMenuEvent;

  virtual TProjContainer* GetProjContainer() = 0;
  virtual void OnActiveProjectChanged(TObject* Sender) = 0;
  virtual void UpdateMenus() = 0;

 protected:
  ~IUVOUpdateResDLLExpert() = default;
};

class TUVOUpdateResDLLExpert : public TInterfaced<IUVOUpdateResDLLExpert> {
 public:
  TUVOUpdateResDLLExpert();
  ~TUVOUpdateResDLLExpert() override;

  // Updates every resource DLL of the active project without showing the
  // wizard.
  void Execute() override;
  TProjContainer* GetProjContainer() override { return FProjContainer.get(); }
  // Rebuilds the language model when the active project is another (or a
  // rebuild is forced); nothing while a run or the handler itself works.
  void OnActiveProjectChanged(TObject* Sender) override;
  // The language actions' availability and the set-active caption.
  void UpdateMenus() override;
  // The request's completion: the active project with the languages of its
  // options, run; or a message when it has none.
  void DoAction(TObject* Sender);

 private:
  std::unique_ptr<TProjContainer> FProjContainer;
};

// The update command, made once the host's main window exists; none before.
ComPtr<IUVOUpdateResDLLExpert> UVOUpdateResDLLExpert();
// The active project's language model as it stands; none without command.
TProjContainer* ProjContainer();
// The model rebuilt first.
TProjContainer* RefreshProjContainer();
// Whether the active project has languages; False while the active-project
// handler works, unless forced.
bool HasLocalizedLanguages(bool Force);

// --- The host wizard object and the host notifiers ---

// The wizard packages subclass to appear in the host's gallery; it supplies
// the faces every resource-DLL wizard shares. Made, it keeps the translation
// options of the projects open in the host in step with the files the host
// opens, renames, closes and compiles through its notifiers.
class TUVOLocalizedProjectWizard
    : public TInterfaced<hostkit::IWQEProjectWizard, hostkit::IWQERepositoryWizard80, hostkit::IWQEWizard> {
 public:
  TUVOLocalizedProjectWizard();
  ~TUVOLocalizedProjectWizard() override;

  String GetIDString() override = 0;
  String GetName() override = 0;
  // Always enabled.
  virtual bool GetState() { return true; }
  void Execute() override = 0;
  String GetAuthor() override { return u"Ondrelle"; }
  String GetComment() override = 0;
  String GetPage() override;
  String GetGlyph() override { return u"RESDLL"; }
  hostkit::TGalleryCategory* GetGalleryCategory() override = 0;
  String GetPersonality() override = 0;
  // The type of the project of that file (GetProjectType).
  virtual TProjectType ProjectType(const String& FileName);
  // Whether the wizard works on projects of that type; none here.
  virtual bool IsValidProject(TProjectType) { return false; }
  // Whether the host's group holds a project the wizard works on.
  virtual bool ProjectExists();
  // The completion of the wizard's request: runs it with the choices of the
  // finish page.
  virtual void DoAction(TObject* Sender);

  String GetDesigner() override { return u"Any"; }
  // Takes the IDE notifier off the host.
  void RemoveNotifier();

 protected:
  // The gallery shows the wizard only while a project it works on is open.
  bool GetInterface(const TGUID& iid, void** obj) override;

 private:
  Integer FIWQEIDENotifier50Index = -1;
};

// One module notifier the package attached: its index in its module and
// the module's file.
class TNotifierInfo : public TObject {
 public:
  TNotifierInfo(Integer AIndex, const String& AFileName) : Index(AIndex), FileName(AFileName) {}
  Integer Index;
  String FileName;
};

class TNotifierInfoList : public TObjectList {
 public:
  TNotifierInfoList() { SetOwnsObjects(true); }
  // Takes every notifier still attached off its module first.
  ~TNotifierInfoList() override;
  void Add(Integer AIndex, const String& AFileName);
  // By notifier index; -1 when none.
  Integer IndexOf(Integer Index) const;
  // By file name (compared as file names); -1 when none.
  Integer IndexOf(const String& AFileName) const;
  void ModuleRenamed(const String& OldName, const String& NewName);
  TNotifierInfo* GetNotifierInfo(Integer Index) const { return static_cast<TNotifierInfo*>(Items(Index)); }
};

// Takes notifier Index off the open module of the file; a negative index,
// a module no longer open and the host's failures are ignored.
void RemoveModuleNotifier(Integer Index, const String& FileName);

// Attached to one open module: keeps the translation options of its file
// in step with its saving, renaming and closing.
class TIWQEModuleNotifier : public TInterfaced<hostkit::ide::IWQEModuleNotifier> {
 public:
  explicit TIWQEModuleNotifier(const String& AFileName) : FileName(AFileName) {}

  // Every file type's updater hears of the save.
  void AfterSave() override;
  void BeforeSave() override {}
  void Destroyed() override;
  void Modified() override {}
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const String& NewName) override;

  String FileName;
  Integer _FIndex = -1;
};

// Added to the host's notifier list: makes translation options for the
// files the host opens and forgets those of the files it closes, and lets a
// project's handler switch the map file on around the user's compiles.
class TIWQEIDENotifier50 : public TInterfaced<hostkit::ide::IWQEIDENotifier50> {
 public:
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}
  void FileNotification(Integer NotifyCode, const String& FileName, bool& Cancel) override;
  void BeforeCompile(const ComPtr<hostkit::IWQEProject>&, bool&) override {}
  void AfterCompile(bool) override {}
  void BeforeCompile(const ComPtr<hostkit::IWQEProject>& Project, bool IsCodeGlance, bool& Cancel) override;
  void AfterCompile(bool Succeeded, bool IsCodeGlance) override;

 private:
  String FKvwProjectFileName;
  // Held from before a compile to after it, while the host may close it.
  ComPtr<TCustomProject> FProject;
  ComPtr<IUVOResDLLProjectHandler> FProjectHandler;
};

// The module notifiers the package attached, while the package is loaded.
extern std::unique_ptr<TNotifierInfoList> NotifierInfoList;

namespace uvolocalizedprojectwizardform {
void Initialize();
// Makes the update command's start-up object, which makes the command and
// the projects' options list with the host's main window and sets the
// language commands for the active project (registration, once the
// package's units and the commands' start-up object exist); nothing when it
// is made already.
void WaitForMainForm();
void Finalize();
}  // namespace uvolocalizedprojectwizardform

}  // namespace uvohost
