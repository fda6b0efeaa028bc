/*
 * Keeps the open modules in one list and finds them by comparing file names. A project is opened
 * like another module: it is built, put in the list and handed back, so the list and the caller
 * share it.
 */
#include "platform/hostkit/modules.h"

#include <algorithm>

#include "platform/hostkit/projects.h"
#include "platform/rtl/fileutils.h"

namespace hostkit {

ComPtr<IWQEModule> TModuleServices::FindModule(const String& FileName) {
  for (const auto& module : FModules)
    if (rtl::SameFileName(module->GetFileName(), FileName)) return module;
  return nullptr;
}

ComPtr<IWQEProject> TModuleServices::OpenProject(const String& FileName, const String& Personality) {
  const ComPtr<IWQEProject> project = rtl::MakeInterfaced<TProject>(FileName, Personality);
  OpenModule(project);
  return project;
}

void TModuleServices::OpenModule(const ComPtr<IWQEModule>& Module) {
  // Reopening a module that is already listed moves it to the end.
  CloseModule(Module->GetFileName());
  FModules.push_back(Module);
}

void TModuleServices::CloseModule(const String& FileName) {
  std::erase_if(FModules, [&](const ComPtr<IWQEModule>& M) { return rtl::SameFileName(M->GetFileName(), FileName); });
}

}  // namespace hostkit
