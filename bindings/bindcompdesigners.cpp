/*
 * Describes bindings to the design-time tools: for a given binding, a designer builds a display
 * text, a flat list of expressions and a list of the collections that hold them. Typically
 * GetExpressions casts the binding to the designer's own class, ties designer and binding together
 * in a closure and lets AddCollectionExpressions turn each collection into entries. The list-link
 * designer extends the list designer through AddExpressions and AddExpressionCollections, while
 * the delegate designer forwards its queries to the designer of another binding. Register hands
 * the framework one designer object per binding class, which is why the methods receive the
 * binding as an argument.
 */
#include "bindings/bindcompdesigners.h"

#include "bindings/bindcompdesigners_operations.h"
#include "bindings/bindcompdesignersconst.h"
#include "platform/rtl/format.h"
#include "platform/skarrow/bindclasses.h"

namespace wirebench {

using namespace bindcompdesigners;
using skarrow::TBindCompDesignerAssignKind;
using skarrow::TExpressionDirection;
using ExprKind = TBindCompExpressionType;

// --- TBindCompDesigner ---

bool TBindCompDesigner::IsReadOnly(TContainedBindComponent*, const TBindCompDesignExpression&) {
  // The three overloads default to editable; TBindCompDelegateDesigner overrides them to report
  // read-only.
  return false;
}

bool TBindCompDesigner::IsReadOnly(TContainedBindComponent*, TCollectionItem*) {
  return false;
}

bool TBindCompDesigner::IsReadOnly(TContainedBindComponent*, TCollection*) {
  return false;
}

String TBindCompDesigner::GetDescription(TContainedBindComponent*) {
  return {};
}

// Accepts any pairing, whatever the arguments; a designer with limits has to override this.
bool TBindCompDesigner::CanBindComponent(TContainedBindCompClass, TComponent*, IInterface*) {
  return true;
}

bool TBindCompDesigner::BindsComponent(TContainedBindComponent* DataBinding, TComponent* Component) {
  // A null binding binds nothing. The control side alone is compared, so being the source of a
  // binding does not count here.
  return DataBinding && DataBinding->ControlComponent() == Component;
}

// The counterpart of BindsComponent: that one compares ControlComponent, so this one recognizes
// the property of that name. An override of one needs a matching override of the other.
bool TBindCompDesigner::BindsComponentPropertyName(TContainedBindComponent*, const String& PropertyName) {
  return PropertyName == u"ControlComponent";
}

std::vector<TBindCompDesignExpression> TBindCompDesigner::GetExpressions(TContainedBindComponent*,
                                                                         TBindCompDesignerExpressionTypes& Types) {
  // Types gets a value even though the list is empty, so a caller can read it after the default as
  // well.
  Types = {1};
  return {};
}

std::vector<TBindCompDesignExpressionCollection> TBindCompDesigner::GetExpressionCollections(TContainedBindComponent*) {
  return {};
}

// --- TCommonBindComponentDesigner ---

String TCommonBindComponentDesigner::ControlScopeName(TCommonBindComponent& DataBinding) {
  // The name is read from the component on each call, so a rename shows the next time. A binding
  // without a control gives an empty scope name, not an error.
  const TComponent* control = DataBinding.ControlComponent();
  return control ? control->Name() : String();
}

String TCommonBindComponentDesigner::SourceScopeName(TCommonBindComponent& DataBinding) {
  const TComponent* source = DataBinding.SourceComponent();
  return source ? source->Name() : String();
}

String TCommonBindComponentDesigner::SourceMemberScopeName(TCommonBindComponent& DataBinding) {
  // With source Src and member Items the result is "Src, Items"; with an empty member it is just
  // "Src".
  const String member = DataBinding.GetSourceMemberName();
  return member.empty() ? SourceScopeName(DataBinding) : SourceScopeName(DataBinding) + u", " + member;
}

// The control name is the first format argument and the source with its member the second; the
// overload below adds Count as the third. The description constants depend on this order.
String TCommonBindComponentDesigner::FormatDisplayText(TCommonBindComponent& DataBinding, const String& Format) {
  return rtl::Format(Format, {ControlScopeName(DataBinding), SourceMemberScopeName(DataBinding)});
}

String TCommonBindComponentDesigner::FormatDisplayText(TCommonBindComponent& DataBinding, const String& Format,
                                                       Integer Count) {
  return rtl::Format(Format, {ControlScopeName(DataBinding), SourceMemberScopeName(DataBinding), Count});
}

// Assigns, then reads back: when the assignment reports a value, the control expression is
// evaluated afresh and Callback is passed on to receive that result, so the caller sees what the
// control now yields and not the value that was assigned. When the assignment reports null,
// nothing is read back and Callback gets null.
void TCommonBindComponentDesigner::ExecuteAssignToControlExpression(TCommonBindComponent& DataBinding,
                                                                    const String& ControlExpression,
                                                                    const String& SourceExpression,
                                                                    const TValueCallback& Callback,
                                                                    TBindCompExpressionType Kind) {
  // The lambda copies the text, Callback and Kind but holds DataBinding by reference, so the
  // binding must still exist whenever the lambda runs. Callback may be empty: the null branch
  // tests it before the call, and the other branch hands it on as it is.
  DataBinding.ExecuteAssignToControlExpression(
      ControlExpression, SourceExpression,
      [&DataBinding, ControlExpression, Callback, Kind](const ComPtr<skarrow::IValue>& Value) {
        if (Value)
          DataBinding.EvaluateControlExpression(ControlExpression, Callback, Kind);
        else if (Callback)
          Callback(nullptr);
      },
      Kind);
}

// The mirror of ExecuteAssignToControlExpression: here the source expression is evaluated after
// the assignment, so it is SourceExpression that the lambda captures. A change to the read-back in
// one of the two usually belongs in the other.
void TCommonBindComponentDesigner::ExecuteAssignToSourceExpression(TCommonBindComponent& DataBinding,
                                                                   const String& ControlExpression,
                                                                   const String& SourceExpression,
                                                                   const TValueCallback& Callback,
                                                                   TBindCompExpressionType Kind) {
  DataBinding.ExecuteAssignToSourceExpression(
      ControlExpression, SourceExpression,
      [&DataBinding, SourceExpression, Callback, Kind](const ComPtr<skarrow::IValue>& Value) {
        if (Value)
          DataBinding.EvaluateSourceExpression(SourceExpression, Callback, Kind);
        else if (Callback)
          Callback(nullptr);
      },
      Kind);
}

namespace {

// An expression read from control to source is assigned to the source, one
// read from source to control to the control.
TBindCompDesignerAssignKind AssignKindOf(TExpressionDirection Direction) {
  // Gives 1 for the control, 0 for the source and 2 for the rest, Bidirectional included. The
  // fixed kinds in the link and list designers below follow the same pattern: 1 goes with
  // NoAssignToSource and 0 with NoAssignToControl.
  switch (Direction) {
    case TExpressionDirection::SourceToControl:
      return 1;
    case TExpressionDirection::ControlToSource:
      return 0;
    default:
      return 2;
  }
}

// Clear expressions of both directions only ever clear the control.
TBindCompDesignerAssignKind ClearAssignKindOf(TExpressionDirection Direction) {
  // A bidirectional item thus gives 2 as a format expression but 1 as a clear expression; the
  // other directions give the same kind in both roles.
  return Direction == TExpressionDirection::Bidirectional ? 1 : AssignKindOf(Direction);
}

}  // namespace

// --- TBindExpressionDesigner ---

String TBindExpressionDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  return FormatDisplayText(CheckedCast<skarrow::TCustomBindExpression>(DataBinding), sBindExpressionDescription);
}

