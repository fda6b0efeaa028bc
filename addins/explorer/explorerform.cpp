/*
 * Builds a dockable window whose shell tree filters files by mask and whose events keep the open
 * projects in line with what happens on disk. Around a shell delete or cut, one handler asks and
 * stores the selection, and a second one later compares the stored items with the disk and takes
 * out what is gone. A rename works the same way, with the old path stored when editing starts and
 * used when it ends. The menu handlers find the form's own commands by ids stored in the actions'
 * tags. Masks and location are read from the IDE settings as the form is made and written back as
 * it is destroyed.
 */
#include "addins/explorer/explorerform.h"

#include <algorithm>

#include "platform/hostkit/core/containers.h"
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/hostkit/ide/projectmanager.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/dialogs_folder.h"
#include "platform/pantil/masks.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace explorerform {

namespace {

// Serves as the settings section, the desktop section and the registration key of the form class,
// so a change here also cuts users off from their saved masks and location.
const String kSection = u"TFileExplorerForm";
// The first command id the explorer's own menu items may take.
constexpr Integer kFirstCommandID = 1000;

// Runs in the constructor's initializer list, so the masks are there before the tree can ask for
// them. The delimiter is set ahead of the text because the text is split by it. Double quotes keep
// a mask with a space whole.
std::unique_ptr<rtl::TStringList> LoadMasks() {
  auto masks = std::make_unique<rtl::TStringList>();
  masks->SetDelimiter(u';');
  masks->SetDelimitedText(hostkit::IDEIniFile().ReadString(kSection, sMasksKey, u""));
  return masks;
}

pantil::TAction* MakeAction(rtl::TComponent* Owner, pantil::TActionList* List, const String& Name,
                            const String& Caption) {
  auto* action = new pantil::TAction(Owner);
  action->SetName(Name);
  action->SetCaption(Caption);
  action->SetActionList(List);
  return action;
}

// Gives null both without a project group and when the group has no active project, so callers
// test the result.
ComPtr<hostkit::IWQEProject> ActiveProject() {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  return group ? group->GetActiveProject() : nullptr;
}

// The platform's hard cast: an object without the interface ends the
// command.
template <class I, class J>
ComPtr<I> AsInterface(const ComPtr<J>& Object) {
  ComPtr<I> result;
  if (!rtl::Supports(Object, &result)) throw rtl::EInvalidCast(u"Invalid class typecast");
  return result;
}

// Compares without regard to case, since a verb may arrive as "Delete" or "delete".
bool IsDeleteOrCut(const String& Verb) {
  return rtl::SameText(Verb, u"delete") || rtl::SameText(Verb, u"cut");
}

// The projects of the group and their files that stand at Path or below it,
// each once.
std::vector<String> ProjectPathsAt(hostkit::IWQEProjectGroup* Group, const String& Path) {
  // The trailing delimiter keeps siblings with a common prefix apart: for proj/sub the prefix is
  // proj/sub/, which proj/sub/x.pas starts with and proj/sub2/x.pas does not.
  const String folder = rtl::IncludeTrailingPathDelimiter(Path);
  const auto at = [&](const String& Name) {
    return rtl::SameFileName(Name, Path) ||
           (Name.size() > folder.size() && rtl::SameFileName(Name.substr(0, folder.size()), folder));
  };
  std::vector<String> paths;
  // A file listed in several projects is kept the first time only. SameFileName decides, so two
  // spellings it takes as equal count as one path.
  const auto add = [&](const String& Name) {
    if (at(Name) &&
        std::none_of(paths.begin(), paths.end(), [&](const String& P) { return rtl::SameFileName(P, Name); }))
      paths.push_back(Name);
  };
  // The paths are collected before anything is changed, which lets FilesDeleted remove projects
  // and files while it walks the result without upsetting these index loops.
  for (Integer i = 0; i < Group->GetProjectCount(); ++i) {
    const ComPtr<hostkit::IWQEProject> project = Group->GetProject(i);
    add(project->GetFileName());
    for (Integer m = 0; m < project->GetModuleCount(); ++m) add(project->GetModule(m)->GetFileName());
  }
  return paths;
}

bool Exists(const String& Path) {
  return rtl::FileExists(Path) || rtl::DirectoryExists(Path);
}

// The lowest id from 1000 up that no top-level item of Menu carries.
Integer NewCommandID(pantil::TPopupMenu* Menu) {
  // The search starts again on each call, so items inserted since the last call count as used. On
  // a menu with no tag from 1000 up, three calls with an insert after each give 1000, 1001 and
  // 1002.
  for (Integer id = kFirstCommandID;; ++id) {
    bool used = false;
    for (Integer i = 0; i < Menu->Items()->Count() && !used; ++i) used = Menu->Items()->Items(i)->Tag() == id;
    if (!used) return id;
  }
}

}  // namespace

