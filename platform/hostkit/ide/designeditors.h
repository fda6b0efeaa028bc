// The least of the host's design-time editor framework: the bases of
// component, property and selection editors, and the registrations of
// component and property editors design packages make. Each registration is
// kept in the order it was made; a component's editor is the latest
// registered for its class, else for its nearest base.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/hostkit/ide/propinspector.h"

namespace hostkit {

// The host's editor of a component at design time: its verbs (the
// component's context menu) and its default action.
class TComponentEditor : public TObject {
 public:
  TComponentEditor(TComponent* AComponent, const ComPtr<IDesigner>& ADesigner)
      : component_(AComponent), designer_(ADesigner) {}
  virtual Integer GetVerbCount() { return 0; }
  virtual String GetVerb(Integer) { return {}; }
  virtual void ExecuteVerb(Integer) {}
  // The default action (a double click on the component).
  virtual void Edit() {}
  TComponent* Component() const { return component_; }
  IDesigner* Designer() const { return designer_.get(); }
  // Whether the component comes from an ancestor form.
  bool IsInheritedFromAncestor() const { return designer_ && designer_->IsAncestorComponent(component_); }

 private:
  TComponent* component_;
  ComPtr<IDesigner> designer_;
};

// A property of the objects edited together in the inspector.
class TPropertyEditor : public TObject {
 public:
  TPropertyEditor(const ComPtr<IDesigner>& ADesigner, std::vector<TPersistent*> AObjects,
                  const pantil::TPropInfo& AProp)
      : designer_(ADesigner), objects_(std::move(AObjects)), prop_(AProp) {}
  virtual TPropertyAttributes GetAttributes() { return 0; }
  virtual void Edit() {}
  // Hands each value of the property's value list to Proc.
  virtual void GetValues(const std::function<void(const String&)>&) {}
  String GetName() const { return Utf8ToString(prop_.Name); }
  Integer PropCount() const { return static_cast<Integer>(objects_.size()); }
  TPersistent* GetComponent(Integer Index) const { return objects_.at(static_cast<size_t>(Index)); }
  // The object a class-typed property of the first edited object holds.
  TPersistent* GetObjectValue() const { return prop_.GetObject ? prop_.GetObject(*objects_.at(0)) : nullptr; }
  IDesigner* Designer() const { return designer_.get(); }
  const ComPtr<IDesigner>& DesignerRef() const { return designer_; }

 private:
  ComPtr<IDesigner> designer_;
  std::vector<TPersistent*> objects_;
  const pantil::TPropInfo& prop_;
};

class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override { return paSubProperties | paReadOnly; }
};

class TStringProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
};

// Verbs offered for the designer's selection.
class TSelectionEditor : public TObject {
 public:
  explicit TSelectionEditor(const ComPtr<IDesigner>& ADesigner) : designer_(ADesigner) {}
  virtual Integer GetVerbCount() { return 0; }
  virtual String GetVerb(Integer) { return {}; }
  virtual void ExecuteVerb(Integer) {}
  IDesigner* Designer() const { return designer_.get(); }

 private:
  ComPtr<IDesigner> designer_;
};

// An editor class: its type and how to make one.
template <class Editor, class... Args>
struct TEditorClass {
  const std::type_info* Type = nullptr;
  std::function<std::unique_ptr<Editor>(Args...)> Create;
};
using TComponentEditorClass = TEditorClass<TComponentEditor, TComponent*, const ComPtr<IDesigner>&>;
using TPropertyEditorClass =
    TEditorClass<TPropertyEditor, const ComPtr<IDesigner>&, std::vector<TPersistent*>, const pantil::TPropInfo&>;

template <class T, class Editor, class... Args>
TEditorClass<Editor, Args...> EditorClassOf(const TEditorClass<Editor, Args...>&) {
  return {&typeid(T),
          [](Args... args) -> std::unique_ptr<Editor> { return std::make_unique<T>(std::forward<Args>(args)...); }};
}
template <class T>
TComponentEditorClass ComponentEditorClassOf() {
  return EditorClassOf<T>(TComponentEditorClass{});
}
template <class T>
TPropertyEditorClass PropertyEditorClassOf() {
  return EditorClassOf<T>(TPropertyEditorClass{});
}

struct TComponentEditorRegistration {
  const pantil::TClassInfo* ComponentClass;
  TComponentEditorClass Editor;
};
// PropertyType is the property's type name; ComponentClass null and
// PropertyName empty stand for any.
struct TPropertyEditorRegistration {
  std::string PropertyType;
  const pantil::TClassInfo* ComponentClass;
  String PropertyName;
  TPropertyEditorClass Editor;
};

void RegisterComponentEditor(const pantil::TClassInfo* ComponentClass, TComponentEditorClass Editor);
void RegisterPropertyEditor(std::string PropertyType, const pantil::TClassInfo* ComponentClass,
                            const String& PropertyName, TPropertyEditorClass Editor);

const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations();
// Forgets every registration (the host does so as design packages unload).
void UnregisterDesignEditors();

// The editor of Component under ADesigner; null when none is registered for
// its class or a base.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, const ComPtr<IDesigner>& ADesigner);

}  // namespace hostkit
