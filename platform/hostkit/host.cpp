/*
 * Builds the host's service objects and publishes them through the global QuorvanIDEServices,
 * where other code queries them by interface. THost's constructor makes the services and one
 * project group, registers the services and opens the group as a module; its destructor clears the
 * globals again. A project passes from OpenProject into the module list and then into the group,
 * which keeps the active project and announces a change of it.
 */
#include "platform/hostkit/host.h"

#include <algorithm>

#include "platform/hostkit/hostevents.h"
#include "platform/rtl/fileutils.h"

namespace hostkit {

namespace {

// Not owned: set at the end of THost's constructor and cleared first in its destructor.
THost* GHost = nullptr;
bool GBackgroundCompilingDisabled = false;

pantil::TMenuItem* AddItem(rtl::TComponent* Owner, pantil::TMenuItem* Parent, const String& Name,
                           const String& Caption) {
  auto* item = new pantil::TMenuItem(Owner);
  item->SetName(Name);
  item->SetCaption(Caption);
  Parent->Add(item);
  return item;
}

}  // namespace

ComPtr<IWQEProject> TProjectGroup::GetProject(Integer Index) {
  // Checked before the cast, which would turn a negative index into a huge one.
  if (Index < 0 || Index >= GetProjectCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return projects_[static_cast<std::size_t>(Index)];
}

void TProjectGroup::SetActiveProject(const ComPtr<IWQEProject>& Project) {
  // Setting the same project again fires no event. Past this point both records of the active
  // project are updated before the event, so its handlers already see the new one.
  if (Project == active_) return;
  active_ = Project;
  hostkit::SetActiveProject(Project);
  EvActiveProjectChanged.Fire(nullptr);
}

ComPtr<IWQEProject> TProjectGroup::FindProject(const String& FileName) {
  for (const auto& project : projects_)
    if (rtl::SameFileName(project->GetFileName(), FileName)) return project;
  return nullptr;
}

void TProjectGroup::RemoveProject(const ComPtr<IWQEProject>& Project) {
  // Erased first, so that front() below is a project that stays: with A and B in the group and A
  // active, removing A makes B active. Removing the last project leaves none active.
  std::erase(projects_, Project);
  if (Project == active_) SetActiveProject(projects_.empty() ? nullptr : projects_.front());
}

void TProjectGroup::AddProject(const ComPtr<IWQEProject>& Project) {
  projects_.push_back(Project);
  // The first project becomes active by itself; later ones leave the active project as it is.
  if (!active_) SetActiveProject(Project);
}

TNativeServices::TNativeServices() : menu_(std::make_unique<pantil::TMainMenu>(nullptr)) {
  pantil::TMenuItem* file = AddItem(menu_.get(), menu_->Items(), u"FileMenu", u"&File");
  AddItem(menu_.get(), file, u"FileSaveItem", u"&Save");
  AddItem(menu_.get(), file, u"FileSaveAllItem", u"Save A&ll");
}

THost::THost()
    : services_(rtl::MakeInterfaced<TIDEServices>()),
      modules_(rtl::MakeInterfaced<TModuleServices>()),
      notifiers_(rtl::MakeInterfaced<TNotifierServices>()),
      native_(rtl::MakeInterfaced<TNativeServices>()),
      group_(rtl::MakeInterfaced<TProjectGroup>(u"ProjectGroup1.groupproj")) {
  services_->SetService(IWQEModuleServices::IID, modules_);
  services_->SetService(IWQEServices::IID, notifiers_);
  services_->SetService(IWJEServices::IID, native_);
  modules_->OpenModule(ComPtr<IWQEProjectGroup>(group_));
  QuorvanIDEServices = services_;
  GHost = this;
}

THost::~THost() {
  GHost = nullptr;
  QuorvanIDEServices = nullptr;
  // Calls the namespace's function, not the group's method, so the group's change event is not
  // fired from here.
  hostkit::SetActiveProject(nullptr);
  GBackgroundCompilingDisabled = false;
}

ComPtr<TCustomProject> THost::OpenProject(const String& FileName, const String& Personality) {
  const auto project = rtl::MakeInterfaced<TCustomProject>(FileName, Personality);
  modules_->OpenModule(ComPtr<IWQEProject>(project));
  // Comes before AddProject, which may make this project active and fire the change event;
  // handlers then meet a project whose options were already loaded.
  project->LoadOptions();
  group_->AddProject(ComPtr<IWQEProject>(project));
  return project;
}

ComPtr<TDocument> THost::OpenDocument(const String& FileName, std::string Text) {
  const auto doc = rtl::MakeInterfaced<TDocument>(FileName, std::move(Text));
  modules_->OpenModule(ComPtr<IWQEModule>(doc));
  return doc;
}

TProjectGroup* MainProjectGroup() {
  return GHost ? &GHost->Group() : nullptr;
}

void DisableBackgroundCompiling(bool Value) {
  GBackgroundCompilingDisabled = Value;
}

bool BackgroundCompilingDisabled() {
  return GBackgroundCompilingDisabled;
}

}  // namespace hostkit
