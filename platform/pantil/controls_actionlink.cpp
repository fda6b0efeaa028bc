/*
 * Copies an action's caption, enabled state, visibility and hint into the control that uses it.
 * TControl::SetAction makes the link on first use, points it at the action and then copies all
 * four values. Later changes arrive one by one through the setters, which pass a value on while
 * control and action still agree.
 */
#include "platform/pantil/controls_actionlink.h"

namespace pantil {

void TControlActionLink::AssignClient(const TCustomAction& Action) {
  client_.SetCaption(Action.Caption());
  client_.SetEnabled(Action.Enabled());
  client_.SetVisible(Action.Visible());
  client_.SetHint(Action.Hint());
}

void TControlActionLink::SetCaption(const rtl::String& Value) {
  // Must run while the action still holds its old caption: with both at "Open", a new "Save"
  // reaches the control, but a control renamed "Load" keeps its text.
  if (Linked() && client_.Caption() == Linked()->Caption()) client_.SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
  if (Linked() && client_.Enabled() == Linked()->Enabled()) client_.SetEnabled(Value);
}

void TControlActionLink::SetVisible(bool Value) {
  if (Linked() && client_.Visible() == Linked()->Visible()) client_.SetVisible(Value);
}

void TControlActionLink::SetHint(const rtl::String& Value) {
  if (Linked() && client_.Hint() == Linked()->Hint()) client_.SetHint(Value);
}

// --- TControl ---

TBasicAction* TControl::Action() const {
  return actionLink_ ? actionLink_->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value) {
  if (Value == nullptr) {
    actionLink_.reset();
    return;
  }
  if (!actionLink_) actionLink_ = CreateActionLink();
  actionLink_->SetAction(Value);
  // An action that is no TCustomAction has none of these values, so the control keeps its own.
  if (const auto* action = dynamic_cast<const TCustomAction*>(Value)) actionLink_->AssignClient(*action);
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink() {
  return std::make_unique<TControlActionLink>(*this);
}

}  // namespace pantil