// The tree is made first because the path box is given a pointer to it further down. Components
// get this form as owner, so the raw pointers kept in the fields are not deleted here.
TFileExplorerForm::TFileExplorerForm(rtl::TComponent* AOwner) : TDockableForm(AOwner), FMasks(LoadMasks()) {
  SetCaption(sFileExplorerCaption);
  SetClientWidth(283);
  SetClientHeight(432);
  // Holds only until FormCreate, which sets 13756.
  SetHelpContext(13751);
  VETreeView = new hostkit::TVirtualExplorerTreeview(this);
  VETreeView->SetName(u"VETreeView");
  FileExplorerActionList = new pantil::TActionList(this);
  FileExplorerActionList->SetName(u"FileExplorerActionList");
  SetMasksAction = MakeAction(this, FileExplorerActionList, u"SetMasksAction", u"筛选器(&F)...");
  SetMasksAction->SetHint(u"设置文件筛选器");
  SetMasksAction->SetImageIndex(0);
  SetMasksAction->OnExecute = {this, &TFileExplorerForm::SetMasksActionExecute};
  SetRootAction = MakeAction(this, FileExplorerActionList, u"SetRootAction", u"根文件夹(&R)...");
  SetRootAction->SetHint(u"设置根文件夹");
  // Disabled and hidden, so the action cannot be reached from the interface although its handler
  // is connected.
  SetRootAction->SetEnabled(false);
  SetRootAction->SetVisible(false);
  SetRootAction->OnExecute = {this, &TFileExplorerForm::SetRootActionExecute};
  ContextMenuActions = new pantil::TActionList(this);
  ContextMenuActions->SetName(u"ContextMenuActions");
  // The order of creation in ContextMenuActions decides both the ids and the menu order: the first
  // action gets the lower id and, as each item is inserted at the top, ends up below the second.
  cmaAddToProject = MakeAction(this, ContextMenuActions, u"cmaAddToProject", u"添加到工程");
  cmaAddToProject->OnUpdate = {this, &TFileExplorerForm::cmaAddToProjectUpdate};
  cmaAddToProject->OnExecute = {this, &TFileExplorerForm::cmaAddToProjectExecute};
  cmaOpenInEditor = MakeAction(this, ContextMenuActions, u"cmaOpenInEditor", u"通过Kestrine Corvel打开");
  // Both context actions share one update handler, which looks at its sender to decide whether the
  // active project matters.
  cmaOpenInEditor->OnUpdate = {this, &TFileExplorerForm::cmaAddToProjectUpdate};
  cmaOpenInEditor->OnExecute = {this, &TFileExplorerForm::cmaOpenInEditorExecute};
  ImageList1 = new pantil::TImageList(this);
  ImageList1->SetName(u"ImageList1");
  FileExplorerActionList->SetImages(ImageList1);
  Panel1 = new pantil::TPanel(this);
  Panel1->SetName(u"Panel1");
  Panel1->SetParent(this);
  Panel1->SetAlign(pantil::alTop);
  Panel1->SetHeight(28);
  Panel1->SetBevelOuter(pantil::bvNone);
  VEComboBox = new hostkit::TVirtualExplorerCombobox(this);
  VEComboBox->SetName(u"VEComboBox");
  VEComboBox->SetParent(Panel1);
  VEComboBox->SetBounds(3, 3, 190, VEComboBox->Height());
  VEComboBox->SetAnchors({pantil::akLeft, pantil::akTop, pantil::akRight});
  VEComboBox->SetVirtualExplorerTree(VETreeView);
  SpeedButton1 = new pantil::TSpeedButton(this);
  SpeedButton1->SetName(u"SpeedButton1");
  SpeedButton1->SetParent(Panel1);
  SpeedButton1->SetBounds(199, 2, 82, 25);
  SpeedButton1->SetAnchors({pantil::akTop, pantil::akRight});
  SpeedButton1->SetCaption(u"筛选器...");
  // The button calls the handler directly and is not bound to SetMasksAction, so changing that
  // action's caption or enabled state does not change the button.
  SpeedButton1->OnClick = {this, &TFileExplorerForm::SetMasksActionExecute};
  VETreeView->SetParent(this);
  VETreeView->SetAlign(pantil::alClient);
  VETreeView->SetHint(u"设置文件筛选器 (Ctrl+F)");
  VETreeView->OnEnumFolder = {this, &TFileExplorerForm::VETreeViewEnumFolder};
  VETreeView->OnContextMenuShow = {this, &TFileExplorerForm::VETreeViewContextMenuShow};
  VETreeView->OnContextMenuCmd = {this, &TFileExplorerForm::VETreeViewContextMenuCmd};
  VETreeView->OnContextMenuAfterCmd = {this, &TFileExplorerForm::VETreeViewContextMenuAfterCmd};
  VETreeView->OnKeyDown = {this, &TFileExplorerForm::VETreeViewKeyDown};
  VETreeView->OnEditing = {this, &TFileExplorerForm::VETreeViewEditing};
  VETreeView->OnEditCancelled = {this, &TFileExplorerForm::VETreeViewEditCancelled};
  VETreeView->OnEdited = {this, &TFileExplorerForm::VETreeViewEdited};
  OnCreate = {this, &TFileExplorerForm::FormCreate};
}

