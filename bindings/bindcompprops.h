// The inspector's "Skarrow" row: a property no component has, added by a
// property filter to a single selected component. Expanded it lists the
// bindings that bind the component, each expanding into the binding's own
// properties; its drop-down offers the registered new-binding commands and
// the component's bindings, and a binding row's drop-down offers to delete
// or select the binding and the binding's component-editor verbs. A binding
// deleted from the inspector is freed once the inspector lets go of its row.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "bindings/bindcompreg.h"
#include "platform/hostkit/ide/componentproperties.h"
#include "platform/pantil/comctrls_listview.h"
#include "platform/pantil/imglist.h"

namespace wirebench {

using namespace rtl;

// A row that stands for no real property.
class TCustomSyntheticProperty : public TImplements<hostkit::TBasePropertyEditor, hostkit::IPropertyKind> {
 public:
  TCustomSyntheticProperty(const ComPtr<hostkit::IDesigner>& ADesigner, Integer) : FDesigner(ADesigner) {}
  // Read-only and not nestable.
  hostkit::TPropertyAttributes GetAttributes() override;
  // The integer kind of the run-time type kinds.
  Integer GetKind() override { return pantil::rtkInteger; }

  ComPtr<hostkit::IDesigner> FDesigner;
};

enum TBindCompListViewOption { dblvSelect, dblvDelete, dblvCreateNew, dblvCreateNewFactory, dblvSelectExisting };
using TBindCompListViewOptions = Set<TBindCompListViewOption, 8>;

class TBindCompListView;
using TNewDataBindingFactoryEvent = TEvent<void(TObject* Sender, const ComPtr<IBindCompFactory>& DataBindingFactory,
                                                TCustomBindingsList* BindingsList)>;
using TSelectDataBindingEvent = TEvent<void(TObject* Sender, TContainedBindComponent* DataBinding)>;
using TCreateDataBindingFactoryContext =
    TEvent<void(TObject* Sender, TCustomBindingsList* BindingsList, ComPtr<IBindCompFactoryContext>& AContext)>;

// The drop-down list of both kinds of rows: the fixed items (delete, select),
// the commands, a separator and the existing bindings by name. The list
// hears when what an item stands for is freed (a binding, the bindings list
// of a command, the binding of a verb) and drops the item, so that a click
// never reaches it; when the inspected component goes, every item goes.
class TBindCompListView : public pantil::TListView {
 public:
  explicit TBindCompListView(TComponent* AOwner);
  ~TBindCompListView() override;

  // A new designer rebuilds the items and sets the height from the number of
  // bindings the designer knows.
  void SetDesigner(const ComPtr<hostkit::IDesigner>& Value);
  // The commands shown, owned by the list from now on so that they live as
  // long as the drop-down can be clicked.
  void SetCustomActions(std::unique_ptr<TComponent> Actions);
  // Clears and fills the items, then sizes the list to them.
  void RebuildItems();

  pantil::TListItem* FSelectComponentItem = nullptr;
  pantil::TListItem* FDeleteComponentItem = nullptr;
  std::map<pantil::TListItem*, pantil::TCustomAction*> FActionsDictionary;
  ComPtr<hostkit::IDesigner> FDesigner;
  pantil::TImageList* FImageList;
  std::unique_ptr<TStrings> FTempStringList;
  TNewDataBindingFactoryEvent FOnNewDataBindingFactory;
  TSelectDataBindingEvent FOnSelectDataBindingProperty;
  TNotifyEvent FOnSelectDataBindingComponent;
  TNotifyEvent FOnDeleteDataBinding;
  TBindCompListViewOptions FOptions;
  String FDataBindingComponentName;
  TCreateDataBindingFactoryContext FCreateDataBindingFactoryContext;
  TComponent* FControlComponent = nullptr;
  std::vector<pantil::TCustomAction*> FCustomActions;

 protected:
  void Click() override;
  // Enter acts as a click on the selected item; Right arrow is swallowed.
  void KeyDown(Word& Key, pantil::TShiftState Shift) override;
  void MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y) override;
  // Showing the list stands for the creation of its window: the items are
  // built then.
  void VisibleChanged() override;
  bool IsCustomDrawn(pantil::TCustomDrawTarget Target, pantil::TCustomDrawStage Stage) override;
  // The separator is a silver line across the middle of its row.
  bool CustomDrawItem(pantil::TListItem* Item, pantil::TOwnerDrawState State, pantil::TCustomDrawStage Stage) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ActOn(pantil::TListItem* Item);
  // Drops the items and the actions that stand for Referent.
  void DropItemsOf(TComponent* Referent);
  void ClearItems();

  std::unique_ptr<TComponent> actions_;
  // Where the mouse was last pressed, in client coordinates.
  pantil::TPoint mouse_{-1, -1};
};

// Gives a binding row a published property to stand on.
class TProxyComponent : public TComponent {
 public:
  TProxyComponent(TComponent* AOwner, const ComPtr<hostkit::IDesigner>& ADesigner);
  // Frees the binding when its deletion was confirmed, and marks the design
  // modified.
  ~TProxyComponent() override;

  TComponent* ComponentProperty() const { return FComponent; }
  void SetComponent(TComponent* Value) { SetLinkedComponent(FComponent, Value); }

