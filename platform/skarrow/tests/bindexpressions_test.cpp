#include "platform/skarrow/bindexpressions.h"

#include <gtest/gtest.h>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindengine.h"
#include "platform/skarrow/bindgrids.h"

namespace skarrow {
namespace {

TEST(BindExpressionsTest, OperationsAreRecordedAndReportTheScriptedValue) {
  TBindingsList list(nullptr);
  auto* binding = new TBindListLink(&list);
  binding->SetBindingsList(&list);
  TExpressionItem* item = binding->FormatExpressions.AddExpression();
  item->ControlExpression = u"Text";
  item->SourceExpression = u"Name";
  EXPECT_EQ(binding->FormatExpressions.Owner(), binding);

  std::vector<String> reported;
  const TValueCallback report = [&reported](const ComPtr<IValue>& Value) {
    reported.push_back(Value ? Value->GetValue().AsString() : String(u"nil"));
  };
  binding->EvaluateControlExpression(u"Text", report, TBindCompExpressionType::FormatItem);
  binding->ScriptedValue = MakeValue(TValue::From(String(u"Ann")));
  binding->ExecuteAssignToSourceExpression(u"Text", u"Name", report, TBindCompExpressionType::ParseItem);
  binding->EvaluateSourceExpression(u"Name", nullptr, TBindCompExpressionType::Expression);
  binding->FillList();

  EXPECT_EQ(reported, (std::vector<String>{u"nil", u"Ann"}));
  ASSERT_EQ(binding->Calls.size(), 4u);
  EXPECT_EQ(binding->Calls[1].Operation, u"ExecuteAssignToSourceExpression");
  EXPECT_EQ(binding->Calls[1].ControlExpression, u"Text");
  EXPECT_EQ(binding->Calls[1].SourceExpression, u"Name");
  EXPECT_EQ(binding->Calls[1].Kind, TBindCompExpressionType::ParseItem);
  EXPECT_EQ(binding->Calls[2].SourceExpression, u"Name");
  EXPECT_EQ(binding->Calls[3].Operation, u"FillList");
  EXPECT_EQ(static_cast<int>(TBindCompExpressionType::FormatControl), 11);
}

TEST(BindExpressionsTest, GridColumnsOwnTheirCollectionsAndColumnCallsNameTheirColumn) {
  TBindGridLink grid(nullptr);
  grid.ColumnExpressions.AddExpression();
  TColumnLinkExpressionItem* column = grid.ColumnExpressions.AddExpression();
  column->ParseCellExpressions.AddExpression()->SourceExpression = u"Value";
  EXPECT_EQ(column->ParseCellExpressions.Owner(), column);
  grid.ScriptedValue = MakeValue(TValue::From(Integer{7}));
  Integer reported = 0;
  grid.ExecuteAssignItemToSourceExpression(
      column, u"Cells", u"Value",
      [&reported](const ComPtr<IValue>& Value) { reported = Value->GetValue().AsInteger(); },
      TBindCompExpressionType::ParseItem);
  grid.EvaluateControlExpression(u"Grid", nullptr, TBindCompExpressionType::FormatControl);
  EXPECT_EQ(reported, 7);
  ASSERT_EQ(grid.Calls.size(), 2u);
  EXPECT_EQ(grid.Calls[0].Operation, u"ExecuteAssignItemToSourceExpression");
  EXPECT_EQ(grid.Calls[0].Column, 1);
  EXPECT_EQ(grid.Calls[1].Column, -1);
}

TEST(BindExpressionsTest, FrameworkClassesAreCreatedByTheirClassWithTheirBases) {
  const TClassInfo* link = BindClassOf<TBindListLink>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->ClassName, "TBindListLink");
  EXPECT_TRUE(InheritsFrom(link, BindClassOf<TCustomBindList>()));
  EXPECT_FALSE(InheritsFrom(BindClassOf<TBindList>(), BindClassOf<TCustomBindListLink>()));
  TBindingsList list(nullptr);
  TComponent* made = link->Create(&list);
  EXPECT_NE(dynamic_cast<TBindListLink*>(made), nullptr);
  EXPECT_EQ(made->Owner(), &list);
}

TEST(BindExpressionsTest, AListBindingsExpressionsTravelThroughAFormBothWays) {
  PublishBindComponentClasses();
  const std::string form =
      "object BindList1: TBindList\r\n"
      "  Category = 'Lists'\r\n"
      "  SourceMemberName = 'Name'\r\n"
      "  FormatExpressions = <\r\n"
      "    item\r\n"
      "      ControlExpression = 'Text'\r\n"
      "      SourceExpression = 'Name'\r\n"
      "    end>\r\n"
      "  FormatControlExpressions = <>\r\n"
      "  ClearControlExpressions = <\r\n"
      "    item\r\n"
      "      ControlExpression = 'Clear'\r\n"
      "      SourceExpression = ''\r\n"
      "    end>\r\n"
      "end\r\n";
  TStringStream text(form), binary;
  pantil::ObjectTextToBinary(text, binary);
  binary.SetPosition(0);
  pantil::TReader reader(binary, 64);
  const std::unique_ptr<TComponent> root(reader.ReadRootComponent(nullptr));
  auto& list = dynamic_cast<TBindList&>(*root);
  ASSERT_EQ(list.FormatExpressions.Count(), 1);
  EXPECT_EQ(list.FormatExpressions.Items(0)->SourceExpression, u"Name");
  EXPECT_EQ(list.ClearControlExpressions.Items(0)->ControlExpression, u"Clear");

  TStringStream written;
  {
    pantil::TWriter writer(written, 64);
    writer.WriteSignature();
    writer.WriteUTF8Str(u"TBindList");
    writer.WriteUTF8Str(list.Name());
    writer.WriteProperties(list);
    writer.WriteListEnd();
    writer.WriteListEnd();
  }
  written.SetPosition(0);
  TStringStream back;
  pantil::ObjectBinaryToText(written, back);
  EXPECT_EQ(back.DataString(), form);
}

TEST(BindExpressionsTest, ABindingForgetsItsControlAndSourceWhenTheyAreDestroyed) {
  TBindList binding(nullptr);
  {
    TComponent control(nullptr);
    auto source = std::make_unique<TComponent>(nullptr);
    binding.SetControlComponent(&control);
    binding.SetSourceComponent(source.get());
    EXPECT_EQ(binding.ControlComponent(), &control);
    source.reset();
    EXPECT_EQ(binding.SourceComponent(), nullptr);
    EXPECT_EQ(binding.ControlComponent(), &control);
  }
  EXPECT_EQ(binding.ControlComponent(), nullptr);
}

TEST(BindEngineTest, MethodsAndConvertersAreFoundByIdentifierIgnoringCase) {
  const TClassInfo framework{"TFramework", nullptr, {}, nullptr};
  TBindingMethodsFactory::RegisterMethod({u"ToStr", u"ToStr", u"Methods.Text", true, nullptr, u""});
  TBindingMethodsFactory::RegisterMethod({u"Round", u"Round", u"Methods.Math", false, &framework, u""});
  TBindingMethodsFactory::RegisterMethod({u"TOSTR", u"ToStr", u"Methods.Text2", true, nullptr, u""});
  TValueRefConverterFactory::RegisterConverter({u"BoolToStr", u"", u"Converters", true, &framework, u""});

  const auto methods = TBindingMethodsFactory::GetRegisteredMethods();
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_EQ(methods[0].UnitName, u"Methods.Text2");
  EXPECT_EQ(TBindingMethodsFactory::GetMethodUnitName(u"round"), u"Methods.Math");
  EXPECT_EQ(TBindingMethodsFactory::GetMethodFrameworkClass(u"Round"), &framework);
  EXPECT_EQ(TBindingMethodsFactory::GetMethodUnitName(u"Nothing"), u"");
  EXPECT_EQ(TValueRefConverterFactory::GetConverterFrameworkClass(u"booltostr"), &framework);
  EXPECT_TRUE(TValueRefConverterFactory::GetConverterDescriptions().size() == 1);

  TBindingMethodsFactory::UnRegisterMethod(u"ToStr");
  TBindingMethodsFactory::UnRegisterMethod(u"Round");
  TValueRefConverterFactory::UnRegisterConverter(u"BoolToStr");
  EXPECT_TRUE(TBindingMethodsFactory::GetRegisteredMethods().empty());

  EXPECT_FALSE(IsProxyClass(&framework));
  IsProxyClassProc = [](const TClassInfo* AClass) { return AClass->ClassName == "TFramework"; };
  EXPECT_TRUE(IsProxyClass(&framework));
  IsProxyClassProc = nullptr;
}

}  // namespace
}  // namespace skarrow