std::vector<TBindCompDesignExpression> TBindExpressionDesigner::GetExpressions(
    TContainedBindComponent* DataBinding, TBindCompDesignerExpressionTypes& Types) {
  auto& binding = CheckedCast<skarrow::TCustomBindExpression>(DataBinding);
  Types = {0, 1, 2};
  // The callbacks stored in the expression outlive this call, so they hold the closure by value
  // and reach the binding through it, not through the local reference.
  const TClosure closure = MakeClosure(*this, binding);
  // Filled in by hand because this binding holds its one pair of texts directly, with no
  // collection for AddCollectionExpressions to walk.
  TBindCompDesignExpression expression;
  expression.Name = sFormat;
  expression.ControlScope = ControlScopeName(binding);
  expression.ControlExpression = binding.ControlExpression();
  expression.SourceScope = SourceScopeName(binding);
  expression.SourceExpression = binding.SourceExpression();
  SetBindingOperations(expression, closure, ExprKind::Expression, TOperations::AllSix);
  // Binding() can give null, and the new text is then dropped without an error. The static_cast
  // relies on the closure having been made from a binding already cast to TCustomBindExpression.
  // The first argument is ignored, as there is only one expression to save.
  expression.SaveControl = [closure](const String&, const String& Text) {
    if (auto* target = static_cast<skarrow::TCustomBindExpression*>(closure->Binding()))
      target->SetControlExpression(Text);
  };
  expression.SaveSource = [closure](const String&, const String& Text) {
    if (auto* target = static_cast<skarrow::TCustomBindExpression*>(closure->Binding()))
      target->SetSourceExpression(Text);
  };
  expression.CollectionName = sExpression;
  // The kind, like the texts above, is a snapshot: after a change of Direction the expressions
  // must be fetched again to show the new one.
  expression.AssignKind = AssignKindOf(binding.Direction);
  return {expression};
}

