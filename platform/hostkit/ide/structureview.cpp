/*
 * Finds the first handler of a module that supplies an explorer, hands it the module, keeps its
 * structure context and has it parse.
 */
#include "platform/hostkit/ide/structureview.h"

namespace hostkit {

void TStructureViewServices::ShowModule(const rtl::ComPtr<IWQEModule>& Module) {
  // Cleared first, so a module without a document or explorer leaves nothing of the previous one
  // shown.
  context_ = nullptr;
  const TDocModule* doc = Module ? FindDocModule(Module->GetFileName()) : nullptr;
  if (!doc) return;
  for (const auto& handler : doc->ModuleHandlers()) {
    const auto source = handler.Query<IWQEStructureSource>();
    const rtl::ComPtr<IWQEModuleExplorer> explorer = source ? source->GetExplorerController() : nullptr;
    if (!explorer) continue;
    explorer->NewModule(Module);
    context_ = explorer.Query<IWQEStructureContext>();
    if (const auto client = explorer.Query<IWQEParseClient>()) client->Parse();
    return;
  }
}

}  // namespace hostkit
