// The host's design windows: non-modal windows that work for one designer
// and hear what happens to its design (items changed or deleted, the
// designer closing). The toolbar design window adds the tool bar with a
// splitter under it, two pop-up menus, an action list and the choice of
// large tool-bar buttons.
#pragma once

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"

namespace hostkit {

class TDesignWindow : public pantil::TForm {
 public:
  // The window hears notifications from its creation to its destruction.
  explicit TDesignWindow(TComponent* AOwner);
  ~TDesignWindow() override;

  IDesigner* Designer() const { return designer_.get(); }
  void SetDesigner(const ComPtr<IDesigner>& Value) { designer_ = Value; }

  virtual void ItemsModified(IDesigner*) {}
  virtual void ItemDeleted(IDesigner*, TPersistent*) {}
  virtual void DesignerClosed(IDesigner*, bool /*AGoingDormant*/) {}
  virtual void SelectionChanged(IDesigner*, const std::vector<TPersistent*>&) {}
  virtual String GetItemName(TPersistent*) { return {}; }
  // The window became the active one.
  virtual void Activated() {}

 private:
  ComPtr<IDesigner> designer_;
};

class TToolbarDesignWindow : public TDesignWindow {
 public:
  explicit TToolbarDesignWindow(TComponent* AOwner);

  pantil::TToolBar* ToolBar1;
  pantil::TSplitter* Splitter1;
  pantil::TPopupMenu* PopupMenu1;
  pantil::TPopupMenu* PopupMenu2;
  pantil::TActionList* ActionList1;

  bool LargeButtons() const { return largeButtons_; }
  // Large buttons are 32 pixels high, small ones 22.
  void SetLargeButtons(bool Value);

 private:
  bool largeButtons_ = false;
};

// Each tells every design window alive, in the order they were created.
// A window that goes away while hearing is skipped by the rest.
void NotifyItemsModified(IDesigner* ADesigner);
void NotifyItemDeleted(IDesigner* ADesigner, TPersistent* AItem);
void NotifyDesignerClosed(IDesigner* ADesigner, bool AGoingDormant);

}  // namespace hostkit
