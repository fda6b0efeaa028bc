#include "platform/skarrow/bindexpressions.h"

namespace skarrow {

void TCommonBindComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TContainedBindComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == sourceComponent_) sourceComponent_ = nullptr;
}

void TCommonBindComponent::Perform(TBindCall Call, const TValueCallback& Callback) {
  Calls.push_back(std::move(Call));
  if (Callback) Callback(ScriptedValue);
}

void TCommonBindComponent::EvaluateControlExpression(const String& Expression, const TValueCallback& Callback,
                                                     TBindCompExpressionType Kind) {
  Perform({u"EvaluateControlExpression", -1, Expression, {}, Kind}, Callback);
}

void TCommonBindComponent::EvaluateSourceExpression(const String& Expression, const TValueCallback& Callback,
                                                    TBindCompExpressionType Kind) {
  Perform({u"EvaluateSourceExpression", -1, {}, Expression, Kind}, Callback);
}

void TCommonBindComponent::ExecuteAssignToControlExpression(const String& ControlExpression,
                                                            const String& SourceExpression,
                                                            const TValueCallback& Callback,
                                                            TBindCompExpressionType Kind) {
  Perform({u"ExecuteAssignToControlExpression", -1, ControlExpression, SourceExpression, Kind}, Callback);
}

void TCommonBindComponent::ExecuteAssignToSourceExpression(const String& ControlExpression,
                                                           const String& SourceExpression,
                                                           const TValueCallback& Callback,
                                                           TBindCompExpressionType Kind) {
  Perform({u"ExecuteAssignToSourceExpression", -1, ControlExpression, SourceExpression, Kind}, Callback);
}

void TCustomBindExpression::EvaluateFormat() {
  Calls.push_back({u"EvaluateFormat", -1, {}, {}, TBindCompExpressionType::Expression});
}

void TCustomBindExprItems::EvaluateFormat() {
  Calls.push_back({u"EvaluateFormat", -1, {}, {}, TBindCompExpressionType::Expression});
}

void TCustomBindExprItems::EvaluateClear() {
  Calls.push_back({u"EvaluateClear", -1, {}, {}, TBindCompExpressionType::Expression});
}

void TCustomBindList::FillList() {
  Calls.push_back({u"FillList", -1, {}, {}, TBindCompExpressionType::Expression});
}

void TCustomBindList::ClearList() {
  Calls.push_back({u"ClearList", -1, {}, {}, TBindCompExpressionType::Expression});
}

}  // namespace skarrow
