// The binding components that carry expressions. Expressions are texts of
// the framework's expression language (bindeval.h): a control expression
// is evaluated with the binding's control as its scope, a source
// expression with its source component; an assignment evaluates one side
// and writes the value to the other. Each operation reports its value to
// the caller's callback and raises EEvaluatorError when it cannot be done.
#pragma once

#include <functional>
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

// One operation a binding starts: the operation's name, the column (-1 for
// the component itself), the texts and the kind.
struct TBindCall {
  String Operation;
  Integer Column = -1;
  String ControlExpression;
  String SourceExpression;
  TBindCompExpressionType Kind = TBindCompExpressionType::Expression;
};

class TCommonBindComponent;

// What carries out the operations bindings start. Without one in place the
// engine does each operation's work itself; one put in place (a test's, to
// see what the editors ask for) answers for every binding.
class TBindOperationRunner {
 public:
  virtual ~TBindOperationRunner() = default;
  // The value Call reports; Work does what the engine does for it.
  virtual ComPtr<IValue> Run(TCommonBindComponent& Binding, const TBindCall& Call,
                             const std::function<ComPtr<IValue>()>& Work) = 0;
};
// Puts Runner in place (null: none) and answers the one it replaces.
TBindOperationRunner* SetBindOperationRunner(TBindOperationRunner* Runner);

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

 protected:
  // Assign each item: the source's value to the control, or the control's
  // value to the source.
  void AssignToControl(const TExpressions& Items);
  void AssignToSource(const TExpressions& Items);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Runs Call, whose work is Work, and reports its value to Callback (when
  // set).
  void Perform(const TBindCall& Call, const TValueCallback& Callback, const std::function<ComPtr<IValue>()>& Work);
  // The operations' work: the value of Expression on one side, and the
  // value written by an assignment to one side.
  ComPtr<IValue> EvaluateControl(const String& Expression);
  ComPtr<IValue> EvaluateSource(const String& Expression);
  ComPtr<IValue> AssignControl(const String& ControlExpression, const String& SourceExpression);
  ComPtr<IValue> AssignSource(const String& ControlExpression, const String& SourceExpression);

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
  // Assigns the expression in its direction (both ways: to the control);
  // runs as an operation named "EvaluateFormat".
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
  // Assign each format, or clear, expression in its direction (both ways:
  // to the control); run as operations named "EvaluateFormat" and
  // "EvaluateClear".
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
  // Assign the format, or clear, control expressions to the control; run
  // as operations named "FillList" and "ClearList".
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
