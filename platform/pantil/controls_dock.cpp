// Docking controls into dock sites and floating them again.
#include "platform/pantil/controls.h"

namespace pantil {

// True means the control may go on to NewTarget. Without a site, or when it already sits in
// NewTarget, OnUnDock is not asked; a handler that clears allow keeps the control where it is.
bool TControl::LeaveDockSite(TWinControl* NewTarget) {
  TWinControl* site = HostDockSite();
  if (!site || site == NewTarget) return true;
  bool allow = true;
  if (site->OnUnDock) site->OnUnDock(site, this, NewTarget, allow);
  if (allow) hostDockSite_ = nullptr;
  return allow;
}

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* /*DropControl*/, TAlign ControlSide) {
  // The new site is tested before the old one is left, so an unsuitable target doesn't undock the
  // control.
  if (!NewDockSite || !NewDockSite->DockSite() || !LeaveDockSite(NewDockSite)) return false;
  SetParent(NewDockSite);
  SetAlign(ControlSide == alNone ? alClient : ControlSide);
  // Set before the events below, whose handlers can then read the new site.
  hostDockSite_ = NewDockSite;
  if (NewDockSite->OnDockDrop) NewDockSite->OnDockDrop(NewDockSite, this, 0, 0);
  if (OnEndDock) OnEndDock(this, NewDockSite, 0, 0);
  return true;
}

bool TControl::ManualFloat(const TRect& ScreenPos) {
  if (!LeaveDockSite(nullptr)) return false;
  SetAlign(alNone);
  SetParent(nullptr);
  SetBounds(ScreenPos.Left, ScreenPos.Top, ScreenPos.Width(), ScreenPos.Height());
  if (OnEndDock) OnEndDock(this, nullptr, 0, 0);
  return true;
}

}  // namespace pantil
