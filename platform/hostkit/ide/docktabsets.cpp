#include "platform/hostkit/ide/docktabsets.h"

#include <algorithm>

namespace hostkit {

TEditorDockPanel::TEditorDockPanel(rtl::TComponent* AOwner) : pantil::TPanel(AOwner) {
  SetBevelOuter(pantil::bvNone);
}

bool TEditorDockPanel::DockClient(pantil::TControl* Client) {
  bool accept = dockSite_;
  if (accept && OnDockOver) OnDockOver(this, Client, accept);
  if (!accept) return false;
  Client->SetParent(this);
  Client->SetAlign(pantil::alClient);
  if (tabSet_) tabSet_->AddTab(Client);
  return true;
}

bool TEditorDockPanel::UnDockClient(pantil::TControl* Client, pantil::TWinControl* NewTarget) {
  bool allow = true;
  if (OnUnDock) OnUnDock(this, Client, NewTarget, allow);
  if (!allow) return false;
  Client->SetParent(NewTarget);
  if (tabSet_) tabSet_->RemoveTab(Client);
  return true;
}

pantil::TRect TEditorDockPanel::SiteInfo(pantil::TControl* Client) {
  pantil::TRect rect = BoundsRect();
  bool canDock = dockSite_;
  if (OnGetSiteInfo) OnGetSiteInfo(this, Client, rect, canDock);
  return canDock ? rect : pantil::TRect();
}

TEditorDockPanel* HostDockSite(const pantil::TControl* Client) {
  return Client ? dynamic_cast<TEditorDockPanel*>(Client->Parent()) : nullptr;
}

TIDEDockTabSet::TIDEDockTabSet(rtl::TComponent* AOwner) : pantil::TCustomControl(AOwner) {}

void TIDEDockTabSet::AddTab(pantil::TControl* Client) {
  if (std::find(tabs_.begin(), tabs_.end(), Client) != tabs_.end()) return;
  tabs_.push_back(Client);
  if (OnTabAdded) OnTabAdded(this);
}

void TIDEDockTabSet::RemoveTab(pantil::TControl* Client) {
  if (std::erase(tabs_, Client) != 0 && OnTabRemoved) OnTabRemoved(this);
}

}  // namespace hostkit
