/*
 * Chooses the view a document opens in by asking its handlers in order, the first non-empty name
 * winning, and passes files to a replaceable welcome-page callback.
 */
#include "platform/hostkit/core/defaultview.h"

#include "platform/hostkit/core/modulequeries.h"

namespace hostkit {

namespace {

TWelcomePageOpener GWelcomePageOpener;

}  // namespace

void ShowEditorDefaultView(const ComPtr<IWQEModule>& Module, bool) {
  TDocModule* doc = Module ? FindDocModule(Module->GetFileName()) : nullptr;
  if (doc == nullptr) return;
  String view;
  for (const auto& handler : doc->ModuleHandlers())
    if (const auto answer = handler.Query<IWQEDefaultEditView>()) {
      view = answer->GetDefaultEditViewName(doc->FileName());
      if (!view.empty()) break;
    }
  // Set before Show, and also when empty, so that a view left from an earlier call is replaced.
  doc->SetShownView(view);
  Module->Show();
}

bool OpenAsWelcomePage(const ComPtr<IWQEModule>& Project, const String& FileName) {
  return GWelcomePageOpener && GWelcomePageOpener(Project, FileName);
}

void SetWelcomePageOpener(TWelcomePageOpener Opener) {
  GWelcomePageOpener = std::move(Opener);
}

}  // namespace hostkit
