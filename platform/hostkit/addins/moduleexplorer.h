// The host's module explorer base: the structure view's explorer of the
// module it is told of. It keeps that module's file name and tells the
// host's parse thread when the module changed; how the structure is built
// (Parse) is the explorer's own.
#pragma once

#include "platform/hostkit/addins/parsethread.h"
#include "platform/hostkit/ide/structureview.h"

namespace hostkit {

template <class... Is>
class TModuleExplorer : public rtl::TInterfaced<IWQEModuleExplorer, IWQEParseClient, Is...> {
 public:
  void NewModule(const rtl::ComPtr<IWQEModule>& Module) override {
    if (Module) FModuleFileName = Module->GetFileName();
  }
  void Modified() override {
    if (TParseThread* thread = ParseThread()) thread->Modified();
  }
  // The file of the module shown.
  const rtl::String& ModuleFileName() const { return FModuleFileName; }

 protected:
  rtl::String FModuleFileName;
};

}  // namespace hostkit
