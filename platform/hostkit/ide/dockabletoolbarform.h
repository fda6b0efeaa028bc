// The host's tool window with a tool bar along its top, and the drag object
// that docks the host's tool windows. Such a window is dragged to dock (other
// tool windows may dock onto it), and carries out the host's edit commands
// itself while it is the window the user works in.
#pragma once

#include "platform/hostkit/ide/desktop.h"
#include "platform/hostkit/ide/editstate.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/controls_dockdrag.h"

namespace hostkit {

class TDockableToolbarForm : public TDockableForm {
 public:
  explicit TDockableToolbarForm(rtl::TComponent* AOwner);

  pantil::TToolBar* ToolBar1;

  // True when the window carried Action out.
  virtual bool EditAction(TEditAction) { return false; }
  // The edit commands the window would carry out now.
  virtual TEditState GetEditState() { return {}; }
};

class TIDEDragDockObject : public pantil::TDragDockObject {
 public:
  using pantil::TDragDockObject::TDragDockObject;
};

}  // namespace hostkit
