#include "platform/hostkit/modules.h"

#include <algorithm>

#include "platform/rtl/fileutils.h"

namespace hostkit {

namespace {

class TProjectModule : public rtl::TInterfaced<IWQEProject> {
 public:
  TProjectModule(const String& FileName, const String& Personality) : FFileName(FileName), FPersonality(Personality) {}
  String GetFileName() override { return FFileName; }
  String GetPersonality() override { return FPersonality; }

 private:
  const String FFileName;
  const String FPersonality;
};

}  // namespace

ComPtr<IWQEModule> TModuleServices::FindModule(const String& FileName) {
  for (const auto& module : FModules)
    if (rtl::SameFileName(module->GetFileName(), FileName)) return module;
  return nullptr;
}

ComPtr<IWQEProject> TModuleServices::OpenProject(const String& FileName, const String& Personality) {
  CloseModule(FileName);
  const ComPtr<IWQEProject> project = rtl::MakeInterfaced<TProjectModule>(FileName, Personality);
  FModules.push_back(project);
  return project;
}

void TModuleServices::CloseModule(const String& FileName) {
  std::erase_if(FModules, [&](const ComPtr<IWQEModule>& M) { return rtl::SameFileName(M->GetFileName(), FileName); });
}

}  // namespace hostkit