TFileExplorerForm::~TFileExplorerForm() {
  // Called here while the tree and the masks still exist, since saving reads both. The base
  // destructor, which runs afterwards, frees the owned components.
  FormDestroy(this);
}

void TFileExplorerForm::SaveWindowState(rtl::TCustomIniFile& Desktop, bool IsProject) {
  TDockableForm::SaveWindowState(Desktop, IsProject);
}

void TFileExplorerForm::LoadWindowState(rtl::TCustomIniFile& Desktop) {
  TDockableForm::LoadWindowState(Desktop);
}

void TFileExplorerForm::FormCreate(rtl::TObject* Sender) {
  TDockableForm::FormCreate(Sender);
  SetDeskSection(kSection);
  // Browsing fills the tree and thereby asks the mask filter, which works because FMasks was
  // loaded in the constructor.
  SetLocation(hostkit::IDEIniFile().ReadString(kSection, sLastLocationKey, u""));
  SetHelpContext(13756);
}

// May run only once: it ends by dropping FMasks, which GetFileMasks dereferences without a test.
// Both settings must therefore be written before that last line.
void TFileExplorerForm::FormDestroy(rtl::TObject* Sender) {
  TDockableForm::FormDestroy(Sender);
  hostkit::IDEIniFile().WriteString(kSection, sMasksKey, GetFileMasks());
  hostkit::IDEIniFile().WriteString(kSection, sLastLocationKey, GetLocation());
  FMasks = nullptr;
}

String TFileExplorerForm::GetFileMasks() const {
  return FMasks->DelimitedText();
}

