/*
 * Keeps four lists of design-time registrations for the whole program and picks a component's
 * editor from one of them. The Register functions append to the lists, stamping each entry with
 * the class group current at that moment. The first use of the lists also subscribes DropGroup to
 * group changes, and it takes out the entries of the group reported.
 */
#include "platform/hostkit/ide/designeditors.h"

namespace hostkit {

namespace {

struct TRegistrations {
  std::vector<TComponentEditorRegistration> Components;
  std::vector<TPropertyEditorRegistration> Properties;
  std::vector<TSelectionEditorRegistration> Selections;
  std::vector<TSprigTypeRegistration> Sprigs;
};

// Declared ahead because DropGroup uses it and its own body names DropGroup.
TRegistrations& Registrations();

void DropGroup(Integer Group) {
  auto drop = [Group](auto& List) { std::erase_if(List, [Group](const auto& Entry) { return Entry.Group == Group; }); };
  TRegistrations& registrations = Registrations();
  drop(registrations.Components);
  drop(registrations.Properties);
  drop(registrations.Selections);
  drop(registrations.Sprigs);
}

TRegistrations& Registrations() {
  static TRegistrations registrations = [] {
    pantil::NotifyGroupChange(DropGroup);
    return TRegistrations{};
  }();
  return registrations;
}

}  // namespace

std::vector<String> TBasePropertyEditor::GetValues() {
  std::vector<String> values;
  // Calls the callback overload, which is virtual, so a descendant that overrides only that one
  // serves both.
  GetValues([&values](const String& Value) { values.push_back(Value); });
  return values;
}

void RegisterComponentEditor(const pantil::TClassInfo* ComponentClass, TComponentEditorClass Editor) {
  Registrations().Components.push_back({ComponentClass, std::move(Editor), pantil::CurrentGroup});
}

void RegisterPropertyEditor(std::string PropertyType, const pantil::TClassInfo* ComponentClass,
                            const String& PropertyName, TPropertyEditorClass Editor) {
  Registrations().Properties.push_back(
      {std::move(PropertyType), ComponentClass, PropertyName, std::move(Editor), pantil::CurrentGroup});
}

void RegisterSelectionEditor(const pantil::TClassInfo* ComponentClass, TSelectionEditorClass Editor) {
  Registrations().Selections.push_back({ComponentClass, std::move(Editor), pantil::CurrentGroup});
}

void RegisterSprigType(const pantil::TClassInfo* ComponentClass, TSprigClass Sprig) {
  Registrations().Sprigs.push_back({ComponentClass, std::move(Sprig), pantil::CurrentGroup});
}

// Hands out the live list: a later registration or drop can invalidate iterators into it.
const std::vector<TComponentEditorRegistration>& ComponentEditorRegistrations() {
  return Registrations().Components;
}

const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations() {
  return Registrations().Properties;
}

const std::vector<TSelectionEditorRegistration>& SelectionEditorRegistrations() {
  return Registrations().Selections;
}

const std::vector<TSprigTypeRegistration>& SprigTypeRegistrations() {
  return Registrations().Sprigs;
}

bool IsProxyClass(const pantil::TClassInfo*) {
  return false;
}

// Empties the lists but leaves the subscription made on first use, so later registrations still go
// with their group.
void UnregisterDesignEditors() {
  Registrations() = {};
}

// With one editor registered for a base and then two for the component's own class, the second of
// those two is created; a sibling class with none gets the base's.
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
