/*
 * Finds the locations that show a file by scanning the list in order, and creates the one shared
 * manager on the first call.
 */
#include "platform/hostkit/ide/projectmanager.h"

#include "platform/rtl/fileutils.h"

namespace hostkit {

std::vector<ComPtr<IGraphLocation>> TProjectManager::GetLocations(const String& FileName) {
  std::vector<ComPtr<IGraphLocation>> found;
  for (const auto& location : locations_)
    if (rtl::SameFileName(location->GetFileName(), FileName)) found.push_back(location);
  return found;
}

TProjectManager& ProjectManager() {
  static TProjectManager manager;
  return manager;
}

}  // namespace hostkit
