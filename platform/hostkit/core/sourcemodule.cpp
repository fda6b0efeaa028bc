#include "platform/hostkit/core/sourcemodule.h"

#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/services.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"

namespace hostkit {

namespace {

ComPtr<IWQEModuleServices> ModuleServices() {
  ComPtr<IWQEModuleServices> services;
  rtl::Supports(QuorvanIDEServices, &services);
  return services;
}

}  // namespace

void TSourceModule::AddToProject(const ComPtr<ICustomProject>& Project) {
  if (auto* project = dynamic_cast<TCustomProject*>(Project.get()))
    if (!project->FileInProject(FileName())) project->AddModule(FileName(), String());
}

ComPtr<IWQEModule> OpenFile(const String& FileName, bool, bool, const ComPtr<IWQEModule>&) {
  const ComPtr<IWQEModuleServices> services = ModuleServices();
  if (!services) return nullptr;
  if (ComPtr<IWQEModule> open = services->FindModule(FileName)) return open;
  const String path = MapHostPath(FileName);
  if (!rtl::FileExists(path)) return nullptr;
  const ComPtr<IWQEModule> module = rtl::MakeInterfaced<TSourceModule>(FileName, rtl::ReadFileBytes(path));
  if (auto* modules = dynamic_cast<TModuleServices*>(services.get())) modules->OpenModule(module);
  return module;
}

bool TFileActionServices::CloseFile(const String& FileName) {
  const ComPtr<IWQEModuleServices> services = ModuleServices();
  const ComPtr<IWQEModule> module = services ? services->FindModule(FileName) : nullptr;
  return module && module->CloseModule(false);
}

bool TFileActionServices::OpenFile(const String& FileName) {
  return static_cast<bool>(hostkit::OpenFile(FileName, true, false, nullptr));
}

}  // namespace hostkit
