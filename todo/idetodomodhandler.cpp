/*
 * Hooks a handler into a to-do module and lets interface queries on that handler reach the
 * module's updater. AttachHandler picks the modules, the constructor registers the handler and
 * then asks the factory for an updater, and GetInterface offers the updater's interfaces ahead of
 * the handler's own.
 */
#include "todo/idetodomodhandler.h"

#include "platform/hostkit/addins/scanner.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace tasknotes {

void TTodoGauntletHandler::AttachHandler(const ComPtr<hostkit::IWQEModule>& Module) {
  auto* source = dynamic_cast<hostkit::TDocModule*>(Module.get());
  if (!source || Module.Query<hostkit::IWQEProject>() ||
      !rtl::SameFileName(rtl::ExtractFileExt(Module->GetFileName()), u".todo"))
    return;
  // The result can be dropped because the constructor has already handed the handler to the
  // module.
  rtl::MakeInterfaced<TTodoCodeMgrModHandler>(*source, Module);
}

TTodoCodeMgrModHandler::TTodoCodeMgrModHandler(hostkit::TDocModule& Module,
                                               const ComPtr<hostkit::IWQEModule>& ModuleIntf)
    : FModule(ModuleIntf), FSourceModule(&Module) {
  Module.SetCodeManagerHandler(ComPtr<rtl::IInterface>(ComPtr<hostkit::IWQENotifier>(this)));
  // Without a factory for the file name FModuleUpdater stays null, and GetInterface answers with
  // the handler's interfaces alone.
  if (hostkit::TBaseCreateUpdaters* updaters = hostkit::FindCreateUpdaters(Module.FileName()))
    FModuleUpdater = updaters->CreateModuleUpdater(ModuleIntf);
}

bool TTodoCodeMgrModHandler::IsModuleOwnedByProject(const ComPtr<hostkit::ICustomProject>& Project) const {
  return Project && Project->FileInProject(FSourceModule->FileName());
}

void TTodoCodeMgrModHandler::Save() {
  FSourceModule->SetModified(true);
  FSourceModule->Save();
}

bool TTodoCodeMgrModHandler::GetInterface(const rtl::TGUID& iid, void** obj) {
  const std::lock_guard guard(lock_);
  // The lock is recursive, so a nested query on the same thread gets this far and is stopped by
  // the flag, while another thread waits.
  if (FInQI) return false;
  FInQI = true;
  const rtl::TScopeExit clear([this] { FInQI = false; });
  if (FModuleUpdater && FModuleUpdater->QueryInterface(iid, obj) == rtl::S_OK) return true;
  return rtl::TInterfaced<hostkit::IWQENotifier>::GetInterface(iid, obj);
}

}  // namespace tasknotes
