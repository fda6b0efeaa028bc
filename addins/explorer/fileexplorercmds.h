// The View menu's command that shows the file explorer, made once the
// host's main window exists.
#pragma once

#include "platform/pantil/actnlist.h"
#include "platform/pantil/datamodule.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"

namespace fileexplorercmds {

using rtl::String;

class TFileExplorerCommands : public pantil::TDataModule {
 public:
  explicit TFileExplorerCommands(rtl::TComponent* AOwner);
  ~TFileExplorerCommands() override;

  static void ProductStartup(rtl::TObject* Sender);

  void DataModuleCreate(rtl::TObject* Sender);
  void DataModuleDestroy(rtl::TObject* Sender);
  void ViewFileExplorerExecute(rtl::TObject* Sender);

  pantil::TActionList* ActionList1;
  pantil::TAction* ViewFileExplorer;
  pantil::TPopupMenu* PopupMenu1;
  pantil::TMenuItem* ViewFileExplorerItem;
  // The explorer window once it exists; a desktop that shows it fills it.
  pantil::TCustomForm* FileExplorerForm = nullptr;
};

extern TFileExplorerCommands* FileExplorerCommands;

// Called by the host when it loads the package.
void IDERegister();
void Finalize();

}  // namespace fileexplorercmds
