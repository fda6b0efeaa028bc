/*
 * Adds a View menu command that shows the explorer window and manages the lifetime of both.
 * IDERegister only hooks the main window event; when that fires, ProductStartup makes the one
 * command object and inserts its menu item. The window is made on first use or by a loaded
 * desktop, and either way its pointer is in FileExplorerForm. Finalize unhooks the event and frees
 * the object, which takes the window with it.
 */
#include "addins/explorer/fileexplorercmds.h"

#include "addins/explorer/explorerform.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/desktop.h"

namespace fileexplorercmds {

// Null before ProductStartup, after a failed one and after Finalize.
TFileExplorerCommands* FileExplorerCommands = nullptr;

namespace {

const String kFieldName = u"FileExplorerForm";

// One shared handler object, so that Finalize removes exactly what IDERegister added.
const rtl::TEvent<void(rtl::TObject*)>& StartupHandler() {
  static const rtl::TEvent<void(rtl::TObject*)> handler(&TFileExplorerCommands::ProductStartup);
  return handler;
}

}  // namespace

TFileExplorerCommands::TFileExplorerCommands(rtl::TComponent* AOwner) : pantil::TDataModule(AOwner) {
  ActionList1 = new pantil::TActionList(this);
  ActionList1->SetName(u"ActionList1");
  ViewFileExplorer = new pantil::TAction(this);
  ViewFileExplorer->SetName(u"ViewFileExplorer");
  ViewFileExplorer->SetCaption(explorerform::sFileExplorerCaption);
  ViewFileExplorer->SetCategory(u"View");
  ViewFileExplorer->SetHelpContext(13806);
  ViewFileExplorer->SetActionList(ActionList1);
  ViewFileExplorer->OnExecute = {this, &TFileExplorerCommands::ViewFileExplorerExecute};
  PopupMenu1 = new pantil::TPopupMenu(this);
  PopupMenu1->SetName(u"PopupMenu1");
  ViewFileExplorerItem = new pantil::TMenuItem(this);
  ViewFileExplorerItem->SetName(u"ViewFileExplorerItem");
  ViewFileExplorerItem->SetAction(ViewFileExplorer);
  PopupMenu1->Items()->Add(ViewFileExplorerItem);
  OnCreate = {this, &TFileExplorerCommands::DataModuleCreate};
}

TFileExplorerCommands::~TFileExplorerCommands() {
  // The registered address points into this object, so it is withdrawn before the object goes.
  DataModuleDestroy(this);
  delete FileExplorerForm;
}

void TFileExplorerCommands::DataModuleCreate(rtl::TObject*) {
  hostkit::RegisterFieldAddress(kFieldName, &FileExplorerForm);
}

void TFileExplorerCommands::DataModuleDestroy(rtl::TObject*) {
  hostkit::UnregisterFieldAddress(kFieldName);
}

void TFileExplorerCommands::ProductStartup(rtl::TObject*) {
  FileExplorerCommands = new TFileExplorerCommands(pantil::Application);
  try {
    // Inside the try block, so an exception from the creation event also frees the object.
    FileExplorerCommands->AfterConstruction();
    rtl::ComPtr<hostkit::IWJEServices> services;
    if (!rtl::Supports(hostkit::QuorvanIDEServices, &services)) throw rtl::EIntfCastError(u"Interface not supported");
    services->InsertMenuItem(u"ViewDesktopsMenu", FileExplorerCommands->ViewFileExplorer,
                             FileExplorerCommands->ViewFileExplorerItem, true, false);
    services->UpdateMenuActions(services->GetMainMenu());
  } catch (...) {
    // Clears the global before the destructor runs, so no one finds a half-destroyed object there.
    delete std::exchange(FileExplorerCommands, nullptr);
    throw;
  }
}

void TFileExplorerCommands::ViewFileExplorerExecute(rtl::TObject*) {
  // Makes the window only if neither an earlier call nor a desktop has done so.
  if (!FileExplorerForm) FileExplorerForm = pantil::CreateForm<explorerform::TFileExplorerForm>(pantil::Application);
  hostkit::FocusWindow(FileExplorerForm);
}

void IDERegister() {
  hostkit::MainFormCreated.Add(StartupHandler());
}

void Finalize() {
  hostkit::MainFormCreated.Remove(StartupHandler());
  // Also fine when startup never ran, as deleting null does nothing.
  delete std::exchange(FileExplorerCommands, nullptr);
}

}  // namespace fileexplorercmds