  // Bindings whose deletion the user confirmed and that are not freed yet;
  // one freed in another way leaves the list at once.
  static std::vector<TComponent*> DeletedBindings();
  static void AddDeletedBinding(TComponent* Binding);

  TComponent* FComponent = nullptr;
  ComPtr<hostkit::IDesigner> FDesigner;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
};

// The "Skarrow" row of the inspected component.
class TDataBindingSyntheticProperty
    : public TImplements<TCustomSyntheticProperty, hostkit::IProperty80, hostkit::IPropertyHostedDropDown> {
 public:
  using TImplements::TImplements;
  ~TDataBindingSyntheticProperty() override;
  hostkit::TPropertyAttributes GetAttributes() override;
  String GetName() override;
  String GetValue() override { return GetName(); }
  // A row per binding of the component.
  void GetProperties(const hostkit::TGetPropProc& Proc) override;
  // Opens the drop-down of commands and bindings.
  void Edit(const ComPtr<hostkit::IPropertyHost>& Host, bool DblClick) override;
  bool UsesHostedDropDown() override { return true; }

  TComponent* FComponent = nullptr;
  std::unique_ptr<TBindCompListView> FBindCompListView;
  ComPtr<hostkit::IPropertyHost> FHost;

 private:
  void NewDataBindingFactory(TObject* Sender, const ComPtr<IBindCompFactory>& Factory,
                             TCustomBindingsList* BindingsList);
  void SelectDataBindingProperty(TObject* Sender, TContainedBindComponent* DataBinding);
  void CreateDataBindingFactoryContext(TObject* Sender, TCustomBindingsList* BindingsList,
                                       ComPtr<IBindCompFactoryContext>& AContext);
};

// One binding's row below "Skarrow".
class TDataBindingComponentProperty
    : public TImplements<hostkit::TComponentProperty, hostkit::IProperty80, hostkit::IPropertyKind> {
 public:
  TDataBindingComponentProperty(const ComPtr<hostkit::IDesigner>& ADesigner, TContainedBindComponent* Binding);
  ~TDataBindingComponentProperty() override;
  hostkit::TPropertyAttributes GetAttributes() override;
  String GetName() override;
  // The binding's own properties, without those its expression designer
  // says it binds.
  void GetProperties(const hostkit::TGetPropProc& Proc) override;
  TComponent* GetComponentReference() override;
  // Opens the drop-down of delete, select and the binding's verbs.
  void Edit(const ComPtr<hostkit::IPropertyHost>& Host, bool DblClick) override;
  Integer GetKind() override { return pantil::rtkClass; }

  // Null once the binding is gone.
  TContainedBindComponent* Binding() const;

  std::unique_ptr<TProxyComponent> FProxyComponent;
  std::unique_ptr<TBindCompListView> FActionListView;
  ComPtr<hostkit::IPropertyHost> FHost;
  String FDataBindingsPropertyNamePath;
  ComPtr<skarrow::IBindCompDesigner> FFilterFuncDesigner;

 private:
  TDataBindingComponentProperty(const ComPtr<hostkit::IDesigner>& ADesigner, std::unique_ptr<TProxyComponent> Proxy);
  void DeleteDataBinding(TObject* Sender);
  void SelectDataBindingComponent(TObject* Sender);
};

// Adds the "Skarrow" row for a single selected bindable component.
class TAddDataBindingsPropertyFilter : public hostkit::TSelectionEditor {
 public:
  using hostkit::TSelectionEditor::TSelectionEditor;
  void FilterProperties(const hostkit::TDesignerSelections& Selection,
                        std::vector<ComPtr<hostkit::IProperty>>& Properties) override;
};

class TDataBindingComponentPropertyNames;

// Called per property Prop of a walk level: Type is the type the walk began
// with, Ancestors the properties the walk entered to get here. Clearing
// Descend keeps the walk out of Prop's type; false stops this level.
using TEnumeratePropertyNamesProc = std::function<bool(
    TDataBindingComponentPropertyNames* Names, const pantil::TPropInfo& Prop, const pantil::TClassInfo* Type,
    bool& Descend, const std::vector<const pantil::TPropInfo*>& Ancestors)>;
// Walks the properties of Type (bases' first), and of the types of class
// properties the callback lets it enter; a type already on the walk is not
// walked again, so a type that holds itself ends the walk.
void EnumeratePropertyNames(const pantil::TClassInfo* Type, const TEnumeratePropertyNamesProc& Proc,
                            TDataBindingComponentPropertyNames* Names);
void EnumeratePropertyNames(TObject* Object, const TEnumeratePropertyNamesProc& Proc,
                            TDataBindingComponentPropertyNames* Names);

// The properties of a component a binding may take as its control's member:
// writable, not private or protected, of a scalar or text kind.
class TDataBindingComponentPropertyNames : public TObject {
 public:
  explicit TDataBindingComponentPropertyNames(TObject* AComponent) : FComponent(AComponent) {}
  bool HasProperties();
  // Computed on first use.
  std::vector<String> PropertyNames();
  void UpdatePropertyNames();

  std::unique_ptr<TStringList> FList;
  bool FHasProperties = false;
  TObject* FComponent;
};

// The bindings of Component: its owner's bindings, in component order, that
// are not deleted and whose expression designer says they bind it.
std::vector<TContainedBindComponent*> ComponentBindings(TComponent* Component);

}  // namespace wirebench
