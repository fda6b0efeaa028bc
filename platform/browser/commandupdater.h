// The command updater: binds the editing actions to one browser at a time,
// keeps the state bits of the commands registered with it, and brings every
// action up to date after each command, whenever the browser's command
// states change (an edit, a move of the caret, a new selection) and
// whenever asked.
#pragma once

#include <map>
#include <vector>

#include "platform/browser/webbrowser.h"

namespace browser {

class TWebBrowserAction;

class TWebBrowserCommandUpdater : public rtl::TComponent {
 public:
  explicit TWebBrowserCommandUpdater(rtl::TComponent* AOwner);
  ~TWebBrowserCommandUpdater() override;

  using TAfterCommandEvent = rtl::TEvent<void(rtl::TObject* Sender, rtl::Cardinal CmdID)>;

  // The bound browser (null: none). Binding another, or none, refreshes
  // every state and calls OnBrowserChanged.
  TWebBrowserEx* Browser() const { return browser_; }
  void SetBrowser(TWebBrowserEx* Value);

  // Commands whose state is tracked; registering one twice keeps one.
  void RegisterCommand(rtl::Cardinal CmdID);
  // The state bits of a registered command as of the last refresh; 0 for
  // other commands and while no browser is bound.
  rtl::Cardinal CommandState(rtl::Cardinal CmdID) const;

  // Reads the states anew and updates every action bound to the updater.
  void UpdateCommands();
  // Run by an action after its command: refreshes, then
  // OnAfterExecuteCommand (the designer frame bound), then AfterCommand (the
  // updater's owner).
  void CommandExecuted(rtl::Cardinal CmdID);

  TAfterCommandEvent OnAfterExecuteCommand;
  TAfterCommandEvent AfterCommand;
  rtl::TNotifyEvent OnBrowserChanged;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  friend class TWebBrowserAction;
  void AddAction(TWebBrowserAction& Action);
  void RemoveAction(TWebBrowserAction& Action);

  TWebBrowserEx* browser_ = nullptr;
  std::map<rtl::Cardinal, rtl::Cardinal> states_;
  std::vector<TWebBrowserAction*> actions_;
};

}  // namespace browser
