/*
 * Checks the binding expression evaluator, from single expressions up to whole binding components.
 * A small form, rebuilt for each test, is read and written through expressions that start either
 * at one control or at a scope standing for the form. Results are compared together with their
 * type name, and errors by message, which in most cases carries a position. The method and
 * converter tests add entries to static factories and take them out at the end, since such entries
 * outlast the fixture.
 */
#include "platform/skarrow/bindeval.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pantil/stdclasses.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindengine.h"
#include "platform/skarrow/bindexpressions.h"

namespace skarrow {
namespace {

// "<type>:<value>" of an evaluated value.
std::string EvalShown(const TValue& Value) {
  String text;
  Integer whole = 0;
  double number = 0;
  bool truth = false;
  std::string shown;
  // Integer is tried before Extended because an integer value also answers as an extended one. The
  // type name put in front keeps Integer:7 apart from a Double that prints the same digits. A
  // value that none of the four casts accepts shows its type name and nothing after the colon.
  if (Value.TryAsString(text))
    shown = StringToUtf8(text);
  else if (Value.TryAsInteger(whole))
    shown = std::to_string(whole);
  else if (Value.TryAsExtended(number))
    shown = StringToUtf8(FloatToStr(number));
  else if (Value.TryAsBoolean(truth))
    shown = truth ? "True" : "False";
  return StringToUtf8(Value.TypeName()) + ":" + shown;
}

// A form holding two edits and a check box, with a scope that offers the
// form's members.
class BindEvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pantil::PublishStandardClasses();
    PublishBindComponentClasses();
    form_.SetName(u"Form1");
    edit1_->SetName(u"Edit1");
    edit1_->SetText(u"hello");
    // The arithmetic cases depend on this 3: (1 + 2) * -Tag is 3 * -3 = -9, and 1.5e1 - Tag is 15
    // - 3 = 12.
    edit1_->SetTag(3);
    edit2_->SetName(u"Edit2");
    edit2_->SetText(u"world");
    check_->SetName(u"Check1");
    check_->SetChecked(true);
    scope_->SetName(u"BindScope1");
    scope_->SetComponent(&form_);
  }

  // Declared before the controls because members are initialised in declaration order and each
  // control takes this form as its owner. The fixture itself never deletes the controls.
  TComponent form_{nullptr};
  pantil::TEdit* edit1_ = new pantil::TEdit(&form_);
  pantil::TEdit* edit2_ = new pantil::TEdit(&form_);
  pantil::TCheckBox* check_ = new pantil::TCheckBox(&form_);
  TBindScope* scope_ = new TBindScope(&form_);
};