// The refresh makes the tree ask VETreeViewEnumFolder again for its items. The new masks reach the
// settings only when the form is destroyed.
void TFileExplorerForm::SetFileMasks(const String& Value) {
  FMasks->SetDelimitedText(Value);
  VETreeView->RefreshTree(true);
}

String TFileExplorerForm::GetLocation() const {
  return VETreeView->GetSelectedPath();
}

void TFileExplorerForm::SetLocation(const String& Value) {
  VETreeView->BrowseTo(Value, true, true, false, false);
}

// Decides for one item whether the tree shows it. Folders and items outside the file system always
// stay, so a filter never blocks the way to a deeper match.
void TFileExplorerForm::VETreeViewEnumFolder(rtl::TObject*, TNamespace& Namespace, bool& AllowAsChild) {
  AllowAsChild = true;
  const String masks = FMasks->DelimitedText();
  // The whole mask text is compared, so only a lone * or *.* takes this shortcut. A list such as
  // *;*.pas goes through the loop and is met by its first mask.
  if (FMasks->Count() == 0 || masks == u"*" || masks == u"*.*" || !Namespace.FileSystem() || Namespace.Folder()) return;
  AllowAsChild = false;
  // One matching mask is enough and ends the loop. With *.html;*.HTM, page.htm fails the first and
  // passes the second, as case does not count.
  for (Integer i = 0; i < FMasks->Count() && !AllowAsChild; ++i)
    AllowAsChild = pantil::MatchesMask(Namespace.NameInFolder(), FMasks->Strings(i));
}

void TFileExplorerForm::SetMasksActionExecute(rtl::TObject*) {
  String masks = GetFileMasks();
  // Cancelling the question leaves the masks alone and spares the tree a refresh.
  if (pantil::InputQuery(sSetFilterCaption, sSetFilterPrompt, masks)) SetFileMasks(masks);
}

void TFileExplorerForm::SetRootActionExecute(rtl::TObject*) {
  // The tree's root stays the desktop: the folder picked is not used yet.
  String folder;
  pantil::BrowseForFolder(sSelectRootFolder, String(), 0, 0, folder);
  SetRootFolder();
}

// Returns the first project whose own file is FileName, or null, which tells FilesDeleted that the
// path is an ordinary project file. ProjectGroup must not be null here.
ComPtr<hostkit::IWQEProject> TFileExplorerForm::ProjectInProjectGroup(hostkit::IWQEProjectGroup* ProjectGroup,
                                                                      const String& FileName) {
  for (Integer i = 0; i < ProjectGroup->GetProjectCount(); ++i) {
    const ComPtr<hostkit::IWQEProject> project = ProjectGroup->GetProject(i);
    if (rtl::SameFileName(project->GetFileName(), FileName)) return project;
  }
  return nullptr;
}

// Finds every project that lists FileName, since one file may belong to several. A null group
// gives an empty list, and a project without ICustomProject raises EInvalidCast.
TProjectArray TFileExplorerForm::BelongsToProjects(hostkit::IWQEProjectGroup* ProjectGroup, const String& FileName) {
  TProjectArray projects;
  if (!ProjectGroup) return projects;
  for (Integer i = 0; i < ProjectGroup->GetProjectCount(); ++i) {
    const auto project = AsInterface<hostkit::ICustomProject>(ProjectGroup->GetProject(i));
    if (project->FileInProject(FileName)) projects.push_back(project);
  }
  return projects;
}

// Membership is set through the file's module, so the file has to be opened first. One that yields
// no module is passed over and the caller goes on with the next.
void TFileExplorerForm::AddFileToProject(const ComPtr<hostkit::ICustomProject>& Project, const String& FileName) {
  const ComPtr<hostkit::IWQEModule> module = hostkit::OpenFile(FileName, true, false, nullptr);
  if (!module) return;
  AsInterface<hostkit::IModuleMembership>(module)->AddToProject(Project);
}

