// The host main window's File, Edit and Search commands, on the editor window the
// user works in (the active form when it is an editor window): Save saves
// the module it shows; Close closes it, asking first whether to save each
// modified module it is the last window of; Undo, Redo, Cut, Copy, Paste,
// Delete and Select All go to a docked tool window that has the focus and
// carries them out itself, else to the sub-view shown, else to the code
// editor shown; Find, Replace, Search Again and Incremental Search go to the
// sub-view shown. While a designer's window (a collection or list editor) is
// the active form, the Edit commands are that window's. The commands are
// actions of the host's action list (so that views bind their own menus to
// them by name) and items of its main menu.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/ide/editstate.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/menus.h"

namespace hostkit {

inline const String sSaveChangesQuestion = u"Save changes to %s?";

// The editor window the user works in; none.
TEditWindow* ActiveEditWindow();

// What the Edit commands do in Window, and which of them it has enabled.
bool EditWindowAction(TEditWindow& Window, TEditAction Action);
TEditState EditWindowState(TEditWindow& Window);
// The same for the Search commands, which the sub-view shown carries out
// (the code editor has none).
bool EditWindowSearch(TEditWindow& Window, TSearchAction Action);
TSearchState EditWindowSearchState(TEditWindow& Window);
// Saves the module Window shows; false when it shows none or the save failed.
bool SaveWindowModule(TEditWindow& Window);
// Closes Window: the sub-view shown hears it closed, each modified module
// whose last window it is asks whether to save (Yes saves, No leaves it
// unsaved, Cancel keeps the window), then those modules close and the
// window is freed. False when the window stays (cancelled, or a save
// failed): it shows again what it showed.
bool CloseEditWindow(TEditWindow& Window);

// The commands in the running host while the object lives.
class TMainWindowCommands {
 public:
  TMainWindowCommands();
  ~TMainWindowCommands();
  TMainWindowCommands(const TMainWindowCommands&) = delete;
  TMainWindowCommands& operator=(const TMainWindowCommands&) = delete;

 private:
  std::vector<std::unique_ptr<pantil::TAction>> actions_;
  // The items this object put into the menu, and those it bound.
  std::vector<std::unique_ptr<pantil::TMenuItem>> items_;
  std::vector<pantil::TMenuItem*> bound_;
};

}  // namespace hostkit
