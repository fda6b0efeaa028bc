/*
 * Finds, tests and sets a component's parent by its dynamic type. TControl is tried before
 * THasParentComponent, so a component that is both is treated as a control.
 */
#include "platform/pantil/classes_parent.h"

#include "platform/pantil/controls.h"

namespace pantil {

rtl::TComponent* GetParentComponent(const rtl::TComponent& Component) {
  if (const auto* control = dynamic_cast<const TControl*>(&Component)) return control->Parent();
  if (const auto* child = dynamic_cast<const THasParentComponent*>(&Component)) return child->GetParentComponent();
  return nullptr;
}

bool HasParent(const rtl::TComponent& Component) {
  return dynamic_cast<const TControl*>(&Component) || dynamic_cast<const THasParentComponent*>(&Component);
}

void SetParentComponent(rtl::TComponent& Component, rtl::TComponent* Parent) {
  if (auto* control = dynamic_cast<TControl*>(&Component)) {
    // The cast gives null for a null Parent and for one that is not windowed; only the former may
    // take the control out.
    if (auto* container = dynamic_cast<TWinControl*>(Parent); container || !Parent) control->SetParent(container);
  } else if (auto* child = dynamic_cast<THasParentComponent*>(&Component)) {
    child->SetParentComponent(Parent);
  }
}

}  // namespace pantil
