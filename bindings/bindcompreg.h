// The registration of the binding components with the host: palette pages,
// the component editors that open the bindings list and the expression
// editor (and fill, clear or evaluate a binding), the property editors of
// methods, output converters and source members, the selection editors that
// name the units a form needs, the structure view's nodes that put bindings
// under their list and category and under the control they drive, and the
// factories that make new bindings with the contexts they run in.
#pragma once

#include <memory>
#include <vector>

#include "bindings/bindmethodpickers.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/hostkit/ide/sprigs.h"
#include "platform/pantil/actnlist.h"
#include "platform/skarrow/binddesign.h"

namespace wirebench {

using namespace rtl;
using skarrow::IBindCompFactory;
using skarrow::IBindCompFactoryContext;
using skarrow::IBindCompFactoryExecuteContext;
using skarrow::TContainedBindCompClass;
using skarrow::TContainedBindComponent;
using skarrow::TCustomBindingsList;

// --- Component editors ---

class TBindCompListEditor : public hostkit::TComponentEditor {
 public:
  using hostkit::TComponentEditor::TComponentEditor;
  Integer GetVerbCount() override { return 1; }
  String GetVerb(Integer Index) override;
  // Opens the bindings list editor, whatever the index.
  void ExecuteVerb(Integer Index) override;
};

// Its one verb opens the expression editor; the editors derived from it add
// verbs of their own after it.
class TBindCompExpressionEditor : public hostkit::TComponentEditor {
 public:
  using hostkit::TComponentEditor::TComponentEditor;
  Integer GetVerbCount() override;
  String GetVerb(Integer Index) override;
  // Index 0 (any index, without verbs of its own) opens the expression
  // editor; an index past the last verb does nothing.
  void ExecuteVerb(Integer Index) override;

 protected:
  struct TOwnVerb {
    String Caption;
    std::function<void()> Run;
  };
  // The verbs counted after the inherited one.
  virtual std::vector<TOwnVerb> OwnVerbs() { return {}; }
};

class TBindFillListExpressionEditor : public TBindCompExpressionEditor {
 public:
  using TBindCompExpressionEditor::TBindCompExpressionEditor;

 protected:
  std::vector<TOwnVerb> OwnVerbs() override;
};

class TBindFillGridLinkExpressionEditor : public TBindCompExpressionEditor {
 public:
  using TBindCompExpressionEditor::TBindCompExpressionEditor;

 protected:
  std::vector<TOwnVerb> OwnVerbs() override;
};

class TBindFillGridListExpressionEditor : public TBindCompExpressionEditor {
 public:
  using TBindCompExpressionEditor::TBindCompExpressionEditor;

 protected:
  std::vector<TOwnVerb> OwnVerbs() override;
};

class TBindEvaluateExpressionEditor : public TBindCompExpressionEditor {
 public:
  using TBindCompExpressionEditor::TBindCompExpressionEditor;

 protected:
  std::vector<TOwnVerb> OwnVerbs() override;
};

class TBindEvaluateExprItemsEditor : public TBindCompExpressionEditor {
 public:
  using TBindCompExpressionEditor::TBindCompExpressionEditor;

 protected:
  std::vector<TOwnVerb> OwnVerbs() override;
};

// --- Property editors of a bindings list's methods and output converters ---

class TBindArtifactsPropertyEditor : public hostkit::TClassProperty {
 public:
  using hostkit::TClassProperty::TClassProperty;
  hostkit::TPropertyAttributes GetAttributes() override;
  // Shows the picker over the collection of the component that holds it;
  // OK applies the picker's changes and marks the design modified.
  void Edit(bool DblClick) override;

 protected:
  virtual std::unique_ptr<TBindArtifactsPicker> CreatePicker(TComponent* AOwner) = 0;
};

class TMethodsPropertyEditor : public TBindArtifactsPropertyEditor {
 public:
  using TBindArtifactsPropertyEditor::TBindArtifactsPropertyEditor;

 protected:
  std::unique_ptr<TBindArtifactsPicker> CreatePicker(TComponent* AOwner) override;
};

class TOutputConvertersPropertyEditor : public TBindArtifactsPropertyEditor {
 public:
  using TBindArtifactsPropertyEditor::TBindArtifactsPropertyEditor;

