/*
 * Implements copying between persistent objects and the ownership tree of components. An owner
 * lists its children in components_ and those that also hear its notifications in listeners_;
 * Insert and Remove keep both lists in step with the child's owner_. Links that no common owner
 * covers are held in freeNotifies_ on both sides. Destruction marks the subtree, cuts those links,
 * frees the children and leaves the owner last.
 */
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
  // Dest raises the error because AssignError names its own object as the target and the argument
  // as the source.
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
  // owner_ is already null when the owner's DestroyComponents deletes this object, so only a
  // component that is still owned notifies its owner here.
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const String& NewName) {
  if (name_ == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(u"Component name \"%s\" is not valid", {NewName});
  // Checked before the assignment, so a refused name leaves the old one in place.
  if (owner_) owner_->ValidateRename(name_, NewName);
  name_ = NewName;
}

TComponent* TComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= ComponentCount()) ComponentIndexError(Index);
  return components_.At(static_cast<std::size_t>(Index));
}

Integer TComponent::ComponentIndex() const {
  return owner_ ? static_cast<Integer>(owner_->components_.IndexOf(this)) : -1;
}

TComponent* TComponent::FindComponent(const String& AName) const {
  TComponent* found = nullptr;
  if (!AName.empty())
    components_.ForEach([&](TComponent* c) {
      if (!found && SameText(c->name_, AName)) found = c;
    });
  return found;
}

void TComponent::ValidateRename(const String& CurName, const String& NewName) const {
  // A component may change the case of its own name.
  if (!SameText(CurName, NewName) && FindComponent(NewName))
    throw EComponentError(u"A component named %s already exists", {NewName});
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // The walk starts at this component, so it refuses self-ownership as well as a cycle through the
  // owners. It runs before anything changes.
  for (const TComponent* c = this; c; c = c->owner_)
    if (c == AComponent) throw EComponentError(u"A component cannot own itself or one of its owners");
  if (AComponent->owner_ == this) return;
  // With an empty current name, a named component is always looked up here, while an unnamed one
  // compares equal and passes.
  ValidateRename(u"", AComponent->name_);
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->owner_ != this) return;
  // Sent while AComponent is still listed, so it hears of its own removal too unless it listens to
  // links only.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  components_.Add(AComponent);
  if (!AComponent->linksOnly_) listeners_.Add(AComponent);
  AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent) {
  AComponent->owner_ = nullptr;
  components_.Remove(AComponent);
  listeners_.Remove(AComponent);
}

void TComponent::ListenToLinksOnly() {
  linksOnly_ = true;
  // The base constructor joined the owner while linksOnly_ was still false, so the entry made then
  // has to be taken out.
  if (owner_) owner_->listeners_.Remove(this);
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  components_.ForEach([](TComponent* c) { c->Destroying(); });
}

void TComponent::DestroyComponents() {
  const bool inlineDesign = TComponentState{csDesigning, csInline}.SubsetOf(state_);
  while (!components_.Empty()) {
    // The list is read afresh each round, because deleting one component may free others.
    TComponent* instance = components_.At(components_.Count() - 1);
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
  if (AComponent && AComponent != this &&
      (!owner_ || AComponent->owner_ != owner_ || linksOnly_ || AComponent->linksOnly_)) {
    // The call back stores the link on the other side, and this test ends the recursion: A adds B,
    // B adds A, then A finds B present.
    if (!freeNotifies_.Contains(AComponent)) {
      freeNotifies_.Add(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  // Set even for siblings that need no link: it makes the owner's DestroyComponents announce this
  // component's removal instead of dropping it silently.
  state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  freeNotifies_.Remove(AComponent);
}

void TComponent::RemoveFreeNotifications() {
  // Each link is dropped before the linked component hears of it, so an
  // override that does not call the inherited Notification cannot make this
  // loop forever.
  while (!freeNotifies_.Empty()) {
    TComponent* linked = freeNotifies_.At(freeNotifies_.Count() - 1);
    freeNotifies_.Remove(linked);
    linked->RemoveNotification(this);
    linked->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // A notified component may free others of the list: those freed before
  // their turn hear nothing more.
  listeners_.ForEachBackward([&](TComponent* c) { c->Notification(AComponent, Operation); });
}

}  // namespace rtl
