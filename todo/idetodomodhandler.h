// The code manager's side of an open to-do file: the gauntlet member that
// attaches a handler to every ".todo" source module the host opens, and that
// handler, which answers for the module's interface so that the module
// offers the to-do file's updater (one per module) besides its own.
#pragma once

#include <mutex>
#include <string>

#include "platform/hostkit/addins/todointf.h"
#include "platform/hostkit/core/gauntlet.h"
#include "platform/hostkit/core/projects.h"

namespace tasknotes {

using hostkit::ComPtr;

class TTodoGauntletHandler : public hostkit::TModuleHandlerGauntletMember {
 public:
  void AttachHandler(const ComPtr<hostkit::IWQEModule>& Module) override;
};

class TTodoCodeMgrModHandler : public rtl::TInterfaced<hostkit::IWQENotifier> {
 public:
  // Attaches itself to Module (ModuleIntf being its module interface) and
  // makes the module's updater through the updater factory registered for
  // its file name.
  TTodoCodeMgrModHandler(hostkit::TDocModule& Module, const ComPtr<hostkit::IWQEModule>& ModuleIntf);

  void Modified() override {}
  std::string GetSource() const { return FSourceModule->Text(); }
  std::string GetInterfaceSource() const { return FSourceModule->Text(); }
  bool IsModuleOwnedByProject(const ComPtr<hostkit::ICustomProject>& Project) const;
  // Saves the module under its own name even when it is not modified.
  void Save();

 protected:
  // The module's updater first, then the handler's own interfaces; a query
  // that comes back through the updater is refused instead of looping.
  bool GetInterface(const rtl::TGUID& iid, void** obj) override;

 private:
  ComPtr<rtl::IInterface> FModuleUpdater;
  // Counted, so that whoever keeps the handler past the document's closing
  // still finds the document; the host lets go of the handler when the
  // document closes, which breaks the cycle.
  ComPtr<hostkit::IWQEModule> FModule;
  hostkit::TDocModule* FSourceModule;
  bool FInQI = false;
  std::recursive_mutex lock_;
};

}  // namespace tasknotes