// Turns the add-file dialog filters into a set of extensions and requires each item to have one of
// them. The personality picks the base filter; any other personality is left with what the
// containers add.
bool TFileExplorerForm::CanAddToProject(const TNamespaceArray& Namespaces) {
  const ComPtr<hostkit::IWQEProject> project = ActiveProject();
  if (!project) return false;
  const String personality = project->GetPersonality();
  String filter;
  if (personality == u"Tarnwick.Personality")
    filter = hostkit::sCppAddFileFilter;
  else if (personality == u"Marosk.Personality" || personality == u"MaroskDotNet.Personality")
    filter = hostkit::sPasAddFileFilter;
  // The bar is added only behind existing text. On an empty filter it would create a blank first
  // part and shift the pattern lists to even positions, where the loop below does not look.
  if (!filter.empty()) filter += u"|";
  filter += hostkit::ContainerManager().GetAdditionalFilters();

  rtl::TStringList extensions;
  // Sorting gives IndexOf a binary search and makes Add drop an extension that is already there.
  extensions.SetSorted(true);
  rtl::TStringList parts;
  parts.SetDelimiter(u'|');
  // Strict splitting keeps spaces inside a description. Otherwise "Text (*.txt)" would become two
  // parts and break the alternation of description and patterns.
  parts.SetStrictDelimiter(true);
  parts.SetDelimitedText(filter);
  rtl::TStringList patterns;
  patterns.SetDelimiter(u';');
  patterns.SetStrictDelimiter(true);
  // Descriptions stand at even positions and patterns at odd ones: "Text (*.txt)|*.txt;*.log" has
  // its patterns at index 1.
  for (Integer i = 1; i < parts.Count(); i += 2) {
    patterns.SetDelimitedText(parts.Strings(i));
    for (Integer j = 0; j < patterns.Count(); ++j) {
      const String pattern = patterns.Strings(j);
      // A doubled semicolon leaves an empty pattern. Adding it would store an empty extension and
      // so admit files that have none.
      if (pattern.empty()) continue;
      // Positions count from 1 and 0 means no dot. For *.txt the dot is at 2 and .txt is stored; a
      // pattern such as noext stores an empty string, which matches Makefile.
      const Integer dot = rtl::LastDelimiter(u".", pattern);
      extensions.Add(dot == 0 ? String() : rtl::Copy(pattern, dot, static_cast<Integer>(pattern.size())));
    }
  }
  // An empty selection passes, as no item fails the test.
  return std::all_of(Namespaces.begin(), Namespaces.end(), [&](const auto& Item) {
    return extensions.IndexOf(rtl::ExtractFileExt(Item->NameParseAddress())) >= 0;
  });
}

void TFileExplorerForm::cmaAddToProjectUpdate(rtl::TObject* Sender) {
  auto* action = static_cast<pantil::TAction*>(Sender);
  const TNamespaceArray selected = VETreeView->SelectedToNamespaceArray();
  bool enabled = true;
  // Only adding depends on the active project and its extensions; opening in the editor needs
  // none.
  if (action == cmaAddToProject) enabled = ActiveProject() && CanAddToProject(selected);
  // One folder or one item outside the file system disables the action for the whole selection. An
  // empty selection does not.
  enabled = enabled && std::all_of(selected.begin(), selected.end(),
                                   [](const auto& Item) { return Item->FileSystem() && !Item->Folder(); });
  action->SetEnabled(enabled);
}

void TFileExplorerForm::cmaAddToProjectExecute(rtl::TObject*) {
  const ComPtr<hostkit::IWQEProject> project = ActiveProject();
  // Does nothing unless the project is one that can stand in a group; only then is the hard cast
  // below tried.
  if (!rtl::Supports<hostkit::ICustomProjectGroupProject>(project)) return;
  const auto customProject = AsInterface<hostkit::ICustomProject>(project);
  for (const auto& item : VETreeView->SelectedToNamespaceArray())
    AddFileToProject(customProject, item->NameParseAddress());
}

