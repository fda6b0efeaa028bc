// Every project the host opens gets a handler that answers its test settings
// (IWQEUnitTestProjectModule); the package's member of the host's module
// handler chain attaches it.
#pragma once

#include "platform/hostkit/core/gauntlet.h"
#include "unittest/unittestutils.h"

namespace probewiz {

class TUnitTestProjectModHandler : public rtl::TInterfaced<IWQEUnitTestProjectModule> {
 public:
  explicit TUnitTestProjectModHandler(const ComPtr<IWQEProject>& Project);
  ComPtr<IWQEUnitTestProjectSettings> GetSettings() override { return FSettings; }
  bool GetIsTestProject() override { return !FSettings->GetTestFramework().empty(); }

 private:
  // Not counted: the project owns the handler.
  IWQEProject* FProject;
  ComPtr<IWQEUnitTestProjectSettings> FSettings;
};

class TUnitTestGauntletHandler : public hostkit::TModuleHandlerGauntletMember {
 public:
  void AttachHandler(const ComPtr<IWQEModule>& Module) override;
};

void RegisterModuleGauntletHandler();
void UnregisterModuleGauntletHandler();

}  // namespace probewiz
