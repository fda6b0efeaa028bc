/*
 * Runs the expressions of binding components, reading from or assigning between a control
 * component and a source component through the expression evaluator. The public operations
 * describe themselves in a TBindCall and go through Perform, which lets an installed runner carry
 * out the work. Expressions end in EvaluateControl, EvaluateSource, AssignControl or AssignSource,
 * which pick the scope for each side. Lists of assignments run in item order; an exception stops
 * the rest, and items already written stay written.
 */
#include "platform/skarrow/bindexpressions.h"

#include "platform/skarrow/bindeval.h"

namespace skarrow {

namespace {

// Shared by all binding components; while it is null, Perform does the work directly.
TBindOperationRunner* operationRunner = nullptr;

// Goes through the Execute methods, so each assignment is an operation of its own for the runner,
// nested in the EvaluateFormat or EvaluateClear that asked for it.
void AssignInDirection(TCommonBindComponent& Binding, TExpressionDirection Direction, const String& ControlExpression,
                       const String& SourceExpression) {
  if (Direction == TExpressionDirection::ControlToSource)
    Binding.ExecuteAssignToSourceExpression(ControlExpression, SourceExpression, nullptr,
                                            TBindCompExpressionType::Expression);
  else
    Binding.ExecuteAssignToControlExpression(ControlExpression, SourceExpression, nullptr,
                                             TBindCompExpressionType::Expression);
}

void AssignItemsInDirection(TCommonBindComponent& Binding, const TExpressionsDir& Items) {
  for (Integer i = 0; i < Items.Count(); ++i)
    AssignInDirection(Binding, Items.Items(i)->Direction, Items.Items(i)->ControlExpression,
                      Items.Items(i)->SourceExpression);
}

}  // namespace

TBindOperationRunner* SetBindOperationRunner(TBindOperationRunner* Runner) {
  // The former runner is handed back so that a caller can reinstall it later; neither runner is
  // deleted here.
  TBindOperationRunner* previous = operationRunner;
  operationRunner = Runner;
  return previous;
}

void TCommonBindComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TContainedBindComponent::Notification(AComponent, Operation);
  // Forgets a source component that is being removed; otherwise later expressions would use a
  // dangling pointer as their scope.
  if (Operation == opRemove && AComponent == sourceComponent_) sourceComponent_ = nullptr;
}

void TCommonBindComponent::Perform(const TBindCall& Call, const TValueCallback& Callback,
                                   const std::function<ComPtr<IValue>()>& Work) {
  // With a runner installed, its answer is what Callback gets. Work may hold references to the
  // caller's parameters, so a runner must not keep it and call it after Run has returned.
  const ComPtr<IValue> value = operationRunner ? operationRunner->Run(*this, Call, Work) : Work();
  // Not reached when the work raises, so Callback gets a value only from an operation that
  // completed.
  if (Callback) Callback(value);
}

ComPtr<IValue> TCommonBindComponent::EvaluateControl(const String& Expression) {
  return MakeValue(EvaluateBindExpression(Expression, {ControlComponent(), BindingsList()}));
}

ComPtr<IValue> TCommonBindComponent::EvaluateSource(const String& Expression) {
  return MakeValue(EvaluateBindExpression(Expression, {SourceComponent(), BindingsList()}));
}

ComPtr<IValue> TCommonBindComponent::AssignControl(const String& ControlExpression, const String& SourceExpression) {
  // Evaluated in full before the target is resolved: when the source expression raises, nothing is
  // written.
  const TValue value = EvaluateBindExpression(SourceExpression, {SourceComponent(), BindingsList()});
  return MakeValue(AssignBindExpression(ControlExpression, {ControlComponent(), BindingsList()}, value));
}

ComPtr<IValue> TCommonBindComponent::AssignSource(const String& ControlExpression, const String& SourceExpression) {
  // The reverse of AssignControl: the control side is read and the source side written, though the
  // parameters keep their order.
  const TValue value = EvaluateBindExpression(ControlExpression, {ControlComponent(), BindingsList()});
  return MakeValue(AssignBindExpression(SourceExpression, {SourceComponent(), BindingsList()}, value));
}