 protected:
  std::unique_ptr<TBindArtifactsPicker> CreatePicker(TComponent* AOwner) override;
};

// --- Selection editors ---

class TRttiUnitSelectionEditor : public hostkit::TSelectionEditor {
 public:
  using hostkit::TSelectionEditor::TSelectionEditor;
  void RequiresUnits(const std::function<void(const String&)>& Proc) override;
};

// The units of the methods and output converters the form's bindings lists
// use, each once, none of the database bindings' units.
class TCustomBindCompListSelectionEditor : public hostkit::TSelectionEditor {
 public:
  using hostkit::TSelectionEditor::TSelectionEditor;
  void RequiresUnits(const std::function<void(const String&)>& Proc) override;
};

// --- Structure view ---

class TCustomBindCompListSprig : public hostkit::TComponentSprig {
 public:
  using hostkit::TComponentSprig::TComponentSprig;
};

// A binding under its category's node below its bindings list.
class TCustomDataBindingSprig : public hostkit::TComponentSprig {
 public:
  using hostkit::TComponentSprig::TComponentSprig;
  void FigureParent() override;
  Integer ItemIndex() override;
  bool DragOverTo(hostkit::TSprig*) override { return false; }
  bool DragDropTo(hostkit::TSprig*) override { return false; }
};

// A binding under the "Skarrow" node of the control it drives.
class TCustomAssociatedDataBindingSprig : public hostkit::TComponentSprig {
 public:
  using hostkit::TComponentSprig::TComponentSprig;
  void FigureParent() override;
  bool DragOverTo(hostkit::TSprig*) override { return false; }
  bool DragDropTo(hostkit::TSprig*) override { return false; }
};

class TDataBindingCategorySprig : public hostkit::TTransientCollectionSprig {
 public:
  TDataBindingCategorySprig(TCustomBindingsList* BindCompList, const String& Category)
      : FBindCompList(BindCompList), FCategory(Category) {}
  String Caption() override;
  void FigureParent() override;
  bool SortByIndex() override { return true; }
  String UniqueName() override;

  TCustomBindingsList* FBindCompList;
  String FCategory;
};

class TComponentDataBindingsSprig : public hostkit::TTransientCollectionSprig {
 public:
  explicit TComponentDataBindingsSprig(TComponent* AComponent) : FComponent(AComponent) {}
  String Caption() override;
  void FigureParent() override;
  String UniqueName() override;

  TComponent* FComponent;
};

// "<DataBindingCategory>." and the category.
String DataBindingCategoryKey(const String& Category);

// --- Factories and their contexts ---

class TDataBindingFactoryContext : public TImplements<TInterfacedObject, IBindCompFactoryContext> {
 public:
  TDataBindingFactoryContext(const ComPtr<hostkit::IDesigner>& ADesigner, TComponent* AControlComponent,
                             TCustomBindingsList* ABindCompList)
      : FBindCompList(ABindCompList), FControlComponent(AControlComponent), FDesigner(ADesigner) {}
  ComPtr<IInterface> GetDesigner() override;
  TComponent* GetControlComponent() override { return FControlComponent; }
  // The list's owner, else the designer's root.
  TComponent* GetOwner() override;
  TCustomBindingsList* GetBindingsList() override { return FBindCompList; }