std::vector<TBindCompDesignExpressionCollection> TBindExpressionDesigner::GetExpressionCollections(
    TContainedBindComponent*) {
  // No collection backs the single expression, so the CollectionName set in GetExpressions matches
  // no entry here.
  return {};
}

// --- TBindExprItemsDesigner ---

String TBindExprItemsDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  auto& binding = CheckedCast<skarrow::TCustomBindExprItems>(DataBinding);
  // The count is the total over both collections: 3 format and 2 clear expressions show as 5.
  return FormatDisplayText(binding, sBindExprItemsDescription,
                           binding.FormatExpressions.Count() + binding.ClearExpressions.Count());
}

std::vector<TBindCompDesignExpression> TBindExprItemsDesigner::GetExpressions(TContainedBindComponent* DataBinding,
                                                                              TBindCompDesignerExpressionTypes& Types) {
  auto& binding = CheckedCast<skarrow::TCustomBindExprItems>(DataBinding);
  Types = {0, 1, 2};
  const TClosure closure = MakeClosure(*this, binding);
  const String control = ControlScopeName(binding);
  const String source = SourceScopeName(binding);
  std::vector<TBindCompDesignExpression> list;
  // The direction can differ from one expression to the next, so a function from direction to
  // assign kind is passed along, and the operations for both sides are kept.
  AddCollectionExpressions(
      closure, control,
      {&binding.FormatExpressions, source, 0, TOperations::AllSix, ExprKind::Expression, sFormat, AssignKindOf}, list);
  // Differs from the format expressions in ClearAssignKindOf, which sends a bidirectional
  // expression to the control alone.
  AddCollectionExpressions(
      closure, control,
      {&binding.ClearExpressions, source, 0, TOperations::AllSix, ExprKind::Expression, sClear, ClearAssignKindOf},
      list);
  return list;
}

std::vector<TBindCompDesignExpressionCollection> TBindExprItemsDesigner::GetExpressionCollections(
    TContainedBindComponent* DataBinding) {
  auto& binding = CheckedCast<skarrow::TCustomBindExprItems>(DataBinding);
  // The names repeat those given to AddCollectionExpressions above. Change them together, or the
  // entries and their collections no longer carry the same label.
  return {ExpressionCollection(sFormat, binding.FormatExpressions),
          ExpressionCollection(sClear, binding.ClearExpressions)};
}

// --- TBindLinkDesigner ---

String TBindLinkDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  return FormatDisplayText(CheckedCast<skarrow::TCustomBindLink>(DataBinding), sBindLinkDescription);
}

std::vector<TBindCompDesignExpression> TBindLinkDesigner::GetExpressions(TContainedBindComponent* DataBinding,
                                                                         TBindCompDesignerExpressionTypes& Types) {
  auto& binding = CheckedCast<skarrow::TCustomBindLink>(DataBinding);
  // Both kinds occur below: format and clear entries have kind 1, parse entries kind 0.
  Types = {0, 1};
  const TClosure closure = MakeClosure(*this, binding);
  const String control = ControlScopeName(binding);
  const String member = SourceMemberScopeName(binding);
  std::vector<TBindCompDesignExpression> list;
  // The collection settles the direction here, so each call pairs its kind with the operations it
  // leaves out. Changing the kind without the operations would offer an assignment against the
  // entry's own direction.
  AddCollectionExpressions(
      closure, control,
      {&binding.FormatExpressions, member, 1, TOperations::NoAssignToSource, ExprKind::Expression, sFormat}, list);
  AddCollectionExpressions(
      closure, control,
      {&binding.ParseExpressions, member, 0, TOperations::NoAssignToControl, ExprKind::Expression, sParse}, list);
  // Clear expressions get an empty source scope, while format and parse expressions work in the
  // scope of the source and its member.
  AddCollectionExpressions(
      closure, control, {&binding.ClearExpressions, {}, 1, TOperations::NoAssignToSource, ExprKind::Expression, sClear},
      list);
  return list;
}

