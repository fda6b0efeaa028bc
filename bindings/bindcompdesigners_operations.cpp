/*
 * Builds expression records whose operations may outlive the binding they work on. Each operation
 * holds a shared closure and asks it for the binding at every call; once the binding is destroyed
 * the closure answers null and the operation does nothing. A designer makes one closure per
 * request and passes it on with a rule for each collection, from which one record per item is
 * made.
 */
#include "bindings/bindcompdesigners_operations.h"

#include "platform/rtl/sysutils.h"

namespace wirebench::bindcompdesigners {

// A component of no owner linked to the binding, which hears when the
// binding is destroyed.
class TExpressionClosure::TWatch : public TComponent {
 public:
  // With no owner, only the closure's unique_ptr frees the watch. The binding is set through the
  // link rather than by plain assignment, because the link is what brings the removal notice.
  explicit TWatch(TCommonBindComponent& DataBinding) : TComponent(nullptr) {
    SetLinkedComponent(binding_, &DataBinding);
  }
  TCommonBindComponent* Binding() const { return binding_; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Notices may concern other components, hence the comparison. Clearing the pointer here is
    // what turns the operations into no-ops.
    if (Operation == opRemove && AComponent == binding_) binding_ = nullptr;
  }

 private:
  TCommonBindComponent* binding_ = nullptr;
};

TExpressionClosure::TExpressionClosure(TCommonBindComponentDesigner& Designer, TCommonBindComponent& DataBinding)
    : designer_(&Designer), watch_(std::make_unique<TWatch>(DataBinding)) {}

// Defined here because unique_ptr needs the complete TWatch to delete it, and the class is
// complete only in this file.
TExpressionClosure::~TExpressionClosure() = default;

// The answer can turn null between two calls, so operations ask each time instead of keeping the
// pointer.
TCommonBindComponent* TExpressionClosure::Binding() const {
  return watch_->Binding();
}

TClosure MakeClosure(TCommonBindComponentDesigner& Designer, TCommonBindComponent& DataBinding) {
  return std::make_shared<const TExpressionClosure>(Designer, DataBinding);
}

// Sets the assignments that Operations allows and both evaluations; a disallowed assignment is
// left as it was, empty in a new record. Saving is not set here, because it depends on the
// collection the item lives in.
void SetBindingOperations(TBindCompDesignExpression& Expression, const TClosure& Closure, TBindCompExpressionType Kind,
                          TOperations Operations) {
  if (Operations != TOperations::NoAssignToControl)
    Expression.ExecuteAssignToControl = [Closure, Kind](const String&, const String& ControlText,
                                                        const String& SourceText, const TValueCallback& Callback) {
      if (TCommonBindComponent* binding = Closure->Binding())
        TCommonBindComponentDesigner::ExecuteAssignToControlExpression(*binding, ControlText, SourceText, Callback,
                                                                       Kind);
    };
  if (Operations != TOperations::NoAssignToSource)
    Expression.ExecuteAssignToSource = [Closure, Kind](const String&, const String& ControlText,
                                                       const String& SourceText, const TValueCallback& Callback) {
      if (TCommonBindComponent* binding = Closure->Binding())
        TCommonBindComponentDesigner::ExecuteAssignToSourceExpression(*binding, ControlText, SourceText, Callback,
                                                                      Kind);
    };
  Expression.ExecuteControl = [Closure, Kind](const String&, const String& Text, const TValueCallback& Callback) {
    if (TCommonBindComponent* binding = Closure->Binding()) binding->EvaluateControlExpression(Text, Callback, Kind);
  };
  Expression.ExecuteSource = [Closure, Kind](const String&, const String& Text, const TValueCallback& Callback) {
    if (TCommonBindComponent* binding = Closure->Binding()) binding->EvaluateSourceExpression(Text, Callback, Kind);
  };
}

namespace {

// The item whose index Name holds: EConvertError when Name is no number,
// EListError when no item has that index.
TExpressionItem& ItemNamed(TCollection& Collection, const String& Name) {
  // The cast is unchecked: the collection must hold expression items.
  return static_cast<TExpressionItem&>(*Collection.Items(StrToInt(Name)));
}

}  // namespace

void AddCollectionExpressions(const TClosure& Closure, const String& ControlScope, const TCollectionRule& Rule,
                              std::vector<TBindCompDesignExpression>& List) {
  // Copied out of Rule because callers pass a temporary, while the save operations below keep the
  // pointer long after this call.
  TCollection* collection = Rule.Collection;
  for (Integer i = 0; i < collection->Count(); ++i) {
    auto& item = static_cast<TExpressionItem&>(*collection->Items(i));
    TBindCompDesignExpression expression;
    // Three items are named "0", "1" and "2". The save operations turn the name they are given
    // back into an index.
    expression.Name = IntToStr(i);
    expression.ControlScope = ControlScope;
    expression.ControlExpression = item.ControlExpression;
    expression.SourceScope = Rule.SourceScope;
    expression.SourceExpression = item.SourceExpression;
    SetBindingOperations(expression, Closure, Rule.Kind, Rule.Operations);
    // The collection belongs to the binding: it is there while the binding is.
    expression.SaveControl = [Closure, collection](const String& Name, const String& Text) {
      if (Closure->Binding()) ItemNamed(*collection, Name).ControlExpression = Text;
    };
    expression.SaveSource = [Closure, collection](const String& Name, const String& Text) {
      if (Closure->Binding()) ItemNamed(*collection, Name).SourceExpression = Text;
    };
    expression.CollectionItem = &item;
    expression.CollectionName = Rule.CollectionName;
    // With a DirectedAssignKind function the kind follows each item's own direction, so it may be
    // set only for collections whose items are TExpressionItemDir. Without one, all items share
    // the rule's fixed kind.
    expression.AssignKind = Rule.DirectedAssignKind
                                ? Rule.DirectedAssignKind(static_cast<skarrow::TExpressionItemDir&>(item).Direction)
                                : Rule.AssignKind;
    List.push_back(std::move(expression));
  }
}

// ParentItem is the column for a collection inside a grid column.
TBindCompDesignExpressionCollection ExpressionCollection(const String& Name, TCollection& Collection,
                                                         TCollectionItem* ParentItem) {
  return {Name, &Collection, ParentItem, skarrow::TBindCompDesignerCollectionType::Expressions};
}

}  // namespace wirebench::bindcompdesigners
