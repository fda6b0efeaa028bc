/*
 * Builds the host's standard node for a project file and answers the tree's menu and open
 * requests, finding an open document by the node's file name.
 */
#include "platform/hostkit/ide/itemcontainers.h"

#include "platform/hostkit/core/modules.h"

namespace hostkit {

TStdItemFileContainer::TStdItemFileContainer(const TProjectItem& Item, const String& ContainerId)
    : TImplements(Item.FileName, ContainerId, Item.Parent, Item.Creator), project_(Item.Project) {}

void TStdItemFileContainer::GetProjectManagerMenus(std::vector<String>& List, bool) {
  List.insert(List.end(), {PMMOpen, PMMRemove, PMMSave, PMMSaveAs, PMMRename});
}

bool TStdItemFileContainer::OpenItem() {
  // The lookup is made at each call, so a document closed in the meantime gives false.
  TDocModule* module = FindDocModule(FileName());
  if (module) module->Show();
  return module != nullptr;
}

}  // namespace hostkit