std::vector<TBindCompDesignExpressionCollection> TBindLinkDesigner::GetExpressionCollections(
    TContainedBindComponent* DataBinding) {
  auto& binding = CheckedCast<skarrow::TCustomBindLink>(DataBinding);
  return {ExpressionCollection(sFormat, binding.FormatExpressions),
          ExpressionCollection(sParse, binding.ParseExpressions),
          ExpressionCollection(sClear, binding.ClearExpressions)};
}

// --- TBindPositionDesigner ---

String TBindPositionDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  return FormatDisplayText(CheckedCast<skarrow::TCustomBindPosition>(DataBinding), sBindPositionDescription);
}

std::vector<TBindCompDesignExpression> TBindPositionDesigner::GetExpressions(TContainedBindComponent* DataBinding,
                                                                             TBindCompDesignerExpressionTypes& Types) {
  auto& binding = CheckedCast<skarrow::TCustomBindPosition>(DataBinding);
  Types = {0, 1};
  const TClosure closure = MakeClosure(*this, binding);
  const String control = ControlScopeName(binding);
  const String member = SourceMemberScopeName(binding);
  std::vector<TBindCompDesignExpression> list;
  // Position entries are given an empty name, though GetExpressionCollections does name their
  // collections. The control and clear entries share PositionControl, so the expression kind alone
  // does not tell them apart.
  AddCollectionExpressions(
      closure, control,
      {&binding.PosControlExpressions, member, 1, TOperations::NoAssignToSource, ExprKind::PositionControl, {}}, list);
  AddCollectionExpressions(
      closure, control,
      {&binding.PosClearExpressions, member, 1, TOperations::NoAssignToSource, ExprKind::PositionControl, {}}, list);
  AddCollectionExpressions(
      closure, control,
      {&binding.PosSourceExpressions, member, 0, TOperations::NoAssignToControl, ExprKind::PositionSource, {}}, list);
  return list;
}

std::vector<TBindCompDesignExpressionCollection> TBindPositionDesigner::GetExpressionCollections(
    TContainedBindComponent* DataBinding) {
  auto& binding = CheckedCast<skarrow::TCustomBindPosition>(DataBinding);
  // The order here is control, source, clear, but GetExpressions adds control, clear, source, so
  // the two lists cannot be paired by index.
  return {ExpressionCollection(sPosControl, binding.PosControlExpressions),
          ExpressionCollection(sPosSource, binding.PosSourceExpressions),
          ExpressionCollection(sPosClear, binding.PosClearExpressions)};
}

// --- TBindListDesigner ---

String TBindListDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  return FormatDisplayText(CheckedCast<TCustomBindList>(DataBinding), sBindListDescription);
}

std::vector<TBindCompDesignExpression> TBindListDesigner::GetExpressions(TContainedBindComponent* DataBinding,
                                                                         TBindCompDesignerExpressionTypes& Types) {
  auto& binding = CheckedCast<TCustomBindList>(DataBinding);
  Types = {1};
  std::vector<TBindCompDesignExpression> list;
  // The scope names are worked out once and passed down, so what TBindListLinkDesigner adds in its
  // own AddExpressions uses the same names as the base part.
  AddExpressions(binding, ControlScopeName(binding), SourceScopeName(binding), SourceMemberScopeName(binding), list);
  return list;
}

std::vector<TBindCompDesignExpressionCollection> TBindListDesigner::GetExpressionCollections(
    TContainedBindComponent* DataBinding) {
  std::vector<TBindCompDesignExpressionCollection> list;
  AddExpressionCollections(CheckedCast<TCustomBindList>(DataBinding), list);
  return list;
}

