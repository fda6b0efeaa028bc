// The expression designers: one per family of binding components. Each
// tells the design editors what a binding's expressions and expression
// collections are and how to describe the binding, and hands out expression
// records whose operations evaluate, assign and save the expressions through
// the binding. The designers hold nothing between calls; Register puts one
// of each into the framework's designer registry.
#pragma once

#include <vector>

#include "platform/skarrow/bindgrids.h"
#include "platform/skarrow/bindhooks.h"

namespace wirebench {

using namespace rtl;
using skarrow::IBindCompDesigner;
using skarrow::TBindCompDesignerExpressionTypes;
using skarrow::TBindCompDesignExpression;
using skarrow::TBindCompDesignExpressionCollection;
using skarrow::TBindCompExpressionType;
using skarrow::TCollection;
using skarrow::TCollectionItem;
using skarrow::TCommonBindComponent;
using skarrow::TContainedBindCompClass;
using skarrow::TContainedBindComponent;
using skarrow::TCustomBindList;
using skarrow::TValueCallback;

// What every designer answers unless it says otherwise: it binds any
// component, binds its control component through "ControlComponent",
// describes nothing, and nothing of its binding is read-only.
class TBindCompDesigner : public TImplements<TInterfacedObject, IBindCompDesigner> {
 public:
  bool IsReadOnly(TContainedBindComponent* DataBinding, const TBindCompDesignExpression& Expression) override;
  bool IsReadOnly(TContainedBindComponent* DataBinding, TCollectionItem* Item) override;
  bool IsReadOnly(TContainedBindComponent* DataBinding, TCollection* Collection) override;
  String GetDescription(TContainedBindComponent* DataBinding) override;
  bool CanBindComponent(TContainedBindCompClass DataBindingClass, TComponent* Component, IInterface* Designer) override;
  bool BindsComponent(TContainedBindComponent* DataBinding, TComponent* Component) override;
  bool BindsComponentPropertyName(TContainedBindComponent* DataBinding, const String& PropertyName) override;
  // Types {1}, no expressions.
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;
};

// The scope names and descriptions of bindings with a source, and their
// assignments that report the assigned side's new value.
class TCommonBindComponentDesigner : public TBindCompDesigner {
 public:
  // The control component's name; empty without one.
  static String ControlScopeName(TCommonBindComponent& DataBinding);
  // The source component's name; empty without one.
  static String SourceScopeName(TCommonBindComponent& DataBinding);
  // The source's name, then ", " and the source member name when there is one.
  static String SourceMemberScopeName(TCommonBindComponent& DataBinding);
  // Format with %0 the control scope and %1 the source member scope (and %2
  // Count).
  static String FormatDisplayText(TCommonBindComponent& DataBinding, const String& Format);
  static String FormatDisplayText(TCommonBindComponent& DataBinding, const String& Format, Integer Count);
  // Assigns, then reports the control's (source's) value evaluated anew;
  // nil when the assignment reported nil.
  static void ExecuteAssignToControlExpression(TCommonBindComponent& DataBinding, const String& ControlExpression,
                                               const String& SourceExpression, const TValueCallback& Callback,
                                               TBindCompExpressionType Kind);
  static void ExecuteAssignToSourceExpression(TCommonBindComponent& DataBinding, const String& ControlExpression,
                                              const String& SourceExpression, const TValueCallback& Callback,
                                              TBindCompExpressionType Kind);
};

class TBindExpressionDesigner : public TCommonBindComponentDesigner {
 public:
  String GetDescription(TContainedBindComponent* DataBinding) override;
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;
};

class TBindExprItemsDesigner : public TCommonBindComponentDesigner {
 public:
  String GetDescription(TContainedBindComponent* DataBinding) override;
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;
};

class TBindLinkDesigner : public TCommonBindComponentDesigner {
 public:
  String GetDescription(TContainedBindComponent* DataBinding) override;
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;
};

class TBindPositionDesigner : public TCommonBindComponentDesigner {
 public:
  String GetDescription(TContainedBindComponent* DataBinding) override;
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;
};

// Lists: a descendant adds its own expressions and collections after the
// list's. A component that is no list raises EInvalidCast.
class TBindListDesigner : public TCommonBindComponentDesigner {
 public:
  String GetDescription(TContainedBindComponent* DataBinding) override;
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;

 protected:
  virtual void AddExpressions(TCustomBindList& DataBinding, const String& ControlScope, const String& SourceScope,
                              const String& SourceMemberScope, std::vector<TBindCompDesignExpression>& List);
  virtual void AddExpressionCollections(TCustomBindList& DataBinding,
                                        std::vector<TBindCompDesignExpressionCollection>& List);
};

class TBindListLinkDesigner : public TBindListDesigner {
 public:
  String GetDescription(TContainedBindComponent* DataBinding) override;

 protected:
  // A list that is no list link raises EInvalidCast.
  void AddExpressions(TCustomBindList& DataBinding, const String& ControlScope, const String& SourceScope,
                      const String& SourceMemberScope, std::vector<TBindCompDesignExpression>& List) override;
  void AddExpressionCollections(TCustomBindList& DataBinding,
                                std::vector<TBindCompDesignExpressionCollection>& List) override;
};

// Grid lists and grid links: a collection of columns, each column with
// collections of its own, whose expressions go through the grid's
// per-column operations.
class TBindGridListDesigner : public TCommonBindComponentDesigner {
 public:
  String GetDescription(TContainedBindComponent* DataBinding) override;
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;
};

class TBindGridLinkDesigner : public TCommonBindComponentDesigner {
 public:
  String GetDescription(TContainedBindComponent* DataBinding) override;
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;
};

// A binding that contains another binding is described by the contained
// binding's designer, and everything it shows is read-only.
class TBindCompDelegateDesigner : public TBindCompDesigner {
 public:
  bool IsReadOnly(TContainedBindComponent* DataBinding, const TBindCompDesignExpression& Expression) override;
  bool IsReadOnly(TContainedBindComponent* DataBinding, TCollectionItem* Item) override;
  bool IsReadOnly(TContainedBindComponent* DataBinding, TCollection* Collection) override;
  // The contained binding's designer's answers; empty without a contained
  // binding or without a designer for it (the types then stay as they were).
  String GetDescription(TContainedBindComponent* DataBinding) override;
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent* DataBinding,
                                                        TBindCompDesignerExpressionTypes& Types) override;
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(
      TContainedBindComponent* DataBinding) override;

 protected:
  // The binding DataBinding contains; null when none.
  virtual TContainedBindComponent* GetDelegate(TContainedBindComponent* DataBinding) = 0;
  // Whether DataBinding contains a binding that has a designer.
  bool TryGetDelegates(TContainedBindComponent* DataBinding, TContainedBindComponent*& Delegate,
                       ComPtr<IBindCompDesigner>& Designer);
};

namespace bindcompdesigners {
// Registers one designer of each family with the framework, the list's
// before the list link's so that list links find their own.
void Register();
}  // namespace bindcompdesigners

}  // namespace wirebench
