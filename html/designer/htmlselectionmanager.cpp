/*
 * Gets the selection object from the factory on the first permitted update and hands that same
 * object over on later ones; clearing ignores the update switch.
 */
#include "html/designer/htmlselectionmanager.h"

namespace markdesk {

void THTMLSelectionManager::UpdatePropertyInspector(const ComPtr<hostkit::IWQEPropInspServices>& Services) {
  if (!FAllowUpdates || !Services) return;
  if (!FHTMLSelection) FHTMLSelection = factory_();
  Services->SetSelection(ComPtr<hostkit::IPropInspSelection>(FHTMLSelection.get()));
}

void THTMLSelectionManager::ClearPropertyInspector(const ComPtr<hostkit::IWQEPropInspServices>& Services) {
  if (Services) Services->ClearSelection();
}

}  // namespace markdesk
