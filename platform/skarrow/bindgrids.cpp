/*
 * Runs each grid operation through the inherited Perform, pairing a TBindCall that describes it
 * with a lambda that does the work. A column contributes only its index to the call: the lambdas
 * get the expressions but no column, so evaluating for column 2 gives the same result as
 * evaluating for the binding itself. Filling and clearing concern the whole grid and pass -1 as
 * the index.
 */
#include "platform/skarrow/bindgrids.h"

namespace skarrow {

void TCustomBindGrid::EvaluateControlExpression(TCollectionItem* Column, const String& Expression,
                                                const TValueCallback& Callback, TBindCompExpressionType Kind) {
  // Column is dereferenced here, so it must not be null. The lambda holds Expression by reference
  // and must not be run after this call returns.
  Perform({u"EvaluateControlExpression", Column->Index(), Expression, {}, Kind}, Callback,
          [&] { return EvaluateControl(Expression); });
}

void TCustomBindGrid::EvaluateSourceExpression(TCollectionItem* Column, const String& Expression,
                                               const TValueCallback& Callback, TBindCompExpressionType Kind) {
  Perform({u"EvaluateSourceExpression", Column->Index(), {}, Expression, Kind}, Callback,
          [&] { return EvaluateSource(Expression); });
}

void TCustomBindGrid::ExecuteAssignToControlExpression(TCollectionItem* Column, const String& ControlExpression,
                                                       const String& SourceExpression, const TValueCallback& Callback,
                                                       TBindCompExpressionType Kind) {
  Perform({u"ExecuteAssignToControlExpression", Column->Index(), ControlExpression, SourceExpression, Kind}, Callback,
          [&] { return AssignControl(ControlExpression, SourceExpression); });
}

void TCustomBindGrid::AssignColumnToSource(const char16_t* Operation, TCollectionItem* Column,
                                           const String& ControlExpression, const String& SourceExpression,
                                           const TValueCallback& Callback, TBindCompExpressionType Kind) {
  // The caller supplies the name because the two grid kinds report the same work differently, one
  // as ExecuteAssignToSourceExpression and the other as ExecuteAssignItemToSourceExpression.
  Perform({Operation, Column->Index(), ControlExpression, SourceExpression, Kind}, Callback,
          [&] { return AssignSource(ControlExpression, SourceExpression); });
}

void TCustomBindGrid::FillGrid() {
  Perform({u"FillGrid", -1, {}, {}, TBindCompExpressionType::Expression}, nullptr, [this] {
    AssignToControl(FormatControlExpressions);
    // Several items may have been assigned, so there is no single value to report; the null
    // callback matches this.
    return ComPtr<IValue>();
  });
}

void TCustomBindGrid::ClearGrid() {
  Perform({u"ClearGrid", -1, {}, {}, TBindCompExpressionType::Expression}, nullptr, [this] {
    AssignToControl(ClearControlExpressions);
    return ComPtr<IValue>();
  });
}

}  // namespace skarrow
