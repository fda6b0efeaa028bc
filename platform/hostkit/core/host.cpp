/*
 * Builds the in-memory host and answers the global questions about it. A THost creates its service
 * objects, registers them by interface, opens the project group as a module and only then becomes
 * the running host. Its destructor runs the end hooks first and then puts back what the
 * constructor found, so hosts can nest as long as the inner one ends first. Projects and documents
 * are opened through the module services; projects also join the group, which keeps track of the
 * active one.
 */
#include "platform/hostkit/core/host.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/hostkit/core/currentpersonality.h"
#include "platform/hostkit/core/filefilters.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"

namespace hostkit {

namespace {

THost* GHost = nullptr;
String GStartupDir;
bool GBackgroundCompilingDisabled = false;

// The list is built on first use, so AtHostEnd works even during another file's static
// initialisation. Hooks stay in it after they have run and run again when a later host ends.
std::vector<std::function<void()>>& HostEndHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

pantil::TMenuItem* AddItem(rtl::TComponent* Owner, pantil::TMenuItem* Parent, const String& Name,
                           const String& Caption) {
  auto* item = new pantil::TMenuItem(Owner);
  item->SetName(Name);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

// Searches depth first in menu order: each item is compared before its sub-items, letter case is
// ignored and the first match wins. Parent itself is not compared.
pantil::TMenuItem* FindItem(pantil::TMenuItem* Parent, const String& Name) {
  for (Integer i = 0; i < Parent->Count(); ++i) {
    pantil::TMenuItem* item = Parent->Items(i);
    if (rtl::SameText(item->Name(), Name)) return item;
    if (pantil::TMenuItem* found = FindItem(item, Name)) return found;
  }
  return nullptr;
}

// Handles Parent first and then goes down through its sub-items, so a call on a menu's root
// reaches the whole tree.
void UpdateItemActions(pantil::TMenuItem* Parent) {
  Parent->InitiateActions();
  for (Integer i = 0; i < Parent->Count(); ++i) UpdateItemActions(Parent->Items(i));
}

}  // namespace

ComPtr<IWQEProject> TProjectGroup::GetProject(Integer Index) {
  if (Index < 0 || Index >= GetProjectCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return projects_[static_cast<std::size_t>(Index)];
}

void TProjectGroup::SetActiveProject(const ComPtr<IWQEProject>& Project) {
  if (Project == active_ || ignoreActivation_) return;
  active_ = Project;
  // The qualified name reaches the namespace's function; without it this method would call itself.
  // Both records are set before the event fires, so a listener asking for the active project gets
  // the new one.
  hostkit::SetActiveProject(Project);
  EvActiveProjectChanged.Fire(nullptr);
}

ComPtr<IWQEProject> TProjectGroup::FindProject(const String& FileName) {
  for (const auto& project : projects_)
    if (rtl::SameFileName(project->GetFileName(), FileName)) return project;
  return nullptr;
}

void TProjectGroup::RemoveProject(const ComPtr<IWQEProject>& Project) {
  std::erase(projects_, Project);
  if (Project == active_) SetActiveProject(projects_.empty() ? nullptr : projects_.front());
}

void TProjectGroup::AddProject(const ComPtr<IWQEProject>& Project) {
  projects_.push_back(Project);
  // A project added later leaves the active one alone; it takes over only when there is none.
  if (!active_) SetActiveProject(Project);
}

// Tries 1, 2, 3 and so on until a name is free under all the extensions. With "Project%d" and
// ".a;.b", an existing Project1.b rules out Project1, and Project2 is tried next. Template must
// have a place for the number, or each round would test the same name. With empty Extensions
// nothing is tested and the first name is returned.
String TProjectGroup::GetNewProjectName(const String& Template, const String& Extensions) {
  for (Integer n = 1;; ++n) {
    const String name = rtl::Format(Template, {n});
    bool taken = false;
    String rest = Extensions;
    while (!taken && !rest.empty()) {
      // When no ";" is left, find returns npos and min turns that into the length, so the last
      // extension is taken whole.
      const std::size_t end = std::min(rest.find(u';'), rest.size());
      const String candidate = rtl::ChangeFileExt(name, rest.substr(0, end));
      taken = rtl::FileExists(MapHostPath(candidate)) || FindProject(candidate);
      // Drops the extension with its ";": for ".a;.b" end is 2, so three characters go and ".b"
      // remains. On the last one min stops at the length, which empties rest and ends the loop.
      rest.erase(0, std::min(end + 1, rest.size()));
    }
    if (!taken) return name;
  }
}

TNativeServices::TNativeServices()
    : menu_(std::make_unique<pantil::TMainMenu>(nullptr)),
      images_(std::make_unique<pantil::TImageList>(nullptr)),
      editorActions_(std::make_unique<pantil::TActionList>(nullptr)) {
  pantil::TMenuItem* file = AddItem(menu_.get(), menu_->Items(), u"FileMenu", u"&File");
  AddItem(menu_.get(), file, u"FileSaveItem", u"&Save");
  AddItem(menu_.get(), file, u"FileSaveAllItem", u"Save A&ll");
  pantil::TMenuItem* edit = AddItem(menu_.get(), menu_->Items(), u"EditMenu", u"&Edit");
  AddItem(menu_.get(), edit, u"EditUndoItem", u"&Undo");
  AddItem(menu_.get(), edit, u"EditSelectAll", u"Select &All");
  AddItem(menu_.get(), menu_->Items(), u"SearchMenu", u"&Search");
  pantil::TMenuItem* view = AddItem(menu_.get(), menu_->Items(), u"ViewMenu", u"&View");
  AddItem(menu_.get(), view, u"ViewPrjSourceItem", u"&Units");
  AddItem(menu_.get(), view, u"ViewDesktopsMenu", u"Desktops");
  pantil::TMenuItem* help = AddItem(menu_.get(), menu_->Items(), u"HelpMenu", u"&Help");
  AddItem(menu_.get(), help, u"HelpContentsItem", u"&Contents");
  actions_ = std::make_unique<pantil::TActionList>(nullptr);
  auto* helpContents = new pantil::TAction(actions_.get());
  helpContents->SetName(u"HelpContentsCommand");
  helpContents->SetCategory(u"Help");
  helpContents->SetActionList(actions_.get());
}

pantil::TMenuItem* TNativeServices::FindMenuItem(const String& Name) const {
  return FindItem(menu_->Items(), Name);
}

Integer TNativeServices::AddImages(pantil::TCustomImageList* Images) {
  return images_->AddImages(*Images);
}

void TNativeServices::InsertMenuItem(const String& ItemName, pantil::TBasicAction* Action, pantil::TMenuItem* NewItem,
                                     bool InsertAfter, bool InsertAsChild) {
  // The target is looked up before NewItem is touched, so an unknown name raises and leaves
  // NewItem where it was.
  pantil::TMenuItem* target = FindMenuItem(ItemName);
  if (!target) throw pantil::EMenuError(u"Menu item \"%s\" not found", {ItemName});
  if (Action) NewItem->SetAction(Action);
  // NewItem must leave its old parent before the target's index is read. Moving item 1 behind item
  // 3 of the same menu first shifts the target to 2, and the insert then goes to 3.
  if (pantil::TMenuItem* parent = NewItem->Parent()) parent->Remove(NewItem);
  if (InsertAsChild)
    target->Add(NewItem);
  else
    target->Parent()->Insert(target->MenuIndex() + (InsertAfter ? 1 : 0), NewItem);
}

Integer TNativeServices::AddToolbarNotifier(const ComPtr<rtl::IInterface>& Notifier) {
  toolbarNotifiers_.push_back(Notifier);
  return static_cast<Integer>(toolbarNotifiers_.size()) - 1;
}

void TNativeServices::RemoveToolbarNotifier(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(toolbarNotifiers_.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  // The slot is emptied, not erased, because the other notifiers are known by their index. After 0
  // of three is removed, 1 and 2 still hold and the next one added gets 3.
  toolbarNotifiers_[static_cast<std::size_t>(Index)] = nullptr;
}

std::vector<ComPtr<rtl::IInterface>> TNativeServices::ToolbarNotifiers() const {
  std::vector<ComPtr<rtl::IInterface>> present;
  for (const auto& notifier : toolbarNotifiers_)
    if (notifier) present.push_back(notifier);
  return present;
}

void TNativeServices::UpdateMenuActions(pantil::TMenu* Menu) {
  UpdateItemActions(Menu->Items());
}

// Members are initialised in the order the class declares them: services_ exists before
// libraries_, which is built from it, and the outer values are read before the body replaces the
// globals.
THost::THost()
    : services_(rtl::MakeInterfaced<TIDEServices>()),
      modules_(rtl::MakeInterfaced<TModuleServices>()),
      notifiers_(rtl::MakeInterfaced<TNotifierServices>()),
      native_(rtl::MakeInterfaced<TNativeServices>()),
      group_(rtl::MakeInterfaced<TProjectGroup>(u"ProjectGroup1.groupproj")),
      libraries_(rtl::MakeInterfaced<TLibraryServices>(*services_)),
      personalities_(rtl::MakeInterfaced<TPersonalityServices>()),
      messages_(rtl::MakeInterfaced<TMessageServices>()),
      palette_(rtl::MakeInterfaced<TToolPaletteServices>()),
      outerHost_(GHost),
      outerServices_(QuorvanIDEServices),
      outerPersonalities_(PersonalityServices()),
      outerActiveProject_(GetActiveProject()),
      outerBackgroundCompilingDisabled_(GBackgroundCompilingDisabled) {
  services_->SetService(IWQEModuleServices::IID, modules_);
  services_->SetService(IWQEServices::IID, notifiers_);
  // TNativeServices implements two interfaces, so the cast picks the one the plain interface
  // pointer comes from. The same object then answers for both identifiers.
  const ComPtr<rtl::IInterface> native(static_cast<IWJEServices*>(native_.get()));
  services_->SetService(IWJEServices::IID, native);
  services_->SetService(IWQEImageListServices::IID, native);
  services_->SetService(IWQELibraryServices::IID, libraries_);
  services_->SetService(IWQEProjectFileStorage::IID, rtl::MakeInterfaced<TProjectFileStorage>());
  services_->SetService(IWQEPersonalityServices::IID, personalities_);
  const ComPtr<rtl::IInterface> messages(static_cast<IWQEMessageServices*>(messages_.get()));
  services_->SetService(IWQEMessageServices::IID, messages);
  services_->SetService(IWQEMessageGroupServices::IID, messages);
  services_->SetService(IWQEToolPaletteServices::IID, palette_);
  services_->SetService(IWQEFileFilterServices::IID, rtl::MakeInterfaced<TFileFilterServices>());
  services_->SetService(ICurrentPersonality::IID, rtl::MakeInterfaced<TCurrentPersonality>());
  // The globals change only after this call, so anything that runs inside OpenModule still gets
  // the outer host from RunningHost.
  modules_->OpenModule(ComPtr<IWQEProjectGroup>(group_));
  QuorvanIDEServices = services_;
  SetPersonalityServices(personalities_.get());
  GHost = this;
}

THost::~THost() {
  // By index and by copy: a hook may add another as it runs.
  for (std::size_t i = 0; i < HostEndHooks().size(); ++i) {
    const std::function<void()> forget = HostEndHooks()[i];
    forget();
  }
  // This comes after the hooks, so RunningHost still names this host while they run.
  GHost = outerHost_;
  QuorvanIDEServices = outerServices_;
  SetPersonalityServices(outerPersonalities_);
  hostkit::SetActiveProject(outerActiveProject_);
  GBackgroundCompilingDisabled = outerBackgroundCompilingDisabled_;
}

void AtHostEnd(std::function<void()> Forget) {
  HostEndHooks().push_back(std::move(Forget));
}

ComPtr<TCustomProject> THost::OpenProject(const String& FileName, const String& Personality) {
  const auto project = rtl::MakeInterfaced<TCustomProject>(FileName, Personality);
  modules_->OpenModule(ComPtr<IWQEProject>(project));
  // Options are read before the project joins the group, because joining may make it active and
  // fire EvActiveProjectChanged.
  project->LoadOptions();
  group_->AddProject(ComPtr<IWQEProject>(project));
  return project;
}

void THost::AddProject(const ComPtr<TCustomProject>& Project) {
  modules_->OpenModule(ComPtr<IWQEProject>(Project));
  group_->AddProject(ComPtr<IWQEProject>(Project));
}

ComPtr<TDocument> THost::OpenDocument(const String& FileName, std::string Text) {
  const auto doc = rtl::MakeInterfaced<TDocument>(FileName, std::move(Text));
  modules_->OpenModule(ComPtr<IWQEModule>(doc));
  return doc;
}

TProjectGroup* MainProjectGroup() {
  return GHost ? &GHost->Group() : nullptr;
}

THost* RunningHost() {
  return GHost;
}

// The switch is a plain flag, not a count: one call with false ends the effect of several with
// true.
void DisableBackgroundCompiling(bool Value) {
  GBackgroundCompilingDisabled = Value;
}

bool BackgroundCompilingDisabled() {
  return GBackgroundCompilingDisabled;
}

String StartupDir() {
  return GStartupDir.empty() ? rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()) : GStartupDir;
}

void SetStartupDir(const String& Folder) {
  // An empty folder is stored as it is, since StartupDir takes it as not set and asks for the
  // current folder at each call.
  GStartupDir = Folder.empty() ? Folder : rtl::IncludeTrailingPathDelimiter(Folder);
}

String ActiveModule() {
  // The module services can be missing, for RemoveService may take them away; that and the lack of
  // a current module both give an empty name.
  const auto services = QuorvanIDEServices.Query<IWQEModuleServices>();
  const ComPtr<IWQEModule> module = services ? services->CurrentModule() : nullptr;
  return module ? module->GetFileName() : String();
}

}  // namespace hostkit
