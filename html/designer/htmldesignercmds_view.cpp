// What the Design view asks of the command form: the parts it binds and
// merges, its own copies of the form's toolbars, the host's align and size
// commands by name, and the entries of its local menu.
#include "html/designer/htmldesignercmds.h"

namespace markdesk {

THTMLCommandParts THTMLDesignerCommands::Parts() {
  return {*CommandUpdater,
          *HTMLEditHost,
          *HTMLDragDropDesigner,
          *HTMLRegionDesigner,
          *WebBrowserBringToFront1,
          *WebBrowserSendToBack1,
          *MainMenu1,
          *HTMLViewMenuItems,
          *WebBrowserSelectAllControls1,
          *HTMLInsertUserControlAction};
}

std::vector<pantil::TToolBar*> THTMLDesignerCommands::CopyToolbars(rtl::TComponent* Owner) {
  std::vector<pantil::TToolBar*> copies;
  for (const pantil::TToolBar* toolbar : {HTMLDesignToolBar, HTMLFormatToolBar, HTMLTableToolBar})
    copies.push_back(CopyToolbar(Owner, *toolbar));
  return copies;
}

pantil::TCustomAction* THTMLDesignerCommands::FindAction(const String& Name) {
  return dynamic_cast<pantil::TCustomAction*>(FindComponent(Name));
}

THTMLLocalMenuActions THTMLDesignerCommands::LocalMenuActions() {
  THTMLLocalMenuActions actions;
  for (pantil::TCustomAction* action : std::initializer_list<pantil::TCustomAction*>{
           HTMLTableCellAction, HTMLTablePropertiesAction, HTMLInputAction, HTMLImageAction}) {
    action->Update();
    if (action->Enabled()) actions.Properties = action;
  }
  actions.ShowMarkupEditor = ShowMarkupEditor;
  for (pantil::TCustomAction* action :
       std::initializer_list<pantil::TCustomAction*>{ViewInBrowser, BrowseWith, AddToRepository})
    action->Update();
  if (ViewInBrowser->Visible()) actions.ViewInBrowser = ViewInBrowser;
  if (BrowseWith->Visible()) actions.BrowseWith = BrowseWith;
  if (AddToRepository->Enabled()) actions.AddToRepository = AddToRepository;
  return actions;
}

}  // namespace markdesk
