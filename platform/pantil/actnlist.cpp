/*
 * Keeps clients, actions and action lists in step. A changed property travels from the action to
 * its registered links, while execution travels from a link to the action, then to the list's
 * event and last to the action's own. Links and actions point at each other, as do actions and
 * lists; SetAction and SetActionList change both ends together, so either side may be destroyed
 * first.
 */
#include "platform/pantil/actnlist.h"

#include <algorithm>

namespace pantil {

// --- TBasicActionLink ---

TBasicActionLink::~TBasicActionLink() {
  // Takes the link out of the action's clients_, which would otherwise keep a dangling pointer.
  SetAction(nullptr);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (action_ == Value) return;
  if (action_ != nullptr) std::erase(action_->clients_, this);
  action_ = Value;
  if (action_ != nullptr) action_->clients_.push_back(this);
}

bool TBasicActionLink::Execute() {
  return action_ != nullptr && action_->Execute();
}

bool TBasicActionLink::Update() {
  return action_ != nullptr && action_->Update();
}

void TBasicActionLink::Change() {
  if (OnChange) OnChange(this);
}

// --- TBasicAction ---

TBasicAction::TBasicAction(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

// SetAction(nullptr) erases the link from clients_, and that is what ends the loop.
TBasicAction::~TBasicAction() {
  while (!clients_.empty()) clients_.back()->SetAction(nullptr);
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  // A copy: a client may unlink itself while it hears of the change.
  const auto clients = clients_;
  for (auto* link : clients) link->Change();
}

// --- TContainedAction ---

TContainedAction::TContainedAction(rtl::TComponent* AOwner) : TBasicAction(AOwner) {}

TContainedAction::~TContainedAction() {
  SetActionList(nullptr);
}

// RemoveAction and AddAction set actionList_ themselves. On a move the old list's OnChange fires
// while the action belongs to no list.
void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (actionList_ == Value) return;
  if (actionList_ != nullptr) actionList_->RemoveAction(this);
  if (Value != nullptr) Value->AddAction(this);
}

rtl::Integer TContainedAction::Index() const {
  if (actionList_ == nullptr) return -1;
  const auto& actions = actionList_->actions_;
  // The search succeeds because AddAction and RemoveAction change actions_ and actionList_
  // together.
  return static_cast<rtl::Integer>(std::find(actions.begin(), actions.end(), this) - actions.begin());
}

void TContainedAction::SetCategory(const rtl::String& Value) {
  if (category_ == Value) return;
  category_ = Value;
  Change();
}

bool TContainedAction::Execute() {
  return (actionList_ != nullptr && actionList_->ExecuteAction(this)) || TBasicAction::Execute();
}

bool TContainedAction::Update() {
  return (actionList_ != nullptr && actionList_->UpdateAction(this)) || TBasicAction::Update();
}

// --- TShortCutList ---

rtl::Integer TShortCutList::IndexOfShortCut(TShortCut ShortCut) const {
  // The texts are parsed anew on each search, so edited lines need no cache refreshed.
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (ShortCuts(i) == ShortCut) return i;
  return -1;
}

// --- TCustomAction ---

TCustomAction::TCustomAction(rtl::TComponent* AOwner) : TContainedAction(AOwner) {}

TCustomAction::~TCustomAction() = default;

// The links are told before Field is stored, because a link compares its client's value with the
// action's old one. When a caption goes from "Open" to "Save", a client showing "Open" still
// equals the action and follows; with Field stored first it would seem to have its own value.
// Change comes last, so its listeners read the new value.
template <class T, class F>
void TCustomAction::Propagate(T& Field, const T& Value, F Tell) {
  if (Field == Value) return;
  const auto clients = Clients();
  for (auto* client : clients)
    if (auto* link = dynamic_cast<TActionLink*>(client)) Tell(*link);
  Field = Value;
  Change();
}

void TCustomAction::SetCaption(const rtl::String& Value) {
  Propagate(caption_, Value, [&](TActionLink& link) { link.SetCaption(Value); });
}

void TCustomAction::SetChecked(bool Value) {
  // Propagate makes the same test, but returning from it would not skip the group loop below.
  if (checked_ == Value) return;
  Propagate(checked_, Value, [&](TActionLink& link) { link.SetChecked(Value); });
  if (!Value || groupIndex_ <= 0 || ActionList() == nullptr) return;
  for (rtl::Integer i = 0; i < ActionList()->ActionCount(); ++i) {
    auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
    // The recursion ends at once, since SetChecked(false) returns before this loop. The previously
    // checked action is unchecked only now, so both are checked while this one's change is being
    // told.
    if (other != nullptr && other != this && other->groupIndex_ == groupIndex_) other->SetChecked(false);
  }
}

void TCustomAction::SetEnabled(bool Value) {
  Propagate(enabled_, Value, [&](TActionLink& link) { link.SetEnabled(Value); });
}

void TCustomAction::SetVisible(bool Value) {
  Propagate(visible_, Value, [&](TActionLink& link) { link.SetVisible(Value); });
}

void TCustomAction::SetHint(const rtl::String& Value) {
  Propagate(hint_, Value, [&](TActionLink& link) { link.SetHint(Value); });
}

void TCustomAction::SetShortCut(TShortCut Value) {
  Propagate(shortcut_, Value, [&](TActionLink& link) { link.SetShortCut(Value); });
}

void TCustomAction::SetImageIndex(rtl::Integer Value) {
  Propagate(imageIndex_, Value, [&](TActionLink& link) { link.SetImageIndex(Value); });
}

void TCustomAction::SetHelpContext(rtl::Integer Value) {
  Propagate(helpContext_, Value, [&](TActionLink& link) { link.SetHelpContext(Value); });
}

void TCustomAction::SetGroupIndex(rtl::Integer Value) {
  Propagate(groupIndex_, Value, [&](TActionLink& link) { link.SetGroupIndex(Value); });
}

void TCustomAction::SetAutoCheck(bool Value) {
  Propagate(autoCheck_, Value, [&](TActionLink& link) { link.SetAutoCheck(Value); });
}

bool TCustomAction::Execute() {
  // Runs first so that an OnUpdate handler can still enable or disable the action before the test.
  Update();
  if (!enabled_) return false;
  // Without a group the state toggles. In group 1 an unchecked action becomes checked and a
  // checked one stays so. The state changes before the event, so handlers see the new one.
  if (autoCheck_ && (!checked_ || groupIndex_ == 0)) SetChecked(!checked_);
  return TContainedAction::Execute();
}

// --- TCustomActionList ---

TCustomActionList::TCustomActionList(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TCustomActionList::~TCustomActionList() {
  // Comes first because Changed is silent once csDestroying is set. Each delete below then shrinks
  // actions_ through the action's destructor, which ends the loop.
  Destroying();
  while (!actions_.empty()) delete actions_.back();
  SetImages(nullptr);
}

TContainedAction* TCustomActionList::Actions(rtl::Integer Index) const {
  // Tested while still signed: -1 cast to size_t would be a huge index.
  if (Index < 0 || Index >= ActionCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return actions_[static_cast<std::size_t>(Index)];
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
  SetLinkedComponent(images_, Value);
}

void TCustomActionList::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  // Forgets an image list that is going away, so that images_ does not dangle.
  if (Operation == rtl::opRemove && AComponent == images_) images_ = nullptr;
}

void TCustomActionList::AddAction(TContainedAction* Action) {
  // Both ends are joined before Changed, so an OnChange handler already gets a valid Index.
  actions_.push_back(Action);
  Action->actionList_ = this;
  Changed();
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  std::erase(actions_, Action);
  Action->actionList_ = nullptr;
  Changed();
}

void TCustomActionList::Changed() {
  if (OnChange && !ComponentState().Contains(rtl::csDestroying)) OnChange(this);
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  if (OnExecute) OnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (OnUpdate) OnUpdate(Action, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(rtl::Word Key, TShiftState Shift) {
  const TShortCut shortcut = ShortCut(Key, Shift);
  // Otherwise a key without a shortcut could match an action that has none.
  if (shortcut == scNone) return false;
  // A copy: an executed action may change the list.
  const auto actions = actions_;
  // The first match ends the search even when its Execute answers false, so a disabled action
  // hides later ones with the same shortcut.
  for (auto* contained : actions) {
    auto* action = dynamic_cast<TCustomAction*>(contained);
    if (action != nullptr &&
        (action->ShortCut() == shortcut || action->SecondaryShortCuts().IndexOfShortCut(shortcut) != -1))
      return action->Execute();
  }
  return false;
}

}  // namespace pantil
