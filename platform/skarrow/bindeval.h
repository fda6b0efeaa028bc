// The framework's expression language (README.md describes it): an
// expression reads the published properties of components, reached from a
// scope component by member paths, and combines literals, arithmetic,
// comparisons and calls of the enabled methods. An assignment writes a
// value through a property's setter, converting it with the enabled output
// converters when its kind is not the property's.
#pragma once

#include "platform/skarrow/bindcomponents.h"
#include "platform/skarrow/bindvalue.h"

namespace skarrow {

// An expression that cannot be evaluated or assigned: malformed text, an
// unknown member or method, a value of the wrong kind, a circular scope.
RTL_DECLARE_EXCEPTION(EEvaluatorError, Exception);

// Where an expression is evaluated: the component whose members it names
// (null: none, so every member is unknown) and the bindings list whose
// methods and output converters are enabled (null: those enabled by
// default).
struct TBindScopeContext {
  TComponent* Scope = nullptr;
  TCustomBindingsList* BindingsList = nullptr;
};

// The value of Expression; raises EEvaluatorError.
TValue EvaluateBindExpression(const String& Expression, const TBindScopeContext& Context);
// Writes Value to the property the member path Target names and answers
// the value written; raises EEvaluatorError.
TValue AssignBindExpression(const String& Target, const TBindScopeContext& Context, const TValue& Value);

}  // namespace skarrow
