/*
 * Ties the binding classes to the designer: their context-menu verbs, the dialogs for their method
 * and converter properties, and the single routine that registers all of it. The expression
 * editors share one scheme, in which the base editor owns verb 0, the expression dialog, and a
 * derived editor supplies only a list of captions with actions to follow it. The artifact property
 * editors likewise share one Edit and differ only in the form they create. A separate counted pair
 * of start-up and shut-down calls installs and removes the proxy-class hook of the binding engine.
 */
#include "bindings/bindcompreg.h"

#include "bindings/bindcompexpredit.h"
#include "bindings/bindcompmembernames.h"
#include "bindings/bindcompregconst.h"
#include "bindings/bindlisteditor.h"
#include "platform/pantil/classes_components.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdclasses.h"
#include "platform/rtl/exceptions.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindconsts.h"
#include "platform/skarrow/bindengine.h"
#include "platform/skarrow/bindhooks.h"
#include "platform/skarrow/bindscope.h"

namespace wirebench {

using skarrow::BindClassOf;

// --- TBindCompListEditor ---

String TBindCompListEditor::GetVerb(Integer) {
  return SBindCompListEdit;
}

// The editor is registered for every bindings list but edits only the
// framework's own class: another one raises rather than opening on nothing.
void TBindCompListEditor::ExecuteVerb(Integer) {
  auto* list = dynamic_cast<skarrow::TBindingsList*>(Component());
  if (!list) throw EInvalidCast(u"Invalid class typecast");
  ShowBindCompListDesigner(ComPtr<hostkit::IDesigner>(Designer()), list);
}

// --- TBindCompExpressionEditor ---

Integer TBindCompExpressionEditor::GetVerbCount() {
  // Own verbs come after the expression dialog at index 0. An editor with two of them reports 3,
  // and indexes 1 and 2 then stand for entries 0 and 1 of OwnVerbs.
  return 1 + static_cast<Integer>(OwnVerbs().size());
}

// The index mapping here must stay the same as in ExecuteVerb, or a menu item would run something
// other than its caption says. Without own verbs every index gives the dialog's caption; with
// them, an index past the end gives an empty string.
String TBindCompExpressionEditor::GetVerb(Integer Index) {
  const std::vector<TOwnVerb> verbs = OwnVerbs();
  if (Index < 1 || verbs.empty()) return SBindCompExpressionEdit;
  return static_cast<size_t>(Index - 1) < verbs.size() ? verbs[static_cast<size_t>(Index - 1)].Caption : String();
}

// The verb list is built afresh on each call, so the actions hold the component pointer only while
// this call lasts. An index past the last own verb does nothing.
void TBindCompExpressionEditor::ExecuteVerb(Integer Index) {
  const std::vector<TOwnVerb> verbs = OwnVerbs();
  if (Index < 1 || verbs.empty()) {
    ShowBindCompExprDesigner(ComPtr<hostkit::IDesigner>(Designer()),
                             dynamic_cast<TContainedBindComponent*>(Component()));
    return;
  }
  if (static_cast<size_t>(Index - 1) < verbs.size()) verbs[static_cast<size_t>(Index - 1)].Run();
}

// Building the entries calls nothing on the component, so counting verbs or asking for captions
// has no side effects; the work is done when ExecuteVerb runs an entry. The actions use the cast
// result unchecked and so rely on Register pairing this editor with TCustomBindList. The editors
// below follow the same pattern with their own classes.
std::vector<TBindCompExpressionEditor::TOwnVerb> TBindFillListExpressionEditor::OwnVerbs() {
  auto* list = dynamic_cast<skarrow::TCustomBindList*>(Component());
  return {{SBindFillList, [list] { list->FillList(); }}, {SBindClearList, [list] { list->ClearList(); }}};
}

std::vector<TBindCompExpressionEditor::TOwnVerb> TBindFillGridLinkExpressionEditor::OwnVerbs() {
  auto* grid = dynamic_cast<skarrow::TCustomBindGridLink*>(Component());
  return {{SBindFillGrid, [grid] { grid->FillGrid(); }}, {SBindClearGrid, [grid] { grid->ClearGrid(); }}};
}

std::vector<TBindCompExpressionEditor::TOwnVerb> TBindFillGridListExpressionEditor::OwnVerbs() {
  auto* grid = dynamic_cast<skarrow::TCustomBindGridList*>(Component());
  return {{SBindFillGrid, [grid] { grid->FillGrid(); }}, {SBindClearGrid, [grid] { grid->ClearGrid(); }}};
}

std::vector<TBindCompExpressionEditor::TOwnVerb> TBindEvaluateExpressionEditor::OwnVerbs() {
  auto* expression = dynamic_cast<skarrow::TCustomBindExpression*>(Component());
  return {{SEvaluate, [expression] { expression->EvaluateFormat(); }}};
}

std::vector<TBindCompExpressionEditor::TOwnVerb> TBindEvaluateExprItemsEditor::OwnVerbs() {
  auto* items = dynamic_cast<skarrow::TCustomBindExprItems*>(Component());
  return {{SEvaluateFormat, [items] { items->EvaluateFormat(); }},
          {SEvaluateClear, [items] { items->EvaluateClear(); }}};
}

// --- TBindArtifactsPropertyEditor ---

hostkit::TPropertyAttributes TBindArtifactsPropertyEditor::GetAttributes() {
  return hostkit::paDialog | hostkit::paReadOnly | hostkit::paAttribute10;
}

// Nothing opens when the property's value is not a set of bind artifacts. The picker works on its
// own state until ApplyChanges, which runs only after OK, and only then is the design marked
// modified. The form is freed on return either way.
void TBindArtifactsPropertyEditor::Edit(bool) {
  auto* artifacts = dynamic_cast<skarrow::TBindArtifacts*>(GetObjectValue());
  if (!artifacts) return;
  const std::unique_ptr<TBindArtifactsPicker> picker = CreatePicker(pantil::Application);
  picker->SetDesigner(DesignerRef());
  picker->SetBindArtifacts(*artifacts);
  if (picker->ShowModal() == pantil::mrOk) {
    picker->ApplyChanges();
    Designer()->Modified();
  }
}

// The form is the only thing this editor adds; handing over the artifacts, showing the form and
// applying the result stay in the shared Edit.
std::unique_ptr<TBindArtifactsPicker> TMethodsPropertyEditor::CreatePicker(TComponent* AOwner) {
  return std::make_unique<TBindMethodsForm>(AOwner);
}

std::unique_ptr<TBindArtifactsPicker> TOutputConvertersPropertyEditor::CreatePicker(TComponent* AOwner) {
  return std::make_unique<TBindOutputConvertersForm>(AOwner);
}

// --- Unit start-up ---

namespace {
// Number of start-ups not yet matched by a shut-down; it is a plain integer with no locking.
Integer GBindCompRegInitCount = 0;
}  // namespace

// Only the step from 0 to 1 installs the hook. After two initializations and one finalization the
// count is 1 and the hook stays in place; the second finalization clears it.
void InitializeBindCompReg() {
  if (GBindCompRegInitCount++ == 0) skarrow::IsProxyClassProc = hostkit::IsProxyClass;
}

// Each call must match an earlier InitializeBindCompReg. A surplus one would take the count to -1,
// and the next initialization would then raise it to 0 without installing the hook.
void FinalizeBindCompReg() {
  if (--GBindCompRegInitCount == 0) skarrow::IsProxyClassProc = nullptr;
}

// --- Register ---

namespace bindcompreg {

void Register() {
  using namespace skarrow;
  // These eight classes appear again below, spread over the expression, link and list categories,
  // so a new binding class has to be added in both places.
  const auto classes = {BindClassOf<TBindExpression>(), BindClassOf<TBindExprItems>(), BindClassOf<TBindLink>(),
                        BindClassOf<TBindList>(),       BindClassOf<TBindGridLink>(),  BindClassOf<TBindListLink>(),
                        BindClassOf<TBindGridList>(),   BindClassOf<TBindPosition>()};
  pantil::RegisterNoIcon(classes);
  pantil::RegisterClasses(classes);
  RegisterBindComponents(SDataBindingsCategory_BindingExpressions,
                         {BindClassOf<TBindExpression>(), BindClassOf<TBindExprItems>()});
  RegisterBindComponents(SDataBindingsCategory_Links, {BindClassOf<TBindLink>(), BindClassOf<TBindListLink>(),
                                                       BindClassOf<TBindGridLink>(), BindClassOf<TBindPosition>()});
  RegisterBindComponents(SDataBindingsCategory_Lists, {BindClassOf<TBindList>(), BindClassOf<TBindGridList>()});
  // The bindings list and the scope go through the ordinary component registration, unlike the
  // eight bindings above, which are registered without an icon and offered by category.
  pantil::RegisterComponents(SBindingComponentsCategory, {BindClassOf<TBindingsList>(), BindClassOf<TBindScope>()});
  hostkit::RegisterComponentEditor(BindClassOf<TCustomBindingsList>(),
                                   hostkit::ComponentEditorClassOf<TBindCompListEditor>());
  hostkit::RegisterComponentEditor(BindClassOf<TContainedBindComponent>(),
                                   hostkit::ComponentEditorClassOf<TBindCompExpressionEditor>());
  // This and the next four registrations name the very class that the editor casts to in its
  // OwnVerbs. Change one side without the other and the cast may yield null, which the verb would
  // then call through.
  hostkit::RegisterComponentEditor(BindClassOf<TCustomBindList>(),
                                   hostkit::ComponentEditorClassOf<TBindFillListExpressionEditor>());
  hostkit::RegisterComponentEditor(BindClassOf<TCustomBindGridLink>(),
                                   hostkit::ComponentEditorClassOf<TBindFillGridLinkExpressionEditor>());
  hostkit::RegisterComponentEditor(BindClassOf<TCustomBindGridList>(),
                                   hostkit::ComponentEditorClassOf<TBindFillGridListExpressionEditor>());
  hostkit::RegisterComponentEditor(BindClassOf<TCustomBindExpression>(),
                                   hostkit::ComponentEditorClassOf<TBindEvaluateExpressionEditor>());
  hostkit::RegisterComponentEditor(BindClassOf<TCustomBindExprItems>(),
                                   hostkit::ComponentEditorClassOf<TBindEvaluateExprItemsEditor>());
  // These two editors are chosen by the property's type name and are not tied to a class, whereas
  // the SourceMemberName editor below is limited to certain classes and to one property name.
  hostkit::RegisterPropertyEditor("TMethods", nullptr, String(),
                                  hostkit::PropertyEditorClassOf<TMethodsPropertyEditor>());
  hostkit::RegisterPropertyEditor("TOutputConverters", nullptr, String(),
                                  hostkit::PropertyEditorClassOf<TOutputConvertersPropertyEditor>());
  // The two column items are looked up by typeid rather than through BindClassOf, but get the same
  // member-name editor as the binding components.
  for (const TClassInfo* cls :
       {BindClassOf<TCommonBindComponent>(), pantil::GetClassInfo(typeid(TColumnLinkExpressionItem)),
        pantil::GetClassInfo(typeid(TColumnFormatExpressionItem))})
    hostkit::RegisterPropertyEditor("string", cls, u"SourceMemberName",
                                    hostkit::PropertyEditorClassOf<TSourceMemberNamePropertyEditor>());
  hostkit::RegisterSprigType(BindClassOf<TCustomBindingsList>(), hostkit::SprigClassOf<TCustomBindCompListSprig>());
  hostkit::RegisterSprigType(BindClassOf<TContainedBindComponent>(), hostkit::SprigClassOf<TCustomDataBindingSprig>());
  // The same class is registered a second time with a different sprig class, so a binding has both
  // kinds of sprig registered for it.
  hostkit::RegisterSprigType(BindClassOf<TContainedBindComponent>(),
                             hostkit::SprigClassOf<TCustomAssociatedDataBindingSprig>());
  RegisterBindCompFactory(ComPtr<IBindCompFactory>(new TNewBindCompDialogFactory()));
  hostkit::RegisterSelectionEditor(BindClassOf<TCommonBindComponent>(),
                                   hostkit::SelectionEditorClassOf<TRttiUnitSelectionEditor>());
  hostkit::RegisterSelectionEditor(BindClassOf<TCustomBindingsList>(),
                                   hostkit::SelectionEditorClassOf<TCustomBindCompListSelectionEditor>());
  // Naming TComponent together with the descendants option covers component classes in general, so
  // a new control needs no entry of its own to be offered the bindings row.
  RegisterBoundComponents({&pantil::StandardClass<TComponent>()},
                          TBoundComponentOptions{dbcoptAddDataBindingsProperty, dbcoptApplyToDescendents});
}

}  // namespace bindcompreg

}  // namespace wirebench