TEST_F(BindEvalTest, ExpressionsReadMembersAndCombineLiterals) {
  struct Case {
    const char16_t* Expression;
    bool InScope;
    const char* Shown;
  };
  // These pin the language rules: names match regardless of case, a doubled quote stands for one
  // quote, * binds tighter than +, and / gives a Double even for two integers. A Double operand
  // keeps the result a Double, so 15 - 3 shows as Double:12.
  const Case cases[] = {
      {u"Text", false, "string:hello"},
      {u"Owner.Name", false, "string:Form1"},
      {u"Edit1.Text", true, "string:hello"},
      {u"check1.checked", true, "Boolean:True"},
      {u"'it''s ' + Text + '!'", false, "string:it's hello!"},
      {u"1 + 2 * 3", false, "Integer:7"},
      {u"(1 + 2) * -Tag", false, "Integer:-9"},
      {u"7 / 2", false, "Double:3.5"},
      {u"1.5e1 - Tag", false, "Double:12"},
      {u"Text = 'hello'", false, "Boolean:True"},
      {u"'b' < 'a'", false, "Boolean:False"},
      {u"2 <= 2.5", false, "Boolean:True"},
      {u"True <> Owner.Edit1.Owner.Check1.Checked", false, "Boolean:False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Expression));
    // Starting at the edit, a bare name is a member of the edit, so Text works directly. Starting
    // at the scope, names are looked up in the form, so the path has to begin with a control's
    // name.
    TComponent* scope = c.InScope ? static_cast<TComponent*>(scope_) : edit1_;
    EXPECT_EQ(EvalShown(EvaluateBindExpression(c.Expression, {scope, nullptr})), c.Shown);
  }
}

TEST_F(BindEvalTest, WhatCannotBeEvaluatedRaisesWithWhereItWent) {
  struct Case {
    const char16_t* Expression;
    const char* Message;
  };
  // Positions count from 1 and point at the offending token: the + of 2147483647 + 1 stands at 12,
  // after ten digits and a space. When the text ends too early the position is one past the end,
  // so the three characters of "1 +" report 4. An unterminated string reports its opening quote.
  const Case cases[] = {
      {u"Txet", "Unknown member 'Txet' of TEdit at position 1"},
      {u"Owner.Nope", "Unknown member 'Nope' of TComponent at position 7"},
      {u"Owner", "'Owner' is an object, not a value"},
      {u"Text.Size", "'Text' has no members at position 6"},
      {u"", "Syntax error at position 1: expression expected"},
      {u"1 +", "Syntax error at position 4: operand expected"},
      {u"(1", "Syntax error at position 3: ')' expected"},
      {u"1 2", "Syntax error at position 3: unexpected '2'"},
      {u"'abc", "Syntax error at position 1: unterminated string"},
      {u"1 # 2", "Syntax error at position 3: unexpected character '#'"},
      {u"Text + 1", "Operator '+' cannot combine string and Integer at position 6"},
      {u"Text < True", "Operator '<' cannot combine string and Boolean at position 6"},
      {u"1 / 0", "Division by zero at position 3"},
      {u"2147483647 + 1", "Integer overflow at position 12"},
      {u"Nope(1)", "Unknown method 'Nope' at position 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Expression));
    try {
      EvaluateBindExpression(c.Expression, {edit1_, nullptr});
      // Records the failure without leaving the loop, so the remaining expressions are still
      // tried.
      ADD_FAILURE() << "no error";
    } catch (const EEvaluatorError& e) {
      EXPECT_EQ(StringToUtf8(e.Message), c.Message);
    }
  }
  // Without a scope component there is nothing to look Text up in; this raises the evaluator's own
  // exception too.
  EXPECT_THROW(EvaluateBindExpression(u"Text", {nullptr, nullptr}), EEvaluatorError);
}

TEST_F(BindEvalTest, ScopesThatLeadBackToThemselvesAreACircularBinding) {
  auto* other = new TBindScope(&form_);
  other->SetName(u"BindScope2");
  other->SetComponent(scope_);
  // Closes the ring BindScope1 to BindScope2 and back to BindScope1. Without detection, looking up
  // Edit1 would follow it without end. The message names the scope the evaluation started from.
  scope_->SetComponent(other);
  try {
    EvaluateBindExpression(u"Edit1.Text", {scope_, nullptr});
    ADD_FAILURE() << "no error";
  } catch (const EEvaluatorError& e) {
    EXPECT_EQ(e.Message, u"Circular binding: scope 'BindScope1' leads back to itself");
  }
}

TEST_F(BindEvalTest, AssignmentsWriteThroughTheSetterConvertedByTheEnabledConverters) {
  TBindingsList list(nullptr);
  // The assignment returns the value it wrote, so both the answer and the control are checked.
  EXPECT_EQ(EvalShown(AssignBindExpression(u"Edit2.Text", {scope_, &list}, TValue::From(u"new"))), "string:new");
  EXPECT_EQ(edit2_->Text(), u"new");
  EXPECT_EQ(EvalShown(AssignBindExpression(u"Checked", {check_, &list}, TValue::From(false))), "Boolean:False");
  EXPECT_FALSE(check_->Checked());

  const auto assignError = [&](const String& Target, const TValue& Value) {
    try {
      AssignBindExpression(Target, {edit1_, &list}, Value);
    } catch (const EEvaluatorError& e) {
      return StringToUtf8(e.Message);
    }
    // Spelled as std::string because a lambda with a deduced return type needs the same type from
    // all its returns.
    return std::string("no error");
  };
  // No converter accepts this pair yet. The same assignment succeeds further down, once StrToInt
  // is registered.
  EXPECT_EQ(assignError(u"Tag", TValue::From(u"12")), "Cannot convert string to Integer for 'Tag'");
  EXPECT_EQ(assignError(u"Owner.Name", TValue::From(u"x")), "'Owner.Name' cannot be assigned: it is read-only");
  EXPECT_EQ(assignError(u"Tag + 1", TValue::From(1)), "Syntax error at position 5: only a member path can be assigned");

  // A converter is given the value and the name of the wanted type. It answers false to decline,
  // and fills Result before it answers true.
  TValueRefConverterFactory::RegisterConverter({u"StrToInt", u"", u"", true, nullptr, u"", nullptr,
                                                [](const TValue& Value, const String& TypeName, TValue& Result) {
                                                  String text;
                                                  Integer number = 0;
                                                  // Declines targets other than Integer, values that
                                                  // are not strings and strings that are no number, so
                                                  // 'twelve' ends in the same conversion error as
                                                  // having no converter.
                                                  if (TypeName != u"Integer" || !Value.TryAsString(text) ||
                                                      !TryStrToInt(text, number))
                                                    return false;
                                                  Result = TValue::From(number);
                                                  return true;
                                                }});
  EXPECT_EQ(EvalShown(AssignBindExpression(u"Tag", {edit1_, &list}, TValue::From(u"12"))), "Integer:12");
  EXPECT_EQ(edit1_->Tag(), 12);
  EXPECT_EQ(assignError(u"Tag", TValue::From(u"twelve")), "Cannot convert string to Integer for 'Tag'");
  auto* leftOut = static_cast<TBindArtifactItem*>(list.OutputConverters().Add());
  leftOut->ID = u"strtoint";
  // True in State leaves the converter out for this list, although it stays registered. The
  // identifier is matched regardless of case.
  leftOut->State = true;
  EXPECT_EQ(assignError(u"Tag", TValue::From(u"13")), "Cannot convert string to Integer for 'Tag'");
  // Still 12 and not 13: a refused conversion leaves the property as it was.
  EXPECT_EQ(edit1_->Tag(), 12);
  // The factory is static, so a converter left here would still be found by tests that run later
  // in the same program.
  TValueRefConverterFactory::UnRegisterConverter(u"StrToInt");
}

TEST_F(BindEvalTest, OnlyEnabledMethodsWithWorkCanBeCalled) {
  TBindingMethodsFactory::RegisterMethod(
      {u"Twice", u"Twice", u"", true, nullptr, u"", [](const std::vector<TValue>& Args) {
         // The number of arguments is checked by the method itself, so Twice(1, 2) fails from in
         // here.
         if (Args.size() != 1) throw EEvaluatorError(u"Twice takes one argument");
         return TValue::From(Args[0].AsString() + Args[0].AsString());
       }});
  // Registered without a function to run: the name is known, but calling it reports that it cannot
  // be called, not that it is unknown.
  TBindingMethodsFactory::RegisterMethod({u"Listed", u"Listed", u"", true, nullptr, u""});
  TBindingsList list(nullptr);
  // The argument is evaluated first, to 'hello.', and the method then doubles it. The lower-case
  // name still finds Twice.
  EXPECT_EQ(EvalShown(EvaluateBindExpression(u"twice(Text + '.')", {edit1_, &list})), "string:hello.hello.");
  EXPECT_THROW(EvaluateBindExpression(u"Twice(1, 2)", {edit1_, &list}), EEvaluatorError);
  try {
    EvaluateBindExpression(u"Listed()", {edit1_, &list});
    ADD_FAILURE() << "no error";
  } catch (const EEvaluatorError& e) {
    EXPECT_EQ(e.Message, u"Method 'Listed' cannot be called at position 1");
  }
  auto* leftOut = static_cast<TBindArtifactItem*>(list.Methods().Add());
  leftOut->ID = u"Twice";
  leftOut->State = true;
  // The argument count is right this time, so the refusal comes from the entry that leaves Twice
  // out of this list.
  EXPECT_THROW(EvaluateBindExpression(u"Twice(Text)", {edit1_, &list}), EEvaluatorError);
  TBindingMethodsFactory::UnRegisterMethod(u"Twice");
  TBindingMethodsFactory::UnRegisterMethod(u"Listed");
}

// A binding evaluates its control side in its control, its source side in
// its source, and assigns across; its fill and format operations assign
// their expressions.
TEST_F(BindEvalTest, BindingsEvaluateAndAssignBetweenTheirControlAndSource) {
  // A local owned by the form: it is destroyed at the end of the test body, before the fixture's
  // form.
  TBindingsList list(&form_);
  auto* link = new TBindLink(&form_);
  link->SetBindingsList(&list);
  link->SetControlComponent(edit1_);
  link->SetSourceComponent(scope_);
  std::string reported;
  const TValueCallback report = [&reported](const ComPtr<IValue>& Value) { reported = EvalShown(Value->GetValue()); };

  link->EvaluateControlExpression(u"Text", report, TBindCompExpressionType::Expression);
  EXPECT_EQ(reported, "string:hello");
  link->EvaluateSourceExpression(u"Edit2.Text", report, TBindCompExpressionType::Expression);
  EXPECT_EQ(reported, "string:world");
  // The right side is evaluated in the source, giving 'world' + '!', and the result is written to
  // Text of the control. The callback receives the assigned value.
  link->ExecuteAssignToControlExpression(u"Text", u"Edit2.Text + '!'", report, TBindCompExpressionType::Expression);
  EXPECT_EQ(edit1_->Text(), u"world!");
  EXPECT_EQ(reported, "string:world!");
  // The arguments keep their order, control expression first, while the value now flows from the
  // control to the source.
  link->ExecuteAssignToSourceExpression(u"Text", u"Edit2.Text", report, TBindCompExpressionType::Expression);
  EXPECT_EQ(edit2_->Text(), u"world!");
  // The source side starts at the form, which has no Text; the control's members are not searched
  // as a fallback.
  EXPECT_THROW(link->EvaluateSourceExpression(u"Text", report, TBindCompExpressionType::Expression), EEvaluatorError);

  auto* bindList = new TBindList(&form_);
  bindList->SetControlComponent(edit1_);
  bindList->SetSourceComponent(edit2_);
  TExpressionItem* fill = bindList->FormatControlExpressions.AddExpression();
  fill->ControlExpression = u"Text";
  fill->SourceExpression = u"'filled'";
  TExpressionItem* clear = bindList->ClearControlExpressions.AddExpression();
  clear->ControlExpression = u"Text";
  // The expression is a pair of quotes, an empty string literal, so clearing goes through the same
  // evaluate-and-assign path as filling.
  clear->SourceExpression = u"''";
  bindList->FillList();
  EXPECT_EQ(edit1_->Text(), u"filled");
  bindList->ClearList();
  EXPECT_EQ(edit1_->Text(), u"");

  auto* expression = new TBindExpression(&form_);
  expression->SetControlComponent(edit1_);
  expression->SetSourceComponent(edit2_);
  expression->SetControlExpression(u"Text");
  expression->SetSourceExpression(u"Text");
  // Reverses the flow for EvaluateFormat: the edit just cleared overwrites the 'world!' in the
  // other one. Had the direction been ignored, edit2 would have kept its text.
  expression->Direction = TExpressionDirection::ControlToSource;
  expression->EvaluateFormat();
  EXPECT_EQ(edit2_->Text(), u"");
}

}  // namespace
}  // namespace skarrow
