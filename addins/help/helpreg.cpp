/*
 * Adds contents, search and index items to the host's menu and ties them, the help viewer and the
 * shim to the life of the main window. IDERegister only subscribes to the two main form events;
 * the created event builds everything and the destroyed event takes it down. GHelpMenus doubles as
 * the mark of the running state, and Finalize reads it to decide whether a teardown is still due.
 */
#include "addins/help/helpreg.h"

#include "addins/help/helpideshim.h"
#include "addins/help/htmlhelp2viewer.h"
#include "platform/hostkit/addins/helpsystem.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/services.h"

namespace helpreg {

namespace {

std::unique_ptr<THelpMenus> GHelpMenus;

void MainFormCreated(rtl::TObject*) {
  GHelpMenus = std::make_unique<THelpMenus>();
  htmlhelp2viewer::RegisterHelpViewer();
  helpideshim::RegisterHelpShim();
}

// Resetting GHelpMenus also records the stop, so a Finalize after the window has gone does not run
// this a second time.
void MainFormDestroyed(rtl::TObject*) {
  htmlhelp2viewer::UnregisterHelpViewer();
  helpideshim::UnregisterHelpShim();
  GHelpMenus = nullptr;
}

// The handlers as the host's events know them; kept so they can be removed.
const rtl::TEvent<void(rtl::TObject*)>& CreatedHandler() {
  static const rtl::TEvent<void(rtl::TObject*)> handler(&MainFormCreated);
  return handler;
}

const rtl::TEvent<void(rtl::TObject*)>& DestroyedHandler() {
  static const rtl::TEvent<void(rtl::TObject*)> handler(&MainFormDestroyed);
  return handler;
}

}  // namespace

// Without the host's services no item or action is made, and the item getters return null.
THelpMenus::THelpMenus() {
  rtl::ComPtr<hostkit::IWJEServices> services;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &services)) return;
  // Wanted only for its category; the new actions are added even when no action of that name is
  // found.
  pantil::TContainedAction* helpContents = nullptr;
  if (pantil::TCustomActionList* actions = services->GetActionList())
    for (Integer i = 0; i < actions->ActionCount() && !helpContents; ++i)
      if (actions->Actions(i)->Name() == u"HelpContentsCommand") helpContents = actions->Actions(i);

  // Item and Action refer to the members, so filling a table row in the loop below fills the menu
  // object itself.
  struct TCommand {
    std::unique_ptr<pantil::TMenuItem>& Item;
    std::unique_ptr<pantil::TAction>& Action;
    const char16_t* Name;
    const String& Caption;
    Integer ImageIndex;
    void (THelpMenus::*Execute)(rtl::TObject*);
  };
  const TCommand commands[] = {
      {FToCMenuItem, FToCMenuCommand, u"ToCMenuItem", sToCMenuCaption, 16, &THelpMenus::DoShowToC},
      {FSearchMenuItem, FSearchMenuCommand, u"SearchMenuItem", sSearchMenuCaption, 75, &THelpMenus::DoShowSearch},
      {FIndexMenuItem, FIndexMenuCommand, u"IndexMenuItem", sIndexMenuCaption, 75, &THelpMenus::DoShowIndex},
  };
  for (const TCommand& command : commands) {
    command.Item = std::make_unique<pantil::TMenuItem>(nullptr);
    command.Action = std::make_unique<pantil::TAction>(nullptr);
    command.Item->SetAction(command.Action.get());
    command.Item->SetName(command.Name);
    // The item shows what its action holds, its image too.
    command.Action->SetImageIndex(command.ImageIndex);
    if (helpContents) command.Action->SetCategory(helpContents->Category());
    command.Action->SetCaption(command.Caption);
    // The handler holds a plain pointer to this object, which therefore has to live as long as its
    // actions; it owns them.
    command.Action->OnExecute = {this, command.Execute};
    services->InsertMenuItem(u"HelpContentsItem", command.Action.get(), command.Item.get(), false, true);
  }
  services->UpdateMenuActions(services->GetMainMenu());
}

// Without a help system the click does nothing; the two handlers below behave the same way.
void THelpMenus::DoShowToC(rtl::TObject*) {
  if (hostkit::IHelpSystem3* help = hostkit::GetHelpSystem()) help->ShowTableOfContents();
}

void THelpMenus::DoShowSearch(rtl::TObject*) {
  if (hostkit::IHelpSystem3* help = hostkit::GetHelpSystem()) help->ShowSearch(String());
}

void THelpMenus::DoShowIndex(rtl::TObject*) {
  if (hostkit::IHelpSystem3* help = hostkit::GetHelpSystem()) help->ShowIndex(String(), String());
}

void IDERegister() {
  hostkit::MainFormCreated.Add(CreatedHandler());
  hostkit::MainFormDestroyed.Add(DestroyedHandler());
}

THelpMenus* HelpMenus() {
  return GHelpMenus.get();
}

void Finalize() {
  hostkit::MainFormCreated.Remove(CreatedHandler());
  hostkit::MainFormDestroyed.Remove(DestroyedHandler());
  // Unloaded while the main window still exists: stop as if it went.
  if (GHelpMenus) MainFormDestroyed(nullptr);
}

}  // namespace helpreg