void TBindListDesigner::AddExpressions(TCustomBindList& DataBinding, const String& ControlScope,
                                       const String& SourceScope, const String& SourceMemberScope,
                                       std::vector<TBindCompDesignExpression>& List) {
  const TClosure closure = MakeClosure(*this, DataBinding);
  // The item expressions get the scope of the source with its member, the two control-level
  // collections below only that of the source: "Src, Items" against "Src".
  AddCollectionExpressions(
      closure, ControlScope,
      {&DataBinding.FormatExpressions, SourceMemberScope, 1, TOperations::NoAssignToSource, ExprKind::FormatItem, {}},
      List);
  AddCollectionExpressions(closure, ControlScope,
                           {&DataBinding.FormatControlExpressions,
                            SourceScope,
                            1,
                            TOperations::NoAssignToSource,
                            ExprKind::FormatControl,
                            {}},
                           List);
  // Clearing uses FormatControl too, so the entries of this collection differ from those of the
  // one before neither in kind nor in scope.
  AddCollectionExpressions(closure, ControlScope,
                           {&DataBinding.ClearControlExpressions,
                            SourceScope,
                            1,
                            TOperations::NoAssignToSource,
                            ExprKind::FormatControl,
                            {}},
                           List);
}

// Appends to List and leaves what is there, so an override can call this and then add its own. The
// format expressions come last here but first in AddExpressions.
void TBindListDesigner::AddExpressionCollections(TCustomBindList& DataBinding,
                                                 std::vector<TBindCompDesignExpressionCollection>& List) {
  List.push_back(ExpressionCollection(sFormatControl, DataBinding.FormatControlExpressions));
  List.push_back(ExpressionCollection(sClearControl, DataBinding.ClearControlExpressions));
  List.push_back(ExpressionCollection(sFormat, DataBinding.FormatExpressions));
}

// --- TBindListLinkDesigner ---

String TBindListLinkDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  // Shares its text with TBindLinkDesigner, so an edit of sBindLinkDescription changes both
  // descriptions.
  return FormatDisplayText(CheckedCast<skarrow::TCustomBindListLink>(DataBinding), sBindLinkDescription);
}

void TBindListLinkDesigner::AddExpressions(TCustomBindList& DataBinding, const String& ControlScope,
                                           const String& SourceScope, const String& SourceMemberScope,
                                           std::vector<TBindCompDesignExpression>& List) {
  // The base part runs first, so the entries common to all lists lead and those of the link
  // follow.
  TBindListDesigner::AddExpressions(DataBinding, ControlScope, SourceScope, SourceMemberScope, List);
  // The parameter has the general list type, and the position and parse collections are reached
  // only through this cast. The base call keeps its closure to itself, so a second one is made for
  // the same binding.
  auto& link = CheckedCast<skarrow::TCustomBindListLink>(&DataBinding);
  const TClosure closure = MakeClosure(*this, link);
  AddCollectionExpressions(
      closure, ControlScope,
      {&link.PosControlExpressions, SourceScope, 1, TOperations::NoAssignToSource, ExprKind::PositionControl, {}},
      List);
  // Position source and parse expressions assign to the source, hence kind 0 with
  // NoAssignToControl, the reverse of the position control expressions above.
  AddCollectionExpressions(
      closure, ControlScope,
      {&link.PosSourceExpressions, SourceScope, 0, TOperations::NoAssignToControl, ExprKind::PositionSource, {}}, List);
  AddCollectionExpressions(
      closure, ControlScope,
      {&link.ParseExpressions, SourceScope, 0, TOperations::NoAssignToControl, ExprKind::ParseItem, sParse}, List);
}

void TBindListLinkDesigner::AddExpressionCollections(TCustomBindList& DataBinding,
                                                     std::vector<TBindCompDesignExpressionCollection>& List) {
  // Base first, as in AddExpressions. The full order is format control, clear control, format,
  // position control, position source, parse.
  TBindListDesigner::AddExpressionCollections(DataBinding, List);
  auto& link = CheckedCast<skarrow::TCustomBindListLink>(&DataBinding);
  List.push_back(ExpressionCollection(sPosControl, link.PosControlExpressions));
  List.push_back(ExpressionCollection(sPosSource, link.PosSourceExpressions));
  List.push_back(ExpressionCollection(sParse, link.ParseExpressions));
}

