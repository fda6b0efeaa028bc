// The component a component lives in, beside its owner: a control's parent
// control, or the container that a component which is not a control says it
// belongs to (a binding's bindings list). A reader that reads components
// into a parent puts them there through SetParentComponent.
#pragma once

#include "platform/rtl/classes.h"

namespace pantil {

// Implemented by components that are not controls and live in a container.
class THasParentComponent {
 public:
  virtual rtl::TComponent* GetParentComponent() const = 0;
  // Null takes the component out of its container; a component that cannot
  // hold this one is ignored.
  virtual void SetParentComponent(rtl::TComponent* Value) = 0;

 protected:
  ~THasParentComponent() = default;
};

// Null for a component that has no parent (or is in none now).
rtl::TComponent* GetParentComponent(const rtl::TComponent& Component);
// Whether the component lives in a parent at all (a control, or a component
// that implements THasParentComponent).
bool HasParent(const rtl::TComponent& Component);
// A control joins a windowed Parent; another component that has a parent
// joins Parent as it says; anything else ignores the call.
void SetParentComponent(rtl::TComponent& Component, rtl::TComponent* Parent);

}  // namespace pantil
