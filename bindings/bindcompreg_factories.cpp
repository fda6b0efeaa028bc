/*
 * Turns registered binding factories and component editor verbs into actions and runs them.
 * CollectFactoryActions asks the factories with a light context, once for each bindings list, and
 * wraps the enabled ones in actions; ExecuteFactory later runs the chosen factory with an execute
 * context. Through that context the factory learns the owner, list and control, gets a name for
 * its new binding and reports it back. BindCompCreated comes last, since it expects a binding that
 * is already named and attached.
 */
#include "bindings/bindcompreg.h"
#include "bindings/bindcompregconst.h"
#include "bindings/bindnewdialog.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/propinspector.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindhooks.h"

namespace wirebench {

namespace {

ComPtr<hostkit::IWQEPropInspServices> PropInspServices() {
  ComPtr<hostkit::IWQEPropInspServices> services;
  // Leaves services empty when the host doesn't offer them, so callers test the result before use.
  Supports<hostkit::IWQEPropInspServices>(hostkit::QuorvanIDEServices, &services);
  return services;
}

}  // namespace

// --- Contexts ---

ComPtr<IInterface> TDataBindingFactoryContext::GetDesigner() {
  return ComPtr<IInterface>(FDesigner.get());
}

TComponent* TDataBindingFactoryContext::GetOwner() {
  if (FBindCompList) return FBindCompList->Owner();
  return FDesigner ? FDesigner->GetRoot() : nullptr;
}

String TDataBindingFactoryExecuteContext::UniqueName(const String& BaseName) {
  // A name must be unique among the components beside the list, and the list may sit on another
  // root than the one being designed. In that case the designer of the list's own root is asked;
  // without a list, FDesigner answers.
  if (FBindCompList && FDesigner->GetRoot() != FBindCompList->Owner()) {
    TComponent* owner = FBindCompList->Owner();
    const ComPtr<hostkit::IDesigner> designer = hostkit::FindRootDesigner(owner);
    // Raised before the binding has a name or a list, so the factories' unique_ptr still holds it
    // and destroys it. A list without an owner gives an empty name in the message.
    if (!designer) throw Exception(Format(hostkit::SUnableToFindComponent, {owner ? owner->Name() : String()}));
    return designer->UniqueName(BaseName);
  }
  return FDesigner->UniqueName(BaseName);
}

void TDataBindingFactoryExecuteContext::BindCompCreated(TComponent* Component) {
  FDesigner->Modified();
  if (const auto services = PropInspServices()) {
    services->InvalidateRows();
    services->EndEdit();
  }
  // Selects the row by its path: a binding named BindLink1 gives "Skarrow.BindLink1". The name
  // must therefore be set before this call.
  FDesigner->SelectItemName(SDataBindingsPropertyName + u"." + Component->Name());
}

void TBindCompFactorySelectionEditorExecuteContext::BindCompCreated(TComponent* Component) {
  FDesigner->Modified();
  // Unlike the base class, this leaves the inspector's edit alone and selects the component itself
  // rather than a row.
  if (const auto services = PropInspServices()) services->InvalidateRows();
  FDesigner->SelectComponent(Component);
}

// --- Factories ---

String TNewBindCompDialogFactory::GetCommandText(const ComPtr<IBindCompFactoryContext>&) {
  return SNewBindCompDialogCommand;
}

void TNewBindCompDialogFactory::Execute(const ComPtr<IBindCompFactoryExecuteContext>& Context) {
  ComPtr<hostkit::IDesigner> designer;
  Supports<hostkit::IDesigner>(Context->GetDesigner(), &designer);
  TExecuteNewDataBinding newBinding(Context->GetBindingsList(), designer);
  TComponent* control = Context->GetControlComponent();
  // Both callbacks capture Context by reference, so they can be used only while this call runs.
  newBinding.Execute(
      nullptr,
      [&Context, control](const String& Category, TContainedBindComponent* DataBinding) {
        // A binding that cannot be named is not made: it leaves the form again.
        std::unique_ptr<TContainedBindComponent> binding(DataBinding);
        // The base name joins class and control: TBindLink for a control Edit1 asks for
        // "TBindLinkEdit1". Naming comes first because UniqueName can raise, and at this point the
        // binding isn't yet tied to a list or control.
        binding->SetName(Context->UniqueName(Utf8ToString(pantil::GetClassInfo(*binding)->ClassName) +
                                             (control ? control->Name() : String())));
        binding->SetCategory(Category);
        binding->SetBindingsList(Context->GetBindingsList());
        binding->SetControlComponent(control);
        // The release happens before the call is entered, so an exception raised inside
        // BindCompCreated no longer destroys the binding.
        Context->BindCompCreated(binding.release());
      },
      [&Context, control](TContainedBindCompClass AClass) {
        // A class without a registered designer is refused, as is one whose designer rejects this
        // control.
        const ComPtr<skarrow::IBindCompDesigner> classDesigner = skarrow::GetBindCompDesigner(AClass);
        return classDesigner && classDesigner->CanBindComponent(AClass, control, Context->GetDesigner().get());
      },
      nullptr);
}

String TDataBindingFactory::GetCommandText(const ComPtr<IBindCompFactoryContext>&) {
  return Utf8ToString(FClass->ClassName);
}

void TDataBindingFactory::Execute(const ComPtr<IBindCompFactoryExecuteContext>& Context) {
  // A binding that cannot be named is not made: it leaves its owner again.
  std::unique_ptr<TContainedBindComponent> binding(skarrow::CreateBindComponent(Context->GetOwner(), FClass));
  // The base name is the class name alone, without the control's name that the dialog factory
  // appends.
  binding->SetName(Context->UniqueName(Utf8ToString(FClass->ClassName)));
  binding->SetCategory(FCategory);
  // When run through ExecuteFactory the context has a list by now, even if the form had none
  // before.
  binding->SetBindingsList(Context->GetBindingsList());
  binding->SetControlComponent(Context->GetControlComponent());
  Context->BindCompCreated(binding.release());
}

// --- Actions ---

TFactoryAction::TFactoryAction(TComponent* AOwner, const String& Caption, const ComPtr<IBindCompFactory>& Factory,
                               TCustomBindingsList* BindingsList)
    : pantil::TCustomAction(AOwner), FBindingsList(BindingsList), FFactory(Factory) {
  SetCaption(Caption);
}

TVerbAction::TVerbAction(TComponent* AOwner, const String& Caption, const ComPtr<hostkit::IDesigner>& Designer,
                         Integer Verb, TComponent* Component)
    : pantil::TCustomAction(AOwner), FVerb(Verb), FDesigner(Designer), FComponent(Component) {
  SetCaption(Caption);
}

bool TVerbAction::Execute() {
  // The editor is fetched anew for each run, because the action keeps only the verb's index. The
  // count is checked again as the verbs may have changed since they were collected; a missing
  // editor or verb is passed over and the result is still true.
  const std::unique_ptr<hostkit::TComponentEditor> editor = hostkit::GetComponentEditor(FComponent, FDesigner);
  if (editor && FVerb < editor->GetVerbCount()) editor->ExecuteVerb(FVerb);
  return true;
}

void CollectVerbActions(TComponent* Component, const ComPtr<hostkit::IDesigner>& Designer, TComponent* Owner) {
  const std::unique_ptr<hostkit::TComponentEditor> editor = hostkit::GetComponentEditor(Component, Designer);
  if (!editor) return;
  // The actions belong to Owner, so the pointers aren't kept here. The index i must stay the
  // editor's own verb number, since TVerbAction::Execute hands it back. A caption such as
  // "表达式(&E)..." becomes "表达式(E)...".
  for (Integer i = 0; i < editor->GetVerbCount(); ++i)
    new TVerbAction(Owner, StringReplace(editor->GetVerb(i), u"&", u"", {TReplaceFlag::rfReplaceAll}), Designer, i,
                    Component);
}

std::vector<TCustomBindingsList*> FactoryBindingsLists(hostkit::IDesigner& Designer) {
  std::vector<TCustomBindingsList*> lists;
  Designer.GetComponentNames(skarrow::BindClassOf<skarrow::TBindingsList>(), [&](const String& Name) {
    if (auto* list = dynamic_cast<TCustomBindingsList*>(Designer.GetComponent(Name))) lists.push_back(list);
  });
  // The null entry makes callers that loop over the lists run once even on a form without any, so
  // factories are still offered; ExecuteFactory then makes the list.
  if (lists.empty()) lists.push_back(nullptr);
  return lists;
}

void CollectFactoryActions(
    hostkit::IDesigner& Designer,
    const std::function<ComPtr<IBindCompFactoryContext>(TCustomBindingsList* BindingsList)>& MakeContext,
    TComponent* Owner) {
  // Two lists and three enabled factories give six actions; no list and three factories give
  // three, each with a null list.
  for (TCustomBindingsList* list : FactoryBindingsLists(Designer)) {
    const ComPtr<IBindCompFactoryContext> context = MakeContext(list);
    if (!context || !skarrow::EnumRegisteredBindCompFactoriesProc) continue;
    skarrow::EnumRegisteredBindCompFactories(
        [&](const ComPtr<IBindCompFactory>& Factory, void*) {
          // The action remembers its list, because the context it was asked with is gone by the
          // time it runs.
          if (Factory->Enabled(context)) new TFactoryAction(Owner, Factory->GetCommandText(context), Factory, list);
        },
        nullptr);
  }
}

void ExecuteFactory(const ComPtr<IBindCompFactory>& Factory, const ComPtr<TDataBindingFactoryExecuteContext>& Context) {
  // Holds a list made here until the factory has finished, so an exception on the way destroys it
  // too.
  std::unique_ptr<skarrow::TBindingsList> created;
  if (!Context->FBindCompList) {
    TComponent* owner = Context->GetOwner();
    created = std::make_unique<skarrow::TBindingsList>(owner);
    // The context still has no list here, so UniqueName asks FDesigner. The list is put into the
    // context only afterwards, where the factory finds it through GetBindingsList.
    created->SetName(Context->UniqueName(u"TBindingsList"));
    Context->FBindCompList = created.get();
  }
  Factory->Execute(ComPtr<IBindCompFactoryExecuteContext>(Context.get()));
  // A list the factory put a binding into stays with its owner; an empty one
  // goes with the unique_ptr.
  if (created && created->BindCompCount() > 0) (void)created.release();
}

// --- TBindCompFactorySelectionEditor ---

TBindCompFactorySelectionEditor::TBindCompFactorySelectionEditor(const ComPtr<hostkit::IDesigner>& ADesigner)
    : hostkit::TSelectionEditor(ADesigner), FTempStringList(std::make_unique<TStringList>()) {}

TBindCompFactorySelectionEditor::~TBindCompFactorySelectionEditor() = default;

TComponent* TBindCompFactorySelectionEditor::ControlComponent() {
  const hostkit::TDesignerSelections selection = Designer()->GetSelections();
  // Only the first selected object counts; an empty selection or an object that is no component
  // gives null.
  return selection.empty() ? nullptr : dynamic_cast<TComponent*>(selection.front());
}

TComponent& TBindCompFactorySelectionEditor::Actions() {
  // The actions are built once, so verb indexes stay the same between GetVerbCount, GetVerb and
  // ExecuteVerb.
  if (!FActions) {
    FActions = std::make_unique<TComponent>(nullptr);
    TComponent* control = ControlComponent();
    CollectFactoryActions(
        *Designer(),
        [&](TCustomBindingsList*) -> ComPtr<IBindCompFactoryContext> {
          // Without a control there is no context, hence no actions and a verb count of zero.
          if (!control) return nullptr;
          // The context carries no list, whichever one is being visited, so GetOwner answers with
          // the designer's root. The list reaches the action separately.
          return ComPtr<IBindCompFactoryContext>(new TDataBindingFactoryContext(DesignerRef(), control, nullptr));
        },
        FActions.get());
  }
  return *FActions;
}

Integer TBindCompFactorySelectionEditor::GetVerbCount() {
  return Actions().ComponentCount();
}

String TBindCompFactorySelectionEditor::GetVerb(Integer Index) {
  // The cast relies on FActions owning nothing but the TFactoryAction objects that
  // CollectFactoryActions puts there.
  return static_cast<TFactoryAction*>(Actions().Components(Index))->Caption();
}

void TBindCompFactorySelectionEditor::ExecuteVerb(Integer Index) {
  // A null FBindingsList in the action makes ExecuteFactory create a list. The control is read
  // from the selection at this moment, not from when the actions were built.
  auto* action = static_cast<TFactoryAction*>(Actions().Components(Index));
  ExecuteFactory(action->FFactory,
                 ComPtr<TDataBindingFactoryExecuteContext>(new TBindCompFactorySelectionEditorExecuteContext(
                     DesignerRef(), ControlComponent(), action->FBindingsList)));
}

}  // namespace wirebench
