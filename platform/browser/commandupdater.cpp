/*
 * Links one browser to the actions that work on it. Changes reported by the browser and commands
 * finished by an action both lead to UpdateCommands, which reads the registered states again and
 * then lets each bound action update itself. The listener and the free notifications keep the
 * pointers to browser and actions from outliving their objects.
 */
#include "platform/browser/commandupdater.h"

#include <algorithm>

#include "platform/browser/browseractions.h"

namespace browser {

TWebBrowserCommandUpdater::TWebBrowserCommandUpdater(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TWebBrowserCommandUpdater::~TWebBrowserCommandUpdater() {
  // The listener captures this, so it must be gone before the updater is.
  if (browser_ != nullptr) browser_->RemoveCommandStateListener(this);
  // Actions outliving the updater lose it through their free notification.
  Destroying();
}

void TWebBrowserCommandUpdater::SetBrowser(TWebBrowserEx* Value) {
  if (browser_ == Value) return;
  if (browser_ != nullptr) browser_->RemoveCommandStateListener(this);
  SetLinkedComponent(browser_, Value);
  // What the user does in the page (a move of the caret, an edit, a
  // switch) changes what the actions apply to.
  if (browser_ != nullptr) browser_->AddCommandStateListener(this, [this] { UpdateCommands(); });
  UpdateCommands();
  if (OnBrowserChanged) OnBrowserChanged(this);
}

void TWebBrowserCommandUpdater::RegisterCommand(rtl::Cardinal CmdID) {
  // An entry already there keeps its state; a new one is filled at once rather than at the next
  // refresh.
  states_.try_emplace(CmdID, browser_ != nullptr ? browser_->CommandState(CmdID) : 0);
}

rtl::Cardinal TWebBrowserCommandUpdater::CommandState(rtl::Cardinal CmdID) const {
  const auto it = states_.find(CmdID);
  return it != states_.end() ? it->second : 0;
}

void TWebBrowserCommandUpdater::UpdateCommands() {
  for (auto& [cmd, state] : states_) state = browser_ != nullptr ? browser_->CommandState(cmd) : 0;
  // An update handler may bind or free actions: walk a copy.
  const std::vector<TWebBrowserAction*> actions = actions_;
  // The lookup skips actions dropped by an earlier handler, whose pointers in the copy may be
  // dangling. Actions added meanwhile wait for the next refresh.
  for (TWebBrowserAction* action : actions) {
    if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) action->Update();
  }
}

void TWebBrowserCommandUpdater::CommandExecuted(rtl::Cardinal CmdID) {
  UpdateCommands();
  if (OnAfterExecuteCommand) OnAfterExecuteCommand(this, CmdID);
  if (AfterCommand) AfterCommand(this, CmdID);
}

void TWebBrowserCommandUpdater::AddAction(TWebBrowserAction& Action) {
  actions_.push_back(&Action);
}

void TWebBrowserCommandUpdater::RemoveAction(TWebBrowserAction& Action) {
  std::erase(actions_, &Action);
}

void TWebBrowserCommandUpdater::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  if (AComponent == browser_) {
    // Cleared before the refresh, so that the states fall to 0 and the actions find no browser
    // instead of one being destroyed.
    browser_ = nullptr;
    UpdateCommands();
    if (OnBrowserChanged && !ComponentState().Contains(rtl::csDestroying)) OnBrowserChanged(this);
  }
  std::erase_if(actions_,
                [AComponent](TWebBrowserAction* a) { return static_cast<rtl::TComponent*>(a) == AComponent; });
}

}  // namespace browser