void TFileExplorerForm::cmaOpenInEditorExecute(rtl::TObject*) {
  ComPtr<hostkit::IWQEFileActionServices> actions;
  // Without the file action service the command ends quietly.
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &actions)) return;
  for (const auto& item : VETreeView->SelectedToNamespaceArray()) actions->OpenFile(item->NameParseAddress());
}

// Copies the visible context actions into the shell's menu each time it opens. The id stored in
// both action and item is what VETreeViewContextMenuCmd later uses to find the action.
void TFileExplorerForm::VETreeViewContextMenuShow(rtl::TObject*, TNamespace*, pantil::TPopupMenu* Menu, bool&) {
  Integer inserted = 0;
  for (Integer i = 0; i < ContextMenuActions->ActionCount(); ++i) {
    auto* action = static_cast<pantil::TAction*>(ContextMenuActions->Actions(i));
    // Brings the visible and enabled states up to date with the current selection before they are
    // copied into the item.
    action->Update();
    if (!action->Visible()) continue;
    const Integer id = NewCommandID(Menu);
    action->SetTag(id);
    auto* item = new pantil::TMenuItem(Menu);
    item->SetCaption(action->Caption());
    item->SetChecked(action->Checked());
    item->SetRadioItem(action->GroupIndex() > 0);
    item->SetEnabled(action->Enabled());
    item->SetTag(id);
    // Must come before the next NewCommandID call, which sees only items already in the menu.
    // Inserting at 0 reverses the action order.
    Menu->Items()->Insert(0, item);
    ++inserted;
  }
  if (inserted == 0) return;
  auto* separator = new pantil::TMenuItem(Menu);
  separator->SetCaption(u"-");
  separator->SetTag(NewCommandID(Menu));
  // The own items fill positions 0 to inserted - 1, so this index puts the line between them and
  // the shell's items.
  Menu->Items()->Insert(inserted, separator);
}

// Runs before the command does; setting Handled keeps the shell from carrying it out. A delete or
// cut is asked about first, and any other id is looked up among the own actions.
void TFileExplorerForm::VETreeViewContextMenuCmd(rtl::TObject*, TNamespace*, const String& Verb, Integer MenuItemID,
                                                 bool& Handled) {
  if (IsDeleteOrCut(Verb)) {
    const TNamespaceArray selected = VETreeView->SelectedToNamespaceArray();
    Handled = !ConfirmFileDelete(selected);
    // The selection is kept because it may differ once the command has run. A refusal clears the
    // list, so nothing old is processed later.
    FPendingItems = Handled ? TNamespaceArray() : selected;
  }
  if (Handled) return;
  for (Integer i = 0; i < ContextMenuActions->ActionCount(); ++i) {
    pantil::TContainedAction* action = ContextMenuActions->Actions(i);
    // The tags date from the last time the menu was shown, when each action got a fresh id.
    if (action->Tag() != MenuItemID) continue;
    Handled = true;
    action->Execute();
    return;
  }
}

void TFileExplorerForm::VETreeViewContextMenuAfterCmd(rtl::TObject*, TNamespace*, const String& Verb, Integer,
                                                      bool Successful) {
  // Only what the command really did leaves the projects: a delete's items
  // once they are gone, a cut's once the paste has moved them.
  // A command that failed part way still removed what is gone.
  if (rtl::SameText(Verb, u"delete")) {
    // Success is not asked for, because FilesDeleted checks each path on disk itself.
    FilesDeleted(FPendingItems);
  } else if (rtl::SameText(Verb, u"cut")) {
    // A cut moves nothing yet, so its items wait here for a paste. A failed cut leaves those of an
    // earlier one in place.
    if (Successful) FCutItems = FPendingItems;
  } else if (rtl::SameText(Verb, u"paste")) {
    // The list is emptied as it is handed over, so a second paste does not process the same items
    // again.
    FilesDeleted(std::exchange(FCutItems, {}));
  }
  if (IsDeleteOrCut(Verb)) FPendingItems.clear();
}

