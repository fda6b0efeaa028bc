/*
 * Docks windows into panels and maintains the tabs that stand for them. A window dropped on a tab
 * set is passed to its destination panel, whose drop event runs ClientDocked: that adds the tab
 * here and removes the one beside a sibling panel. UnDockClient drops the tab once the window has
 * really left. Panel and tab set point at each other through two separate setters, so both must be
 * set for drops and tabs to work together.
 */
#include "platform/hostkit/ide/docktabsets.h"

#include <algorithm>

#include "platform/pantil/controls_dockdrag.h"

namespace hostkit {

TEditorDockPanel::TEditorDockPanel(rtl::TComponent* AOwner) : pantil::TPanel(AOwner) {
  SetBevelOuter(pantil::bvNone);
  OnDockDrop = pantil::TDockDropEvent(this, &TEditorDockPanel::ClientDocked);
}

bool TEditorDockPanel::DockClient(pantil::TControl* Client) {
  bool accept = DockSite();
  // The handler is asked only when the panel is a dock site, and may turn accept to false. No
  // mouse drag stands behind this call, so it gets a temporary drag object and the position 0, 0.
  if (accept && OnDockOver) {
    pantil::TDragDockObject source(Client);
    OnDockOver(this, &source, 0, 0, pantil::dsDragMove, accept);
  }
  return accept && Client->ManualDock(this);
}

bool TEditorDockPanel::UnDockClient(pantil::TControl* Client, pantil::TWinControl* NewTarget) {
  if (Client->HostDockSite() != this) return false;
  const bool left = NewTarget ? Client->ManualDock(NewTarget)
                              : Client->ManualFloat(pantil::Bounds(Client->ClientOrigin().X, Client->ClientOrigin().Y,
                                                                   Client->Width(), Client->Height()));
  // A refused move keeps the tab. If NewTarget is a sibling panel, its ClientDocked has already
  // removed the tab, and this call finds nothing and fires no second event.
  if (left && tabSet_) tabSet_->RemoveTab(Client);
  return left;
}

void TEditorDockPanel::ClientDocked(rtl::TObject*, pantil::TControl* Client, Integer, Integer) {
  // A window has one tab: the one beside the panel it is docked in.
  if (Parent())
    for (Integer i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TEditorDockPanel*>(Parent()->Controls(i));
          other && other != this && other->tabSet_)
        other->tabSet_->RemoveTab(Client);
  if (tabSet_) tabSet_->AddTab(Client);
}

pantil::TRect TEditorDockPanel::SiteInfo(pantil::TControl* Client) {
  pantil::TRect rect = BoundsRect();
  bool canDock = DockSite();
  if (OnGetSiteInfo) OnGetSiteInfo(this, Client, rect, canDock);
  return canDock ? rect : pantil::TRect();
}

TEditorDockPanel* HostDockSite(const pantil::TControl* Client) {
  return Client ? dynamic_cast<TEditorDockPanel*>(Client->HostDockSite()) : nullptr;
}

TIDEDockTabSet::TIDEDockTabSet(rtl::TComponent* AOwner) : pantil::TCustomControl(AOwner) {
  SetDockSite(true);
  pantil::TWinControl::OnDockOver = [this](rtl::TObject*, pantil::TDragDockObject* Source, Integer, Integer,
                                           pantil::TDragState, bool& Accept) {
    pantil::TRect rect = BoundsRect();
    Accept = destination_ != nullptr;
    if (Accept && OnGetSiteInfo) OnGetSiteInfo(this, Source->Control(), rect, Accept);
  };
  // The qualified name matters: this class declares its own OnDockDrop, which hides the base
  // event. Assigned to that one instead, the lambda would be called again by ClientDropped.
  pantil::TWinControl::OnDockDrop = [this](rtl::TObject*, pantil::TControl* Client, Integer X, Integer Y) {
    ClientDropped(Client, X, Y);
  };
}

void TIDEDockTabSet::ClientDropped(pantil::TControl* Client, Integer X, Integer Y) {
  // The tab set holds tabs, not windows: the window goes into the panel.
  if (!destination_ || !destination_->DockClient(Client)) return;
  if (OnDockDrop) OnDockDrop(this, Client, X, Y);
}

void TIDEDockTabSet::ShowDockClient(pantil::TControl* Client) {
  if (std::find(tabs_.begin(), tabs_.end(), Client) != tabs_.end()) Client->SetVisible(true);
}

void TIDEDockTabSet::AddTab(pantil::TControl* Client) {
  if (std::find(tabs_.begin(), tabs_.end(), Client) != tabs_.end()) return;
  tabs_.push_back(Client);
  if (OnTabAdded) OnTabAdded(this);
}

void TIDEDockTabSet::RemoveTab(pantil::TControl* Client) {
  // std::erase answers how many entries went, so removing a window without a tab stays silent.
  if (std::erase(tabs_, Client) != 0 && OnTabRemoved) OnTabRemoved(this);
}

}  // namespace hostkit
