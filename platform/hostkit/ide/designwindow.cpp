/*
 * Keeps a list of the living design windows and passes designer notifications on to them. A window
 * enters the list in its constructor and leaves it in its destructor, so the Notify functions need
 * no separate registration. The toolbar window builds its controls, menus and action list on top
 * of that, each owned by the window.
 */
#include "platform/hostkit/ide/designwindow.h"

#include <algorithm>

namespace hostkit {

using namespace pantil;

namespace {

std::vector<TDesignWindow*>& DesignWindows() {
  static std::vector<TDesignWindow*> windows;
  return windows;
}

// Calls Proc for each window alive when called, skipping those destroyed
// on the way.
template <class Proc>
void ForEachDesignWindow(Proc proc) {
  // A handler may create or destroy windows and so change the list, which would invalidate an
  // iterator over it; the loop walks a copy instead.
  const std::vector<TDesignWindow*> snapshot = DesignWindows();
  for (TDesignWindow* window : snapshot) {
    const auto& alive = DesignWindows();
    // The copied pointer may be stale, so it is only compared until the live list confirms it.
    if (std::find(alive.begin(), alive.end(), window) != alive.end()) proc(*window);
  }
}

}  // namespace

TDesignWindow::TDesignWindow(TComponent* AOwner) : TForm(AOwner) {
  DesignWindows().push_back(this);
}

TDesignWindow::~TDesignWindow() {
  std::erase(DesignWindows(), this);
}

TToolbarDesignWindow::TToolbarDesignWindow(TComponent* AOwner) : TDesignWindow(AOwner) {
  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName(u"ToolBar1");
  ToolBar1->SetParent(this);
  ToolBar1->SetAlign(alTop);
  Splitter1 = new TSplitter(this);
  Splitter1->SetName(u"Splitter1");
  Splitter1->SetParent(this);
  Splitter1->SetAlign(alTop);
  // Places the splitter at the tool bar's lower edge, since both align to the top.
  Splitter1->SetTop(ToolBar1->Height());
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName(u"PopupMenu1");
  PopupMenu2 = new TPopupMenu(this);
  PopupMenu2->SetName(u"PopupMenu2");
  ActionList1 = new TActionList(this);
  ActionList1->SetName(u"ActionList1");
  SetPopupMenu(PopupMenu1);
}

void TToolbarDesignWindow::SetLargeButtons(bool Value) {
  largeButtons_ = Value;
  ToolBar1->SetButtonHeight(Value ? 32 : 22);
}

void NotifyItemsModified(IDesigner* ADesigner) {
  ForEachDesignWindow([&](TDesignWindow& w) { w.ItemsModified(ADesigner); });
}

void NotifyItemDeleted(IDesigner* ADesigner, TPersistent* AItem) {
  ForEachDesignWindow([&](TDesignWindow& w) { w.ItemDeleted(ADesigner, AItem); });
}

void NotifyDesignerClosed(IDesigner* ADesigner, bool AGoingDormant) {
  ForEachDesignWindow([&](TDesignWindow& w) { w.DesignerClosed(ADesigner, AGoingDormant); });
}

}  // namespace hostkit
