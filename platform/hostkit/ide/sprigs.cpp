/*
 * Keeps a tree in which a parent owns its children and each child points back to it. A move hands
 * the owning pointer from the old parent to the new one, so node addresses and subtrees survive.
 * AddComponentSprig chooses a component's node, hangs it under the root and then lets it place
 * itself.
 */
#include "platform/hostkit/ide/sprigs.h"

#include <algorithm>

namespace hostkit {

TSprig* TSprig::Root() {
  TSprig* node = this;
  while (node->parent_) node = node->parent_;
  return node;
}

// Child must be one of this node's children; the caller gets here through Child's own parent
// pointer.
std::unique_ptr<TSprig> TSprig::Detach(TSprig* Child) {
  auto it = std::find_if(children_.begin(), children_.end(), [Child](const auto& c) { return c.get() == Child; });
  std::unique_ptr<TSprig> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

TSprig* TSprig::Add(std::unique_ptr<TSprig> Child) {
  Child->parent_ = this;
  children_.push_back(std::move(Child));
  return children_.back().get();
}

// A child already here keeps its place. A node without a parent becomes owned by this one, so
// nothing else may own it.
TSprig* TSprig::Add(TSprig* Child) {
  if (Child->parent_ == this) return Child;
  return Add(Child->parent_ ? Child->parent_->Detach(Child) : std::unique_ptr<TSprig>(Child));
}

TSprig* TSprig::Find(const String& AUniqueName) {
  for (const auto& child : children_)
    if (child->UniqueName() == AUniqueName) return child.get();
  return nullptr;
}

TSprig* TSprig::FindItem(TPersistent* AItem) {
  for (const auto& child : children_) {
    if (child->Item() == AItem) return child.get();
    if (TSprig* found = child->FindItem(AItem)) return found;
  }
  return nullptr;
}

String TComponentSprig::Caption() {
  auto* component = dynamic_cast<TComponent*>(Item());
  return component ? component->Name() : String();
}

TSprig* AddComponentSprig(TSprig& Root, TComponent* Component) {
  const auto& registrations = SprigTypeRegistrations();
  std::unique_ptr<TSprig> sprig;
  // The nearest class wins over a base, even one registered later; within one class the reverse
  // walk finds the latest registration first.
  for (const pantil::TClassInfo* cls = pantil::GetClassInfo(*Component); cls && !sprig; cls = cls->Parent)
    for (auto registration = registrations.rbegin(); registration != registrations.rend(); ++registration)
      if (registration->ComponentClass == cls) {
        sprig = registration->Sprig.Create(Component);
        break;
      }
  if (!sprig) sprig = std::make_unique<TComponentSprig>(Component);
  TSprig* node = Root.Add(std::move(sprig));
  node->FigureParent();
  return node;
}

}  // namespace hostkit