  TCustomBindingsList* FBindCompList;
  TComponent* FControlComponent;
  ComPtr<hostkit::IDesigner> FDesigner;
};

class TDataBindingFactoryExecuteContext
    : public TImplements<TDataBindingFactoryContext, IBindCompFactoryExecuteContext> {
 public:
  using TImplements::TImplements;
  ComPtr<IInterface> GetDesigner() override { return TDataBindingFactoryContext::GetDesigner(); }
  TComponent* GetControlComponent() override { return FControlComponent; }
  TComponent* GetOwner() override { return TDataBindingFactoryContext::GetOwner(); }
  TCustomBindingsList* GetBindingsList() override { return FBindCompList; }
  // Asked of the designer of the list's root; raises SUnableToFindComponent
  // when that root has no open designer.
  String UniqueName(const String& BaseName) override;
  // Marks the design modified and makes the new binding the inspector's row.
  void BindCompCreated(TComponent* Component) override;
};

class TBindCompFactorySelectionEditorExecuteContext : public TDataBindingFactoryExecuteContext {
 public:
  using TDataBindingFactoryExecuteContext::TDataBindingFactoryExecuteContext;
  // Marks the design modified and selects the new binding.
  void BindCompCreated(TComponent* Component) override;
};

// The registered factory: the new-binding dialog.
class TNewBindCompDialogFactory : public TImplements<TInterfacedObject, IBindCompFactory> {
 public:
  bool Enabled(const ComPtr<IBindCompFactoryContext>&) override { return true; }
  String GetCommandText(const ComPtr<IBindCompFactoryContext>&) override;
  void Execute(const ComPtr<IBindCompFactoryExecuteContext>& Context) override;
};

// Makes a binding of one class in one category; for other design packages.
class TDataBindingFactory : public TImplements<TInterfacedObject, IBindCompFactory> {
 public:
  TDataBindingFactory(const String& Category, TContainedBindCompClass AClass) : FCategory(Category), FClass(AClass) {}
  bool Enabled(const ComPtr<IBindCompFactoryContext>&) override { return true; }
  String GetCommandText(const ComPtr<IBindCompFactoryContext>&) override;
  void Execute(const ComPtr<IBindCompFactoryExecuteContext>& Context) override;

  String FCategory;
  TContainedBindCompClass FClass;
};

// A factory's command as an action: whoever shows it runs the factory.
class TFactoryAction : public pantil::TCustomAction {
 public:
  TFactoryAction(TComponent* AOwner, const String& Caption, const ComPtr<IBindCompFactory>& Factory,
                 TCustomBindingsList* BindingsList);
  bool Execute() override { return true; }

  TCustomBindingsList* FBindingsList;
  ComPtr<IBindCompFactory> FFactory;
};

// A component editor's verb as an action.
class TVerbAction : public pantil::TCustomAction {
 public:
  TVerbAction(TComponent* AOwner, const String& Caption, const ComPtr<hostkit::IDesigner>& Designer, Integer Verb,
              TComponent* Component);
  bool Execute() override;

  Integer FVerb;
  ComPtr<hostkit::IDesigner> FDesigner;
  TComponent* FComponent;
};

// The verbs of Component's editor, "&" removed, as actions owned by Owner.
void CollectVerbActions(TComponent* Component, const ComPtr<hostkit::IDesigner>& Designer, TComponent* Owner);

// The bindings lists known to Designer; one null entry when there are none.
std::vector<TCustomBindingsList*> FactoryBindingsLists(hostkit::IDesigner& Designer);
// The actions (owned by Owner) of every enabled registered factory, once per
// list of FactoryBindingsLists, each asked with the context MakeContext gives
// for its list (none: the list gets no actions).
void CollectFactoryActions(
    hostkit::IDesigner& Designer,
    const std::function<ComPtr<IBindCompFactoryContext>(TCustomBindingsList* BindingsList)>& MakeContext,
    TComponent* Owner);
// Runs Factory with Context; without a bindings list it first makes one
// owned by the context's owner, and frees it again when the factory put no
// binding into it.
void ExecuteFactory(const ComPtr<IBindCompFactory>& Factory, const ComPtr<TDataBindingFactoryExecuteContext>& Context);

// The registered factories' commands for the designer's selection; for
// other design packages.
class TBindCompFactorySelectionEditor : public hostkit::TSelectionEditor {
 public:
  explicit TBindCompFactorySelectionEditor(const ComPtr<hostkit::IDesigner>& ADesigner);
  ~TBindCompFactorySelectionEditor() override;
  Integer GetVerbCount() override;
  String GetVerb(Integer Index) override;
  void ExecuteVerb(Integer Index) override;

  std::unique_ptr<TStrings> FTempStringList;
  // Made on first use and kept for the editor's life; owns the actions.
  std::unique_ptr<TComponent> FActions;

 private:
  TComponent& Actions();
  TComponent* ControlComponent();
};

// The first start points the engine's proxy-class test at the host's; the
// stop that balances it takes the hook back.
void InitializeBindCompReg();
void FinalizeBindCompReg();

namespace bindcompreg {
// Publishes the binding components and registers their editors, structure
// nodes, the new-binding factory and every component as bindable.
void Register();
}  // namespace bindcompreg

}  // namespace wirebench
