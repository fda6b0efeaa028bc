#include "platform/skarrow/bindgrids.h"

namespace skarrow {

void TCustomBindGrid::EvaluateControlExpression(TCollectionItem* Column, const String& Expression,
                                                const TValueCallback& Callback, TBindCompExpressionType Kind) {
  Perform({u"EvaluateControlExpression", Column->Index(), Expression, {}, Kind}, Callback);
}

void TCustomBindGrid::EvaluateSourceExpression(TCollectionItem* Column, const String& Expression,
                                               const TValueCallback& Callback, TBindCompExpressionType Kind) {
  Perform({u"EvaluateSourceExpression", Column->Index(), {}, Expression, Kind}, Callback);
}

void TCustomBindGrid::ExecuteAssignToControlExpression(TCollectionItem* Column, const String& ControlExpression,
                                                       const String& SourceExpression, const TValueCallback& Callback,
                                                       TBindCompExpressionType Kind) {
  Perform({u"ExecuteAssignToControlExpression", Column->Index(), ControlExpression, SourceExpression, Kind}, Callback);
}

void TCustomBindGrid::AssignColumnToSource(const char16_t* Operation, TCollectionItem* Column,
                                           const String& ControlExpression, const String& SourceExpression,
                                           const TValueCallback& Callback, TBindCompExpressionType Kind) {
  Perform({Operation, Column->Index(), ControlExpression, SourceExpression, Kind}, Callback);
}

void TCustomBindGrid::FillGrid() {
  Calls.push_back({u"FillGrid", -1, {}, {}, TBindCompExpressionType::Expression});
}

void TCustomBindGrid::ClearGrid() {
  Calls.push_back({u"ClearGrid", -1, {}, {}, TBindCompExpressionType::Expression});
}

}  // namespace skarrow
