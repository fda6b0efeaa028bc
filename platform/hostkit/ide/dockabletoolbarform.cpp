/*
 * Builds a tool window that owns its top-aligned tool bar, can be dragged to dock, and is itself a
 * dock site.
 */
#include "platform/hostkit/ide/dockabletoolbarform.h"

namespace hostkit {

TDockableToolbarForm::TDockableToolbarForm(rtl::TComponent* AOwner)
    : TDockableForm(AOwner), ToolBar1(new pantil::TToolBar(this)) {
  ToolBar1->SetName(u"ToolBar1");
  ToolBar1->SetParent(this);
  ToolBar1->SetAlign(pantil::alTop);
  SetDragKind(pantil::dkDock);
  SetDockSite(true);
}

}  // namespace hostkit
