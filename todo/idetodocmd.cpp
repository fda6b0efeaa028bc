/*
 * Creates the package's two commands when the host's main window appears and carries them out.
 * IDERegister hooks ProductStartup on that event; ProductStartup builds the TToDoCommands object,
 * puts the view command in the menu, hands the add command to the code editor and creates the list
 * service. The add command sends the text from the dialog through the active module's updater into
 * the edit control. The destructor undoes the field registration and frees the list.
 */
#include "todo/idetodocmd.h"

#include "platform/hostkit/addins/moduleintf.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/pantil/forms.h"
#include "todo/idetodoadddlg.h"
#include "todo/idetodolist.h"

namespace tasknotes {

namespace {

// The destructor clears this too, so an object destroyed by some other path is not deleted again
// by FinalizeIDEToDoCmd.
TToDoCommands* GToDoCommands = nullptr;

// Null when there is no module service, no current module, no interface for its file or no updater
// on that interface. Both handlers of the add command rely on this one answer.
ComPtr<hostkit::IToDoUpdater> ActiveModuleUpdater() {
  const ComPtr<rtl::IInterface> services = hostkit::QuorvanIDEServices;
  const auto modules = services.Query<hostkit::IWQEModuleServices>();
  const auto module = modules ? modules->CurrentModule() : nullptr;
  const auto intf = module ? hostkit::GetModuleIntf(module->GetFileName()) : nullptr;
  return intf ? intf.Query<hostkit::IToDoUpdater>() : nullptr;
}

// Kept as one object so that FinalizeIDEToDoCmd removes the same handler that IDERegister added.
const rtl::TEvent<void(rtl::TObject*)> StartupHandler(&TToDoCommands::ProductStartup);

}  // namespace

TToDoCommands::TToDoCommands(rtl::TComponent* AOwner) : pantil::TDataModule(AOwner) {
  ActionList1 = new pantil::TActionList(this);
  ImageList1 = new pantil::TImageList(this);
  EditAddToDoItemCommand = new pantil::TAction(this);
  EditAddToDoItemCommand->SetName(u"EditAddToDoItemCommand");
  EditAddToDoItemCommand->SetCategory(u"Edit");
  EditAddToDoItemCommand->SetCaption(u"添加待办事项(&E)...");
  EditAddToDoItemCommand->SetActionList(ActionList1);
  EditAddToDoItemCommand->OnUpdate = rtl::TNotifyEvent(this, &TToDoCommands::EditAddToDoItemCommandUpdate);
  EditAddToDoItemCommand->OnExecute = rtl::TNotifyEvent(this, &TToDoCommands::EditAddToDoItemCommandExecute);
  ViewToDoListCommand = new pantil::TAction(this);
  ViewToDoListCommand->SetName(u"ViewToDoListCommand");
  ViewToDoListCommand->SetCategory(u"View");
  ViewToDoListCommand->SetCaption(u"待办事项列表(&L)");
  ViewToDoListCommand->SetHint(u"查看待办事项列表");
  ViewToDoListCommand->SetHelpContext(6000);
  ViewToDoListCommand->SetActionList(ActionList1);
  ViewToDoListCommand->OnExecute = rtl::TNotifyEvent(this, &TToDoCommands::ViewToDoListCommandExecute);
  PopupMenu1 = new pantil::TPopupMenu(this);
  ViewToDoListItem = new pantil::TMenuItem(this);
  ViewToDoListItem->SetName(u"ViewToDoListItem");
  ViewToDoListItem->SetAction(ViewToDoListCommand);
  PopupMenu1->Items()->Add(ViewToDoListItem);
  // The host now holds the address of a member, so the destructor has to withdraw it before the
  // object is gone.
  hostkit::RegisterFieldAddress(u"ToDoListWindow", &ToDoListWindow);
}

TToDoCommands::~TToDoCommands() {
  hostkit::UnregisterFieldAddress(u"ToDoListWindow");
  FreeToDoList();
  if (GToDoCommands == this) GToDoCommands = nullptr;
}

void TToDoCommands::ProductStartup(rtl::TObject*) {
  GToDoCommands = new TToDoCommands(pantil::Application);
  try {
    const ComPtr<rtl::IInterface> services = hostkit::QuorvanIDEServices;
    const auto native = services.As<hostkit::IWJEServices>();
    native->AddImages(GToDoCommands->ImageList1);
    native->InsertMenuItem(u"ViewDesktopsMenu", GToDoCommands->ViewToDoListCommand, GToDoCommands->ViewToDoListItem,
                           false, false);
    native->UpdateMenuActions(native->GetMainMenu());
    // Moves the add command from ActionList1 to the editor's list, whose Tag
    // EditAddToDoItemCommandExecute reads as the edit control.
    if (auto* host = dynamic_cast<hostkit::TNativeServices*>(native.get()))
      GToDoCommands->EditAddToDoItemCommand->SetActionList(&host->EditorActionLists());
    CreateToDoList();
  } catch (...) {
    // Undoes a half-finished start; the destructor also frees the list service if it was made.
    delete std::exchange(GToDoCommands, nullptr);
    throw;
  }
}

void TToDoCommands::ViewToDoListCommandExecute(rtl::TObject*) {
  // The window is made on first use; later calls just bring the existing one to the front.
  if (!ToDoListWindow) ToDoListWindow = pantil::CreateForm<TToDoListWindow>(this);
  hostkit::FocusWindow(ToDoListWindow);
}

void TToDoCommands::EditAddToDoItemCommandUpdate(rtl::TObject*) {
  EditAddToDoItemCommand->SetEnabled(static_cast<bool>(ActiveModuleUpdater()));
}

void TToDoCommands::EditAddToDoItemCommandExecute(rtl::TObject*) {
  const auto updater = ActiveModuleUpdater();
  // Asked before the dialog opens, so nobody types an item that the active module cannot take.
  if (!updater) return;
  String text = AddToDoItemForm().Add();
  if (text.empty()) return;
  // Add returns just the comment's body, so this has to come before the insertion.
  updater->MakeComment(text);
  auto* list = EditAddToDoItemCommand->ActionList();
  // The Tag is cast without a check, so it must hold a TEditControl pointer or 0; with 0 nothing
  // is inserted.
  if (auto* control = list ? reinterpret_cast<hostkit::TEditControl*>(list->Tag()) : nullptr) {
    control->InsertText(text);
    control->HideBlock();
    control->Refresh();
  }
}

TToDoCommands* ToDoCommands() {
  return GToDoCommands;
}

void IDERegister() {
  hostkit::MainFormCreated.Add(StartupHandler);
}

void FinalizeIDEToDoCmd() {
  // The handler goes first, so that a late event cannot create the commands again after the
  // delete.
  hostkit::MainFormCreated.Remove(StartupHandler);
  delete std::exchange(GToDoCommands, nullptr);
}

}  // namespace tasknotes
