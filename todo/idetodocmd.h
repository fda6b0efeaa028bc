// The package's commands and its registration with the host: the View menu's
// to-do list command beside the host's desktops menu, and the code editor's
// command that adds a to-do comment at the cursor. The commands come with
// the host's main window; the list service with them.
#pragma once

#include "platform/pantil/actnlist.h"
#include "platform/pantil/datamodule.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "todo/idetodoform.h"

namespace tasknotes {

class TToDoCommands : public pantil::TDataModule {
 public:
  explicit TToDoCommands(rtl::TComponent* AOwner);
  ~TToDoCommands() override;

  pantil::TActionList* ActionList1;
  pantil::TAction* EditAddToDoItemCommand;
  pantil::TAction* ViewToDoListCommand;
  pantil::TImageList* ImageList1;
  pantil::TPopupMenu* PopupMenu1;
  pantil::TMenuItem* ViewToDoListItem;
  pantil::TCustomForm* ToDoListWindow = nullptr;

  static void ProductStartup(rtl::TObject* Sender);

 private:
  void ViewToDoListCommandExecute(rtl::TObject* Sender);
  void EditAddToDoItemCommandUpdate(rtl::TObject* Sender);
  void EditAddToDoItemCommandExecute(rtl::TObject* Sender);
};

// The package's commands; null before the host's main window exists.
TToDoCommands* ToDoCommands();

// Hooks ProductStartup on the host's main-window event.
void IDERegister();
void FinalizeIDEToDoCmd();

}  // namespace tasknotes
