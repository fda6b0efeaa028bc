#include "platform/hostkit/ide/designeditors.h"

namespace hostkit {

namespace {

struct TRegistrations {
  std::vector<TComponentEditorRegistration> Components;
  std::vector<TPropertyEditorRegistration> Properties;
};

TRegistrations& Registrations() {
  static TRegistrations registrations;
  return registrations;
}

// How many bases lie between Class and Ancestor; -1 when Class does not
// descend from it.
int Distance(const pantil::TClassInfo* Class, const pantil::TClassInfo* Ancestor) {
  for (int distance = 0; Class; Class = Class->Parent, ++distance)
    if (Class == Ancestor) return distance;
  return -1;
}

}  // namespace

void RegisterComponentEditor(const pantil::TClassInfo* ComponentClass, TComponentEditorClass Editor) {
  Registrations().Components.push_back({ComponentClass, std::move(Editor)});
}

void RegisterPropertyEditor(std::string PropertyType, const pantil::TClassInfo* ComponentClass,
                            const String& PropertyName, TPropertyEditorClass Editor) {
  Registrations().Properties.push_back({std::move(PropertyType), ComponentClass, PropertyName, std::move(Editor)});
}

const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations() {
  return Registrations().Properties;
}

void UnregisterDesignEditors() {
  Registrations() = {};
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, const ComPtr<IDesigner>& ADesigner) {
  if (!Component) return nullptr;
  const pantil::TClassInfo* cls = pantil::GetClassInfo(*Component);
  const TComponentEditorRegistration* best = nullptr;
  int bestDistance = -1;
  for (const TComponentEditorRegistration& registration : Registrations().Components) {
    const int distance = Distance(cls, registration.ComponentClass);
    if (distance >= 0 && (!best || distance <= bestDistance)) {
      best = &registration;
      bestDistance = distance;
    }
  }
  return best ? best->Editor.Create(Component, ADesigner) : nullptr;
}

}  // namespace hostkit