// Asks the same question for the Delete key as for the menu command, with or without Shift. After
// a yes the key stays as it is and the selection is stored for VETreeViewContextMenuAfterCmd;
// after a no it becomes 0, which cancels it.
void TFileExplorerForm::VETreeViewKeyDown(rtl::TObject*, rtl::Word& Key, pantil::TShiftState Shift) {
  if (Key != pantil::VK_DELETE || Shift.Contains(pantil::ssCtrl) || Shift.Contains(pantil::ssAlt)) return;
  const TNamespaceArray selected = VETreeView->SelectedToNamespaceArray();
  if (ConfirmFileDelete(selected))
    FPendingItems = selected;
  else
    Key = 0;
}

// Asks at most once for the whole selection: the first item that concerns a project shows the
// question, and its answer is the result. Without a group, or with no such item, the answer is yes
// without a question.
bool TFileExplorerForm::ConfirmFileDelete(const TNamespaceArray& Namespaces) {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  if (!group) return true;
  for (const auto& item : Namespaces) {
    if (!ProjectPathsAt(group, item->NameParseAddress()).empty())
      return pantil::MessageDlg(sConfirmRemoveFromProjects, pantil::mtConfirmation, pantil::mbYesNo, 0) ==
             pantil::mrYes;
  }
  return true;
}

void TFileExplorerForm::FilesDeleted(const TNamespaceArray& Namespaces) {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  if (!group) return;
  for (const auto& item : Namespaces)
    for (const String& path : ProjectPathsAt(group, item->NameParseAddress())) {
      // A path still on disk stays in its projects, which covers a delete that failed part way and
      // a paste that moved nothing.
      if (Exists(path)) continue;
      // A project's own file is tried first: the whole project leaves the group, and the path is
      // not then looked up as a member of other projects.
      if (const ComPtr<hostkit::IWQEProject> project = ProjectInProjectGroup(group, path)) {
        group->RemoveProject(project);
        continue;
      }
      for (const auto& project : BelongsToProjects(group, path)) project->RemoveFile(path);
    }
}

void TFileExplorerForm::VETreeViewEditing(rtl::TObject*, hostkit::TVirtualNode* Node, bool& Allowed) {
  std::shared_ptr<TNamespace> item;
  // The old path has to be noted now, as the node gives the new one once the edit is done.
  if (VETreeView->ValidateNamespace(Node, item)) FRenamedFile = item->NameParseAddress();
  Allowed = true;
}

void TFileExplorerForm::VETreeViewEditCancelled(rtl::TObject*) {
  FRenamedFile.clear();
}

void TFileExplorerForm::VETreeViewEdited(rtl::TObject*, hostkit::TVirtualNode* Node) {
  FileRenamed(Node, FRenamedFile);
  FRenamedFile.clear();
}

// Tells each project tree location known under OldName about the node's new path. Locations that
// cannot rename or refuse to are passed over.
void TFileExplorerForm::FileRenamed(hostkit::TVirtualNode* Node, const String& OldName) {
  std::shared_ptr<TNamespace> item;
  if (!VETreeView->ValidateNamespace(Node, item)) return;
  const String newName = item->NameParseAddress();
  for (const auto& location : hostkit::ProjectManager().GetLocations(OldName)) {
    ComPtr<hostkit::IGraphLocationRename> rename;
    if (!rtl::Supports(location, &rename) || !rename->CanRename()) continue;
    // Caught separately for each location, so one that fails shows its message and the rest are
    // still renamed.
    try {
      rename->Rename(newName);
    } catch (const rtl::Exception& e) {
      pantil::ShowMessage(e.Message);
    }
  }
}

// The second name is the one under which TFileExplorerCommands registers its field, so a window
// made by loading a desktop lands in that field.
void Initialize() {
  hostkit::RegisterDesktopFormClass<TFileExplorerForm>(kSection, u"FileExplorerForm");
}

void Finalize() {
  hostkit::UnregisterDesktopFormClass(kSection);
}

}  // namespace explorerform