void TCommonBindComponent::AssignToControl(const TExpressions& Items) {
  for (Integer i = 0; i < Items.Count(); ++i)
    AssignControl(Items.Items(i)->ControlExpression, Items.Items(i)->SourceExpression);
}

void TCommonBindComponent::AssignToSource(const TExpressions& Items) {
  for (Integer i = 0; i < Items.Count(); ++i)
    AssignSource(Items.Items(i)->ControlExpression, Items.Items(i)->SourceExpression);
}

void TCommonBindComponent::EvaluateControlExpression(const String& Expression, const TValueCallback& Callback,
                                                     TBindCompExpressionType Kind) {
  // Kind only travels in the call record for the runner; the evaluation here does not depend on
  // it.
  Perform({u"EvaluateControlExpression", -1, Expression, {}, Kind}, Callback,
          [&] { return EvaluateControl(Expression); });
}

void TCommonBindComponent::EvaluateSourceExpression(const String& Expression, const TValueCallback& Callback,
                                                    TBindCompExpressionType Kind) {
  Perform({u"EvaluateSourceExpression", -1, {}, Expression, Kind}, Callback,
          [&] { return EvaluateSource(Expression); });
}

void TCommonBindComponent::ExecuteAssignToControlExpression(const String& ControlExpression,
                                                            const String& SourceExpression,
                                                            const TValueCallback& Callback,
                                                            TBindCompExpressionType Kind) {
  Perform({u"ExecuteAssignToControlExpression", -1, ControlExpression, SourceExpression, Kind}, Callback,
          [&] { return AssignControl(ControlExpression, SourceExpression); });
}

void TCommonBindComponent::ExecuteAssignToSourceExpression(const String& ControlExpression,
                                                           const String& SourceExpression,
                                                           const TValueCallback& Callback,
                                                           TBindCompExpressionType Kind) {
  Perform({u"ExecuteAssignToSourceExpression", -1, ControlExpression, SourceExpression, Kind}, Callback,
          [&] { return AssignSource(ControlExpression, SourceExpression); });
}

void TCustomBindExpression::EvaluateFormat() {
  Perform({u"EvaluateFormat", -1, {}, {}, TBindCompExpressionType::Expression}, nullptr, [this] {
    AssignInDirection(*this, Direction, controlExpression_, sourceExpression_);
    // The empty pointer says that the operation as a whole has no value; the assignment inside
    // reports its own to the runner.
    return ComPtr<IValue>();
  });
}

void TCustomBindExprItems::EvaluateFormat() {
  Perform({u"EvaluateFormat", -1, {}, {}, TBindCompExpressionType::Expression}, nullptr, [this] {
    // Each item carries its own direction, so one list can write to both sides.
    AssignItemsInDirection(*this, FormatExpressions);
    return ComPtr<IValue>();
  });
}

void TCustomBindExprItems::EvaluateClear() {
  Perform({u"EvaluateClear", -1, {}, {}, TBindCompExpressionType::Expression}, nullptr, [this] {
    AssignItemsInDirection(*this, ClearExpressions);
    return ComPtr<IValue>();
  });
}

void TCustomBindList::FillList() {
  Perform({u"FillList", -1, {}, {}, TBindCompExpressionType::Expression}, nullptr, [this] {
    // Calls AssignControl for each item without a further Perform, so a runner sees a single
    // FillList operation, however many items there are.
    AssignToControl(FormatControlExpressions);
    return ComPtr<IValue>();
  });
}

void TCustomBindList::ClearList() {
  Perform({u"ClearList", -1, {}, {}, TBindCompExpressionType::Expression}, nullptr, [this] {
    AssignToControl(ClearControlExpressions);
    return ComPtr<IValue>();
  });
}

}  // namespace skarrow
