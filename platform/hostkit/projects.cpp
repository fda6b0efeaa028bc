#include "platform/hostkit/projects.h"

#include "platform/rtl/exceptions.h"

namespace hostkit {

namespace {

class TModuleInfo : public rtl::TInterfaced<IWQEModuleInfo> {
 public:
  TModuleInfo(const String& FileName, const String& FormName) : FFileName(FileName), FFormName(FormName) {}
  String GetFileName() override { return FFileName; }
  String GetFormName() override { return FFormName; }

 private:
  const String FFileName;
  const String FFormName;
};

ComPtr<IWQEProject> GActiveProject;

}  // namespace

TProject::TProject(const String& FileName, const String& Personality)
    : FFileName(FileName), FPersonality(Personality) {}

ComPtr<IWQEModuleInfo> TProject::GetModule(Integer Index) {
  if (Index < 0 || Index >= GetModuleCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return FModules[static_cast<std::size_t>(Index)];
}

void TProject::AddModule(const String& FileName, const String& FormName) {
  FModules.push_back(rtl::MakeInterfaced<TModuleInfo>(FileName, FormName));
}

ComPtr<IWQEProject> GetActiveProject() {
  return GActiveProject;
}

void SetActiveProject(const ComPtr<IWQEProject>& Project) {
  GActiveProject = Project;
}

}  // namespace hostkit