// --- TBindCompDelegateDesigner ---

bool TBindCompDelegateDesigner::IsReadOnly(TContainedBindComponent*, const TBindCompDesignExpression&) {
  // What this designer lists belongs to the delegate, which has a designer of its own, so all
  // three overloads report read-only whatever they are asked about.
  return true;
}

bool TBindCompDelegateDesigner::IsReadOnly(TContainedBindComponent*, TCollectionItem*) {
  return true;
}

bool TBindCompDelegateDesigner::IsReadOnly(TContainedBindComponent*, TCollection*) {
  return true;
}

// Looks up the designer by the delegate's run-time class, so the delegate is described as it would
// be on its own. Both outputs are assigned in every case: on false, Delegate may be set while
// Designer is null, so callers must go by the return value.
bool TBindCompDelegateDesigner::TryGetDelegates(TContainedBindComponent* DataBinding,
                                                TContainedBindComponent*& Delegate,
                                                ComPtr<IBindCompDesigner>& Designer) {
  Delegate = GetDelegate(DataBinding);
  Designer = Delegate ? skarrow::GetBindCompDesigner(pantil::GetClassInfo(*Delegate)) : nullptr;
  return Delegate && Designer;
}

String TBindCompDelegateDesigner::GetDescription(TContainedBindComponent* DataBinding) {
  TContainedBindComponent* delegate = nullptr;
  ComPtr<IBindCompDesigner> designer;
  // The designer is handed the delegate and not DataBinding, because it casts its argument to the
  // class it serves. Without a delegate or a designer the description is empty.
  return TryGetDelegates(DataBinding, delegate, designer) ? designer->GetDescription(delegate) : String();
}

std::vector<TBindCompDesignExpression> TBindCompDelegateDesigner::GetExpressions(
    TContainedBindComponent* DataBinding, TBindCompDesignerExpressionTypes& Types) {
  TContainedBindComponent* delegate = nullptr;
  ComPtr<IBindCompDesigner> designer;
  // Types is written only by the delegate's designer; when there is none, it keeps what the caller
  // passed in.
  if (!TryGetDelegates(DataBinding, delegate, designer)) return {};
  return designer->GetExpressions(delegate, Types);
}

std::vector<TBindCompDesignExpressionCollection> TBindCompDelegateDesigner::GetExpressionCollections(
    TContainedBindComponent* DataBinding) {
  TContainedBindComponent* delegate = nullptr;
  ComPtr<IBindCompDesigner> designer;
  if (!TryGetDelegates(DataBinding, delegate, designer)) return {};
  return designer->GetExpressionCollections(delegate);
}

// --- Register ---

namespace bindcompdesigners {

namespace {

// Makes one designer object, shared by all bindings that resolve to TBinding, so a designer should
// keep nothing about a single binding in its fields. The ComPtr owns it from the start.
template <class TBinding, class TDesigner>
void RegisterDesigner() {
  skarrow::RegisterBindCompDesigner(skarrow::BindClassOf<TBinding>(), ComPtr<IBindCompDesigner>(new TDesigner));
}

}  // namespace

// The order matters for classes that are not registered themselves, since GetDesigner searches
// their bases from the latest registration back. TCustomBindList stands before
// TCustomBindListLink, so a class derived from the link meets the link first; swapped, it would
// get TBindListDesigner and lose its position and parse expressions. A new entry belongs after
// those of its bases.
void Register() {
  RegisterDesigner<skarrow::TCustomBindExpression, TBindExpressionDesigner>();
  RegisterDesigner<skarrow::TCustomBindExprItems, TBindExprItemsDesigner>();
  RegisterDesigner<skarrow::TCustomBindLink, TBindLinkDesigner>();
  RegisterDesigner<TCustomBindList, TBindListDesigner>();
  RegisterDesigner<skarrow::TCustomBindGridLink, TBindGridLinkDesigner>();
  RegisterDesigner<skarrow::TCustomBindListLink, TBindListLinkDesigner>();
  RegisterDesigner<skarrow::TCustomBindGridList, TBindGridListDesigner>();
  RegisterDesigner<skarrow::TCustomBindPosition, TBindPositionDesigner>();
}

}  // namespace bindcompdesigners

}  // namespace wirebench
