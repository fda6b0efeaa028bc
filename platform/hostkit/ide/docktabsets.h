// The docked panels of an editor window and their tab sets: a panel along
// one edge takes dockable windows (the host's tool windows), a tab set
// beside it holds a tab per window docked there, and each pair has a
// splitter. What a window may dock where is the frame's to decide through
// the events.
#pragma once

#include <vector>

#include "platform/pantil/extctrls_panels.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

class TIDEDockTabSet;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

// A dock site of the class library's docking (DockSite, OnDockOver and
// OnUnDock are the window control's), so that a window dragged there docks
// as a dropped one does. The panel handles its own OnDockDrop: a window
// docked here, by a drag or by DockClient, gets its tab in the panel's tab
// set and loses the one it had beside another panel of the same parent.
class TEditorDockPanel : public pantil::TPanel {
 public:
  explicit TEditorDockPanel(rtl::TComponent* AOwner);

  TIDEDockTabSet* TabSet() const { return tabSet_; }
  void SetTabSet(TIDEDockTabSet* Value) { tabSet_ = Value; }
  pantil::TSplitter* Splitter() const { return splitter_; }
  void SetSplitter(pantil::TSplitter* Value) { splitter_ = Value; }

  // Where a drop would put Client (screen coordinates), and whether it may.
  rtl::TEvent<void(rtl::TObject* Sender, pantil::TControl* Client, pantil::TRect& InfluenceRect, bool& CanDock)>
      OnGetSiteInfo;

  // Client docks here when the panel is a dock site, OnDockOver accepts and
  // the site it leaves lets it go: it is parented to the panel, aligned to
  // its client area, and the tab set gains its tab. False when refused.
  bool DockClient(pantil::TControl* Client);
  // Client, docked here, leaves toward NewTarget (docked there; none:
  // floating where it is) unless OnUnDock refuses; the tab goes.
  bool UnDockClient(pantil::TControl* Client, pantil::TWinControl* NewTarget);
  // The screen rectangle a drop of Client would fill: the panel's own,
  // unless OnGetSiteInfo changes it; empty when it refuses.
  pantil::TRect SiteInfo(pantil::TControl* Client);

 private:
  void ClientDocked(rtl::TObject* Sender, pantil::TControl* Client, Integer X, Integer Y);

  TIDEDockTabSet* tabSet_ = nullptr;
  pantil::TSplitter* splitter_ = nullptr;
};

// The host of a docked window: the dock panel it sits in; none.
TEditorDockPanel* HostDockSite(const pantil::TControl* Client);

class TIDEDockTabSet : public pantil::TCustomControl {
 public:
  explicit TIDEDockTabSet(rtl::TComponent* AOwner);

  TTabPosition TabPosition() const { return tabPosition_; }
  void SetTabPosition(TTabPosition Value) { tabPosition_ = Value; }
  bool ShrinkToFit() const { return shrinkToFit_; }
  void SetShrinkToFit(bool Value) { shrinkToFit_ = Value; }
  Integer StartMargin() const { return startMargin_; }
  void SetStartMargin(Integer Value) { startMargin_ = Value; }
  // The panel the tabs' windows dock into.
  TEditorDockPanel* DestinationDockSite() const { return destination_; }
  void SetDestinationDockSite(TEditorDockPanel* Value) { destination_ = Value; }

  // The windows that have a tab, in order.
  Integer TabCount() const { return static_cast<Integer>(tabs_.size()); }
  pantil::TControl* Tab(Integer Index) const { return tabs_.at(static_cast<std::size_t>(Index)); }
  void AddTab(pantil::TControl* Client);
  void RemoveTab(pantil::TControl* Client);

  // The window of one of the tabs shows.
  void ShowDockClient(pantil::TControl* Client);

  rtl::TNotifyEvent OnTabAdded;
  rtl::TNotifyEvent OnTabRemoved;
  // A window dropped on the tab set (a dock site while it has a
  // destination): it docks into the destination panel, then the handler
  // hears of it.
  rtl::TEvent<void(rtl::TObject* Sender, pantil::TControl* Source, Integer X, Integer Y)> OnDockDrop;
  // Whether a window may be dropped here; unset, any may.
  rtl::TEvent<void(rtl::TObject* Sender, pantil::TControl* Client, pantil::TRect& InfluenceRect, bool& CanDock)>
      OnGetSiteInfo;

 private:
  void ClientDropped(pantil::TControl* Client, Integer X, Integer Y);

  TTabPosition tabPosition_ = tpTop;
  bool shrinkToFit_ = false;
  Integer startMargin_ = 0;
  TEditorDockPanel* destination_ = nullptr;
  std::vector<pantil::TControl*> tabs_;
};

}  // namespace hostkit
