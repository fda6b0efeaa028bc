/*
 * Registers two container creators with the host, for resource scripts and for form files, and
 * builds the leaf nodes they yield. Both share one CreateContainer and differ only in the
 * extension and container id they answer. A node opens its file by showing the document already
 * open or by asking its owner project to open it. Initialize must come before Finalize, because
 * the two globals hold the very objects that are registered and later unregistered.
 */
#include "translation/ide/native/uvow32container.h"

#include "platform/hostkit/core/host.h"

namespace uvonative {

namespace {

// The tools registered while the package is loaded.
ComPtr<TUVOW32RcTool> GRcTool;
ComPtr<TUVOW32MfmTool> GMfmTool;

// The tree marks a node that stands for no file of its own yet with this
// state bit.
constexpr Integer kNodeNotOpenable = 2;

}  // namespace

ComPtr<hostkit::IItemContainer> TUVOW32BaseResourceTool::CreateContainer(
    const String& FileName, const String& SecondName, const ComPtr<hostkit::IProjectItemCreator>& ItemCreator,
    hostkit::TStdContainer* GraphLocation, bool&) {
  if (!SecondName.empty()) return nullptr;
  const ComPtr<hostkit::ICustomProjectGroupProject> project = ItemCreator->GetItemProject();
  const hostkit::TProjectItem item =
      ItemCreator->CreateProjectItem(0, 0, false, hostkit::piSourceCode, FileName, GraphLocation, project);
  const auto leaf = MakeInterfaced<TUVOStdW32ResourceLeafContainer>(item, GetContainerId());
  const ComPtr<hostkit::IItemContainer> container(leaf.get());
  // The node is told which tool made it, so a script node refers to the script tool and a form
  // node to the form tool.
  container.Query<hostkit::IContainerCreatorHolder>()->SetContainerCreator(ComPtr<hostkit::IContainerCreator>(this));
  return container;
}

void TUVOStdW32ResourceLeafContainer::GetProjectManagerMenus(std::vector<String>& List, bool IsMultiSelect) {
  TStdItemFileContainer::GetProjectManagerMenus(List, IsMultiSelect);
  // The assignment replaces the list, so nothing the inherited call put there survives.
  List = {hostkit::PMMOpen, hostkit::PMMSave};
}

bool TUVOStdW32ResourceLeafContainer::OpenItem() {
  // Only the one bit counts: state 3 (3 & 2 = 2) ends here as nothing to open, while state 5 (5 &
  // 2 = 0) goes on.
  if ((StateFlags() & kNodeNotOpenable) != 0 || FileName().empty()) return true;
  if (hostkit::TDocModule* module = hostkit::FindDocModule(FileName())) {
    module->Show();
    return true;
  }
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  if (!OwnerProject() || !group) return false;
  // The owner is looked up again by file name, as OpenModule needs the host's project class. When
  // no project is found or it is of another class, the cast gives null and nothing is opened.
  const ComPtr<hostkit::IWQEProject> found = group->FindProject(OwnerProject()->GetProjectFileName());
  if (auto* project = dynamic_cast<hostkit::TCustomProject*>(found.get())) {
    ComPtr<hostkit::IWQEModule> module;
    project->OpenModule(FileName(), true, module);
  }
  return false;
}

namespace uvow32container {

void Initialize() {
  GRcTool = MakeInterfaced<TUVOW32RcTool>();
  GMfmTool = MakeInterfaced<TUVOW32MfmTool>();
  hostkit::ContainerManager().RegisterContainerCreator(ComPtr<hostkit::IContainerCreator>(GRcTool.get()));
  hostkit::ContainerManager().RegisterContainerCreator(ComPtr<hostkit::IContainerCreator>(GMfmTool.get()));
}

void Finalize() {
  // Unregister before clearing: the manager is given the same pointers it was registered with, and
  // they are gone once the globals are null.
  hostkit::ContainerManager().UnregisterContainerCreator(ComPtr<hostkit::IContainerCreator>(GRcTool.get()));
  hostkit::ContainerManager().UnregisterContainerCreator(ComPtr<hostkit::IContainerCreator>(GMfmTool.get()));
  GRcTool = nullptr;
  GMfmTool = nullptr;
}

}  // namespace uvow32container

}  // namespace uvonative
