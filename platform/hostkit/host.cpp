#include "platform/hostkit/host.h"

#include <algorithm>

#include "platform/hostkit/hostevents.h"
#include "platform/rtl/fileutils.h"

namespace hostkit {

namespace {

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
  if (Index < 0 || Index >= GetProjectCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return FProjects[static_cast<std::size_t>(Index)];
}

void TProjectGroup::SetActiveProject(const ComPtr<IWQEProject>& Project) {
  if (Project == FActive) return;
  FActive = Project;
  hostkit::SetActiveProject(Project);
  EvActiveProjectChanged.Fire(nullptr);
}

ComPtr<IWQEProject> TProjectGroup::FindProject(const String& FileName) {
  for (const auto& project : FProjects)
    if (rtl::SameFileName(project->GetFileName(), FileName)) return project;
  return nullptr;
}

void TProjectGroup::RemoveProject(const ComPtr<IWQEProject>& Project) {
  std::erase(FProjects, Project);
  if (Project == FActive) SetActiveProject(FProjects.empty() ? nullptr : FProjects.front());
}

void TProjectGroup::AddProject(const ComPtr<IWQEProject>& Project) {
  FProjects.push_back(Project);
  if (!FActive) SetActiveProject(Project);
}

TNativeServices::TNativeServices() : FMenu(std::make_unique<pantil::TMainMenu>(nullptr)) {
  pantil::TMenuItem* file = AddItem(FMenu.get(), FMenu->Items(), u"FileMenu", u"&File");
  AddItem(FMenu.get(), file, u"FileSaveItem", u"&Save");
  AddItem(FMenu.get(), file, u"FileSaveAllItem", u"Save A&ll");
}

THost::THost()
    : FServices(rtl::MakeInterfaced<TIDEServices>()),
      FModules(rtl::MakeInterfaced<TModuleServices>()),
      FNotifiers(rtl::MakeInterfaced<TNotifierServices>()),
      FNative(rtl::MakeInterfaced<TNativeServices>()),
      FGroup(rtl::MakeInterfaced<TProjectGroup>(u"ProjectGroup1.groupproj")) {
  FServices->SetService(IWQEModuleServices::IID, FModules);
  FServices->SetService(IWQEServices::IID, FNotifiers);
  FServices->SetService(IWJEServices::IID, FNative);
  FModules->OpenModule(ComPtr<IWQEProjectGroup>(FGroup));
  QuorvanIDEServices = FServices;
  GHost = this;
}

THost::~THost() {
  GHost = nullptr;
  QuorvanIDEServices = nullptr;
  hostkit::SetActiveProject(nullptr);
  GBackgroundCompilingDisabled = false;
}

ComPtr<TCustomProject> THost::OpenProject(const String& FileName, const String& Personality) {
  const auto project = rtl::MakeInterfaced<TCustomProject>(FileName, Personality);
  FModules->OpenModule(ComPtr<IWQEProject>(project));
  project->LoadOptions();
  FGroup->AddProject(ComPtr<IWQEProject>(project));
  return project;
}

ComPtr<TDocument> THost::OpenDocument(const String& FileName, std::string Text) {
  const auto doc = rtl::MakeInterfaced<TDocument>(FileName, std::move(Text));
  FModules->OpenModule(ComPtr<IWQEModule>(doc));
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
