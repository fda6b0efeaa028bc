// The host's projects: a project's options (its target program), the modules
// it lists (each with the name of its form, if any), and the active project.
// The in-memory host's project is filled by whoever drives the host.
#pragma once

#include <vector>

#include "platform/hostkit/modules.h"

namespace hostkit {

using rtl::Integer;

struct IWQEProjectOptions : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2888E741-E7FB-4BBC-A093-4B0903D9D990}");
  using Inherited = rtl::IInterface;

  // The file name of the program the project builds; empty when the options
  // do not name one.
  virtual String GetTargetName() = 0;

 protected:
  ~IWQEProjectOptions() = default;
};

// One module a project lists.
struct IWQEModuleInfo : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{8E2B6D14-3F9A-4C57-B0D1-6A7C2E94F385}");
  using Inherited = rtl::IInterface;

  virtual String GetFileName() = 0;
  // The name of the module's form; empty for a module without one.
  virtual String GetFormName() = 0;

 protected:
  ~IWQEModuleInfo() = default;
};

// The in-memory host's project module.
class TProject : public rtl::TInterfaced<IWQEProject, IWQEProjectOptions> {
 public:
  TProject(const String& FileName, const String& Personality);

  String GetFileName() override { return FFileName; }
  String GetPersonality() override { return FPersonality; }
  ComPtr<IWQEProjectOptions> GetProjectOptions() override { return this; }
  Integer GetModuleCount() override { return static_cast<Integer>(FModules.size()); }
  ComPtr<IWQEModuleInfo> GetModule(Integer Index) override;
  String GetTargetName() override { return FTargetName; }

  void AddModule(const String& FileName, const String& FormName);
  void SetTargetName(const String& Value) { FTargetName = Value; }

 private:
  const String FFileName;
  const String FPersonality;
  String FTargetName;
  std::vector<ComPtr<IWQEModuleInfo>> FModules;
};

// The project the host works on; none when no project is open.
ComPtr<IWQEProject> GetActiveProject();
void SetActiveProject(const ComPtr<IWQEProject>& Project);

}  // namespace hostkit
