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
#include "platform/pantil/classes_groups.h"

namespace hostkit {

// The host's message when no open designer holds a component's root.
inline const String SUnableToFindComponent = u"无法为组件 '%s' 找到窗体设计器";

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

class TSprig;

// What the object inspector asks of each of its rows; a row lives as long as
// the inspector (or whoever lists it) holds a reference to it.
class TBasePropertyEditor : public rtl::TImplements<rtl::TInterfacedObject, IProperty> {
 public:
  TPropertyAttributes GetAttributes() override { return 0; }
  String GetName() override { return {}; }
  String GetValue() override { return {}; }
  void SetValue(const String&) override {}
  // The ellipsis button.
  void Edit(bool) override {}
  // The values the callback form hands out, in its order.
  std::vector<String> GetValues() override;
  // Hands each value of the property's value list to Proc.
  virtual void GetValues(const std::function<void(const String&)>&) {}
  // The component a component-reference row stands for; null for others.
  virtual TComponent* GetComponentReference() { return nullptr; }
};

// A property of the objects edited together in the inspector.
class TPropertyEditor : public TBasePropertyEditor {
 public:
  TPropertyEditor(const ComPtr<IDesigner>& ADesigner, std::vector<TPersistent*> AObjects,
                  const pantil::TPropInfo& AProp)
      : designer_(ADesigner), objects_(std::move(AObjects)), prop_(AProp) {}
  String GetName() override { return Utf8ToString(prop_.Name); }
  Integer PropCount() const { return static_cast<Integer>(objects_.size()); }
  TPersistent* GetComponent(Integer Index) const { return objects_.at(static_cast<size_t>(Index)); }
  // The object a class-typed property of the first edited object holds.
  TPersistent* GetObjectValue() const { return prop_.GetObject ? prop_.GetObject(*objects_.at(0)) : nullptr; }
  const pantil::TPropInfo* GetPropInfo() override { return &prop_; }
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

// A class-typed property holding a component: its sub-properties are the
// component's.
class TComponentProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override { return paSubProperties | paValueList | paSortList; }
  TComponent* GetComponentReference() override { return dynamic_cast<TComponent*>(GetObjectValue()); }
};

// Verbs offered for the designer's selection, the units its components need
// and the rows the inspector shows for it.
class TSelectionEditor : public TObject {
 public:
  explicit TSelectionEditor(const ComPtr<IDesigner>& ADesigner) : designer_(ADesigner) {}
  virtual Integer GetVerbCount() { return 0; }
  virtual String GetVerb(Integer) { return {}; }
  virtual void ExecuteVerb(Integer) {}
  // Hands each unit name the selection's components need to Proc.
  virtual void RequiresUnits(const std::function<void(const String&)>&) {}
  // May change the rows the inspector is about to show for Selection.
  virtual void FilterProperties(const TDesignerSelections&, std::vector<ComPtr<IProperty>>&) {}
  IDesigner* Designer() const { return designer_.get(); }
  const ComPtr<IDesigner>& DesignerRef() const { return designer_; }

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
using TSelectionEditorClass = TEditorClass<TSelectionEditor, const ComPtr<IDesigner>&>;
// A structure-view node class: the node of an item.
using TSprigClass = TEditorClass<TSprig, TPersistent*>;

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
template <class T>
TSelectionEditorClass SelectionEditorClassOf() {
  return EditorClassOf<T>(TSelectionEditorClass{});
}
template <class T>
TSprigClass SprigClassOf() {
  return EditorClassOf<T>(TSprigClass{});
}

// Each registration keeps the class group that was registering when it was
// made: when the host reports that group changed (its package unloaded),
// the registration goes, as the editor code it names goes with the package.
struct TComponentEditorRegistration {
  const pantil::TClassInfo* ComponentClass;
  TComponentEditorClass Editor;
  Integer Group = pantil::kBaseClassGroup;
};
// PropertyType is the property's type name; ComponentClass null and
// PropertyName empty stand for any.
struct TPropertyEditorRegistration {
  std::string PropertyType;
  const pantil::TClassInfo* ComponentClass;
  String PropertyName;
  TPropertyEditorClass Editor;
  Integer Group = pantil::kBaseClassGroup;
};

struct TSelectionEditorRegistration {
  const pantil::TClassInfo* ComponentClass;
  TSelectionEditorClass Editor;
  Integer Group = pantil::kBaseClassGroup;
};
struct TSprigTypeRegistration {
  const pantil::TClassInfo* ComponentClass;
  TSprigClass Sprig;
  Integer Group = pantil::kBaseClassGroup;
};

void RegisterComponentEditor(const pantil::TClassInfo* ComponentClass, TComponentEditorClass Editor);
void RegisterPropertyEditor(std::string PropertyType, const pantil::TClassInfo* ComponentClass,
                            const String& PropertyName, TPropertyEditorClass Editor);
void RegisterSelectionEditor(const pantil::TClassInfo* ComponentClass, TSelectionEditorClass Editor);
// Several node classes may be registered for one class; each is kept.
void RegisterSprigType(const pantil::TClassInfo* ComponentClass, TSprigClass Sprig);

const std::vector<TComponentEditorRegistration>& ComponentEditorRegistrations();
const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations();
const std::vector<TSelectionEditorRegistration>& SelectionEditorRegistrations();
const std::vector<TSprigTypeRegistration>& SprigTypeRegistrations();

// Whether a class stands in for another at design time; the host has none.
bool IsProxyClass(const pantil::TClassInfo* Class);
// Forgets every registration (the host does so as design packages unload).
void UnregisterDesignEditors();

// The editor of Component under ADesigner; null when none is registered for
// its class or a base.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, const ComPtr<IDesigner>& ADesigner);

}  // namespace hostkit
