// The operations the expression designers put into their records. One
// closure serves every operation of one GetExpressions call: it holds the
// designer and watches the binding, so a record kept after its binding was
// destroyed finds no binding to work on (its operations then do nothing)
// instead of freed memory.
#pragma once

#include <memory>
#include <vector>

#include "bindings/bindcompdesigners.h"

namespace wirebench::bindcompdesigners {

using skarrow::TExpressionItem;

class TExpressionClosure {
 public:
  TExpressionClosure(TCommonBindComponentDesigner& Designer, TCommonBindComponent& DataBinding);
  ~TExpressionClosure();
  TExpressionClosure(const TExpressionClosure&) = delete;
  TExpressionClosure& operator=(const TExpressionClosure&) = delete;
  // Null once the binding is destroyed.
  TCommonBindComponent* Binding() const;

 private:
  class TWatch;
  // Held only to keep the designer as long as its records.
  ComPtr<IBindCompDesigner> designer_;
  std::unique_ptr<TWatch> watch_;
};
using TClosure = std::shared_ptr<const TExpressionClosure>;

TClosure MakeClosure(TCommonBindComponentDesigner& Designer, TCommonBindComponent& DataBinding);

// DataBinding as T; EInvalidCast "Invalid class typecast" when it is not one.
template <class T>
T& CheckedCast(TContainedBindComponent* DataBinding) {
  auto* result = dynamic_cast<T*>(DataBinding);
  if (!result) throw EInvalidCast(u"Invalid class typecast");
  return *result;
}

enum class TOperations { AllSix, NoAssignToSource, NoAssignToControl };

// The expressions of one collection of the binding, one record per item:
// named by the item's index, whose saves find their item by that index
// again.
struct TCollectionRule {
  TCollection* Collection = nullptr;
  String SourceScope;
  skarrow::TBindCompDesignerAssignKind AssignKind = 0;
  TOperations Operations = TOperations::AllSix;
  TBindCompExpressionType Kind = TBindCompExpressionType::Expression;
  String CollectionName;
  // For items with a direction: the assign kind follows it.
  skarrow::TBindCompDesignerAssignKind (*DirectedAssignKind)(skarrow::TExpressionDirection) = nullptr;
};

void AddCollectionExpressions(const TClosure& Closure, const String& ControlScope, const TCollectionRule& Rule,
                              std::vector<TBindCompDesignExpression>& List);

// The evaluate and assign operations that Operations names, through the
// binding itself with Kind.
void SetBindingOperations(TBindCompDesignExpression& Expression, const TClosure& Closure, TBindCompExpressionType Kind,
                          TOperations Operations);

TBindCompDesignExpressionCollection ExpressionCollection(const String& Name, TCollection& Collection,
                                                         TCollectionItem* ParentItem = nullptr);

}  // namespace wirebench::bindcompdesigners
