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
  // The nearest class with an editor, then the latest registered for it.
  for (; cls; cls = cls->Parent)
    for (auto registration = Registrations().Components.rbegin(); registration != Registrations().Components.rend();
         ++registration)
      if (registration->ComponentClass == cls) return registration->Editor.Create(Component, ADesigner);
  return nullptr;
}

}  // namespace hostkit
