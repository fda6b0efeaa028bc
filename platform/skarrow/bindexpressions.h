// The binding components that carry expressions. Expressions are texts the
// framework's engine evaluates; this framework keeps no expression language:
// each evaluate or assign operation records the call and reports the value
// its component was scripted to answer (nil when none), so designers and
// editors can be driven and checked.
#pragma once

#include <vector>

#include "platform/skarrow/binddesign.h"

namespace skarrow {

// 0: from source to control, 1: from control to source, 2: both ways.
enum class TExpressionDirection : Byte { SourceToControl, ControlToSource, Bidirectional };

class TExpressionItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  String ControlExpression;
  String SourceExpression;
};

class TExpressionItemDir : public TExpressionItem {
 public:
  using TExpressionItem::TExpressionItem;
  TExpressionDirection Direction = TExpressionDirection::SourceToControl;
};

// A collection of expression items of one kind.
template <class TItem>
class TExpressionCollection : public TOwnedCollection {
 public:
  explicit TExpressionCollection(TPersistent* AOwner) : TOwnedCollection(AOwner, ItemClassOf<TItem>()) {}
  TItem* Items(Integer Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }
  TItem* AddExpression() { return static_cast<TItem*>(Add()); }
};
using TExpressions = TExpressionCollection<TExpressionItem>;
using TExpressionsDir = TExpressionCollection<TExpressionItemDir>;

// One evaluate or assign call: the operation's name, the column (-1 for the
// component itself), the texts and the kind.
struct TBindCall {
  String Operation;
  Integer Column = -1;
  String ControlExpression;
  String SourceExpression;
  TBindCompExpressionType Kind = TBindCompExpressionType::Expression;
};

class TCommonBindComponent : public TContainedBindComponent {
 public:
  using TContainedBindComponent::TContainedBindComponent;

  TComponent* SourceComponent() const { return sourceComponent_; }
  // The binding forgets the source when the source is destroyed.
  void SetSourceComponent(TComponent* Value) { SetLinkedComponent(sourceComponent_, Value); }
  virtual String GetSourceMemberName() const { return sourceMemberName_; }
  void SetSourceMemberName(const String& Value) { sourceMemberName_ = Value; }

  virtual void EvaluateControlExpression(const String& Expression, const TValueCallback& Callback,
                                         TBindCompExpressionType Kind);
  virtual void EvaluateSourceExpression(const String& Expression, const TValueCallback& Callback,
                                        TBindCompExpressionType Kind);
  virtual void ExecuteAssignToControlExpression(const String& ControlExpression, const String& SourceExpression,
                                                const TValueCallback& Callback, TBindCompExpressionType Kind);
  virtual void ExecuteAssignToSourceExpression(const String& ControlExpression, const String& SourceExpression,
                                               const TValueCallback& Callback, TBindCompExpressionType Kind);

  // Every evaluate, assign, fill and clear call, in order.
  std::vector<TBindCall> Calls;
  // What each evaluate and assign call reports; nil when unset.
  ComPtr<IValue> ScriptedValue;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Records Call and reports the scripted value to Callback (when set).
  void Perform(TBindCall Call, const TValueCallback& Callback);

 private:
  TComponent* sourceComponent_ = nullptr;
  String sourceMemberName_;
};

class TCustomBindExpression : public TCommonBindComponent {
 public:
  using TCommonBindComponent::TCommonBindComponent;
  const String& ControlExpression() const { return controlExpression_; }
  void SetControlExpression(const String& Value) { controlExpression_ = Value; }
  const String& SourceExpression() const { return sourceExpression_; }
  void SetSourceExpression(const String& Value) { sourceExpression_ = Value; }
  TExpressionDirection Direction = TExpressionDirection::SourceToControl;
  // Evaluates the expression; recorded as a call named "EvaluateFormat".
  virtual void EvaluateFormat();

 private:
  String controlExpression_;
  String sourceExpression_;
};
class TBindExpression : public TCustomBindExpression {
 public:
  using TCustomBindExpression::TCustomBindExpression;
};

class TCustomBindExprItems : public TCommonBindComponent {
 public:
  using TCommonBindComponent::TCommonBindComponent;
  TExpressionsDir FormatExpressions{this};
  TExpressionsDir ClearExpressions{this};
  // Recorded as calls named "EvaluateFormat" and "EvaluateClear".
  virtual void EvaluateFormat();
  virtual void EvaluateClear();
};
class TBindExprItems : public TCustomBindExprItems {
 public:
  using TCustomBindExprItems::TCustomBindExprItems;
};

class TCustomBindLink : public TCommonBindComponent {
 public:
  using TCommonBindComponent::TCommonBindComponent;
  TExpressions FormatExpressions{this};
  TExpressions ParseExpressions{this};
  TExpressions ClearExpressions{this};
};
class TBindLink : public TCustomBindLink {
 public:
  using TCustomBindLink::TCustomBindLink;
};

class TCustomBindPosition : public TCommonBindComponent {
 public:
  using TCommonBindComponent::TCommonBindComponent;
  TExpressions PosControlExpressions{this};
  TExpressions PosSourceExpressions{this};
  TExpressions PosClearExpressions{this};
};
class TBindPosition : public TCustomBindPosition {
 public:
  using TCustomBindPosition::TCustomBindPosition;
};

class TCustomBindList : public TCommonBindComponent {
 public:
  using TCommonBindComponent::TCommonBindComponent;
  TExpressions FormatExpressions{this};
  TExpressions FormatControlExpressions{this};
  TExpressions ClearControlExpressions{this};
  // Recorded as calls named "FillList" and "ClearList".
  void FillList();
  void ClearList();
};
class TBindList : public TCustomBindList {
 public:
  using TCustomBindList::TCustomBindList;
};

class TCustomBindListLink : public TCustomBindList {
 public:
  using TCustomBindList::TCustomBindList;
  TExpressions PosControlExpressions{this};
  TExpressions PosSourceExpressions{this};
  TExpressions ParseExpressions{this};
};
class TBindListLink : public TCustomBindListLink {
 public:
  using TCustomBindListLink::TCustomBindListLink;
};

}  // namespace skarrow
