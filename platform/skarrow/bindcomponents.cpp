/*
 * Keeps a binding and its bindings list in step: the binding points to its list, the list holds
 * the binding in a slot list, and SetBindingsList changes both sides together. Both destructors go
 * through it, so neither side keeps a pointer to the destroyed other. A binding's index is its
 * position in the slot list, looked up when asked for and not stored.
 */
#include "platform/skarrow/bindcomponents.h"

namespace skarrow {

namespace {

void CheckBindCompIndex(Integer Index, std::size_t Count) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Count)
    throw EListError(u"List index out of bounds (%d)", {Index});
}

}  // namespace

bool InheritsFrom(TComponentClass AClass, TComponentClass Ancestor) {
  // The walk starts at AClass itself, so a class inherits from itself; a null AClass gives false,
  // whatever Ancestor is.
  for (TComponentClass info = AClass; info; info = info->Parent)
    if (info == Ancestor) return true;
  return false;
}

TContainedBindComponent::~TContainedBindComponent() {
  SetBindingsList(nullptr);
}

void TContainedBindComponent::SetBindingsList(TCustomBindingsList* Value) {
  if (bindingsList_ == Value) return;
  if (bindingsList_) bindingsList_->bindComps_.Remove(this);
  bindingsList_ = Value;
  if (Value) Value->bindComps_.Add(this);
}

TComponent* TContainedBindComponent::GetParentComponent() const {
  return bindingsList_;
}

void TContainedBindComponent::SetParentComponent(TComponent* Value) {
  // A null Value passes the test and takes the binding out of its list; only a non-null component
  // of another class is dropped.
  if (auto* list = dynamic_cast<TCustomBindingsList*>(Value); list || !Value) SetBindingsList(list);
}

void TContainedBindComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == controlComponent_) controlComponent_ = nullptr;
}

Integer TContainedBindComponent::Index() const {
  return bindingsList_ ? static_cast<Integer>(bindingsList_->bindComps_.IndexOf(this)) : -1;
}

void TContainedBindComponent::SetIndex(Integer Value) {
  const Integer from = Index();
  if (from < 0 || from == Value) return;
  CheckBindCompIndex(Value, bindingsList_->bindComps_.Count());
  bindingsList_->bindComps_.Move(this, static_cast<std::size_t>(Value));
}

TCustomBindingsList::~TCustomBindingsList() {
  // Bindings the list does not own outlive it outside any list.
  while (!bindComps_.Empty()) bindComps_.At(bindComps_.Count() - 1)->SetBindingsList(nullptr);
}

TContainedBindComponent* TCustomBindingsList::BindComps(Integer Index) const {
  CheckBindCompIndex(Index, bindComps_.Count());
  return bindComps_.At(static_cast<std::size_t>(Index));
}

}  // namespace skarrow
