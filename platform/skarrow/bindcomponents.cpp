#include "platform/skarrow/bindcomponents.h"

#include <algorithm>

namespace skarrow {

namespace {

void CheckBindCompIndex(Integer Index, std::size_t Count) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Count)
    throw EListError(u"List index out of bounds (%d)", {Index});
}

}  // namespace

bool InheritsFrom(TComponentClass AClass, TComponentClass Ancestor) {
  for (TComponentClass info = AClass; info; info = info->Parent)
    if (info == Ancestor) return true;
  return false;
}

TContainedBindComponent::~TContainedBindComponent() {
  SetBindingsList(nullptr);
}

void TContainedBindComponent::SetBindingsList(TCustomBindingsList* Value) {
  if (bindingsList_ == Value) return;
  if (bindingsList_) {
    auto& comps = bindingsList_->bindComps_;
    comps.erase(std::find(comps.begin(), comps.end(), this));
  }
  bindingsList_ = Value;
  if (Value) Value->bindComps_.push_back(this);
}

TComponent* TContainedBindComponent::GetParentComponent() const {
  return bindingsList_;
}

void TContainedBindComponent::SetParentComponent(TComponent* Value) {
  if (auto* list = dynamic_cast<TCustomBindingsList*>(Value); list || !Value) SetBindingsList(list);
}

void TContainedBindComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == controlComponent_) controlComponent_ = nullptr;
}

Integer TContainedBindComponent::Index() const {
  if (!bindingsList_) return -1;
  const auto& comps = bindingsList_->bindComps_;
  return static_cast<Integer>(std::find(comps.begin(), comps.end(), this) - comps.begin());
}

void TContainedBindComponent::SetIndex(Integer Value) {
  const Integer from = Index();
  if (from < 0 || from == Value) return;
  auto& comps = bindingsList_->bindComps_;
  CheckBindCompIndex(Value, comps.size());
  comps.erase(comps.begin() + from);
  comps.insert(comps.begin() + Value, this);
}

TCustomBindingsList::~TCustomBindingsList() {
  // Bindings the list does not own outlive it outside any list.
  while (!bindComps_.empty()) bindComps_.back()->SetBindingsList(nullptr);
}

TContainedBindComponent* TCustomBindingsList::BindComps(Integer Index) const {
  CheckBindCompIndex(Index, bindComps_.size());
  return bindComps_[static_cast<std::size_t>(Index)];
}

}  // namespace skarrow
