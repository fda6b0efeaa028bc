#include "platform/rtl/classes.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

bool IsIdentStart(Char c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// A Pascal identifier, as component names are written in code and streams.
bool IsValidIdent(StringView s) {
  if (s.empty() || !IsIdentStart(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [](Char c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9'); });
}

[[noreturn]] void ComponentIndexError(Integer index) {
  throw EListError(u"List index out of bounds (%d)", {index});
}

}  // namespace

void TPersistent::Assign(const TPersistent& Source) {
  Source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& Dest) const {
  Dest.AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
  const String sourceName = Source ? Source->ClassName() : String(u"nil");
  throw EConvertError(u"Cannot assign a %s to a %s", {sourceName, ClassName()});
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const String& NewName) {
  if (name_ == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(u"Component name \"%s\" is not valid", {NewName});
  if (owner_) owner_->ValidateRename(name_, NewName);
  name_ = NewName;
}

TComponent* TComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= ComponentCount()) ComponentIndexError(Index);
  return components_[static_cast<std::size_t>(Index)];
}

Integer TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& siblings = owner_->components_;
  return static_cast<Integer>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, AName)) return c;
  return nullptr;
}

void TComponent::ValidateRename(const String& CurName, const String& NewName) const {
  // A component may change the case of its own name.
  if (!SameText(CurName, NewName) && FindComponent(NewName))
    throw EComponentError(u"A component named %s already exists", {NewName});
}

void TComponent::InsertComponent(TComponent* AComponent) {
  for (const TComponent* c = this; c; c = c->owner_)
    if (c == AComponent) throw EComponentError(u"A component cannot own itself or one of its owners");
  if (AComponent->owner_ == this) return;
  ValidateRename(u"", AComponent->name_);
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->owner_ != this) return;
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  components_.push_back(AComponent);
  AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent) {
  AComponent->owner_ = nullptr;
  std::erase(components_, AComponent);
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents() {
  const bool inlineDesign = TComponentState{csDesigning, csInline}.SubsetOf(state_);
  while (!components_.empty()) {
    TComponent* instance = components_.back();
    // A component others are linked to goes out with a notification, so that
    // its siblings drop their references before it is gone.
    if (instance->state_.Contains(csFreeNotification) || inlineDesign)
      RemoveComponent(instance);
    else
      Remove(instance);
    delete instance;
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent && AComponent != this && (!owner_ || AComponent->owner_ != owner_)) {
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
      freeNotifies_.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  std::erase(freeNotifies_, AComponent);
}

void TComponent::RemoveFreeNotifications() {
  // Each link is dropped before the linked component hears of it, so an
  // override that does not call the inherited Notification cannot make this
  // loop forever.
  while (!freeNotifies_.empty()) {
    TComponent* linked = freeNotifies_.back();
    freeNotifies_.pop_back();
    linked->RemoveNotification(this);
    linked->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // A notified component may free others of the list: walk by index, from
  // the last, and stay inside the list as it shrinks.
  auto i = static_cast<std::ptrdiff_t>(components_.size()) - 1;
  while (i >= 0) {
    components_[static_cast<std::size_t>(i)]->Notification(AComponent, Operation);
    --i;
    i = std::min(i, static_cast<std::ptrdiff_t>(components_.size()) - 1);
  }
}

}  // namespace rtl
