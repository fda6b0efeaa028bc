/*
 * Checks how bindings hand their operations to a runner, how their expression collections survive
 * a form file, and how methods and converters are registered. The runner test swaps in a recorder
 * and compares what it was told with what the callers heard back. The form tests turn text into
 * binary, read a component from it, write that component out and demand the identical text. The
 * factories and the proxy class hook are shared by the whole program, so the test that fills them
 * also empties them.
 */
#include "platform/skarrow/bindexpressions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindengine.h"
#include "platform/skarrow/bindgrids.h"
#include "testing/bindrecorder.h"

namespace skarrow {
namespace {

// A runner put in place sees every operation with its texts, kind and
// column, and what it answers is what the caller is told.
TEST(BindExpressionsTest, ARunnerInPlaceSeesEachOperationAndAnswersForIt) {
  TBindingsList list(nullptr);
  auto* binding = new TBindListLink(&list);
  binding->SetBindingsList(&list);
  TExpressionItem* item = binding->FormatExpressions.AddExpression();
  item->ControlExpression = u"Text";
  item->SourceExpression = u"Name";
  EXPECT_EQ(binding->FormatExpressions.Owner(), binding);
  TBindGridLink grid(nullptr);
  // A first column that is not used below, so that the operation on the second one must record
  // column 1 and a wrong default of 0 would show.
  grid.ColumnExpressions.AddExpression();
  TColumnLinkExpressionItem* column = grid.ColumnExpressions.AddExpression();
  column->ParseCellExpressions.AddExpression()->SourceExpression = u"Value";
  // Ownership is nested: the grid link holds the columns, and the collections inside a column name
  // that column as their owner, not the link.
  EXPECT_EQ(column->ParseCellExpressions.Owner(), column);

  ::testing::BindOperationRecorder recorder;
  std::vector<String> reported;
  // A callback can be handed a null value, which is noted as nil so that it still counts as a
  // report.
  const TValueCallback report = [&reported](const ComPtr<IValue>& Value) {
    reported.push_back(Value ? Value->GetValue().AsString() : String(u"nil"));
  };
  // The recorder has no answer yet, so the callback is told nil. The answer set next holds for the
  // operations after it.
  binding->EvaluateControlExpression(u"Unknown", report, TBindCompExpressionType::FormatItem);
  recorder.Answer = MakeValue(TValue::From(u"Ann"));
  binding->ExecuteAssignToSourceExpression(u"Text", u"Name", report, TBindCompExpressionType::ParseItem);
  // Without a callback the operation is still recorded, but nothing is added to the reports.
  binding->EvaluateSourceExpression(u"Name", nullptr, TBindCompExpressionType::Expression);
  binding->FillList();
  grid.ExecuteAssignItemToSourceExpression(column, u"Cells", u"Value", report, TBindCompExpressionType::ParseItem);
  grid.EvaluateControlExpression(u"Grid", nullptr, TBindCompExpressionType::FormatControl);

  // Three reports for six operations: two were given no callback, and FillList takes none.
  EXPECT_EQ(reported, (std::vector<String>{u"nil", u"Ann", u"Ann"}));
  const std::vector<TBindCall> calls = recorder.Calls(*binding);
  // The recorder keeps calls apart by binding: four belong to the list link and the other two to
  // the grid link.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].Operation, u"ExecuteAssignToSourceExpression");
  EXPECT_EQ(calls[1].ControlExpression, u"Text");
  EXPECT_EQ(calls[1].SourceExpression, u"Name");
  EXPECT_EQ(calls[1].Kind, TBindCompExpressionType::ParseItem);
  EXPECT_EQ(calls[2].SourceExpression, u"Name");
  EXPECT_EQ(calls[3].Operation, u"FillList");
  const std::vector<TBindCall> gridCalls = recorder.Calls(grid);
  ASSERT_EQ(gridCalls.size(), 2u);
  EXPECT_EQ(gridCalls[0].Operation, u"ExecuteAssignItemToSourceExpression");
  // The column is passed as an item and recorded by its index; an operation on the grid as a whole
  // records -1.
  EXPECT_EQ(gridCalls[0].Column, 1);
  EXPECT_EQ(gridCalls[1].Column, -1);
  // Pins the number behind the last kind used here, so that inserting or reordering kinds before
  // it is noticed.
  EXPECT_EQ(static_cast<int>(TBindCompExpressionType::FormatControl), 11);
}

TEST(BindExpressionsTest, FrameworkClassesAreCreatedByTheirClassWithTheirBases) {
  const TClassInfo* link = BindClassOf<TBindListLink>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->ClassName, "TBindListLink");
  EXPECT_TRUE(InheritsFrom(link, BindClassOf<TCustomBindList>()));
  // Plain lists and list links are separate branches: TBindList does not descend from the link
  // base.
  EXPECT_FALSE(InheritsFrom(BindClassOf<TBindList>(), BindClassOf<TCustomBindListLink>()));
  TBindingsList list(nullptr);
  // Created through the class record alone, with no mention of the concrete type. The cast below
  // proves what was made, and the owner passed in takes charge of it.
  TComponent* made = link->Create(&list);
  EXPECT_NE(dynamic_cast<TBindListLink*>(made), nullptr);
  EXPECT_EQ(made->Owner(), &list);
}

// The component a form text describes, read from its binary form.
std::unique_ptr<TComponent> ReadBindingForm(const std::string& Form) {
  // Must come before reading, since the reader has to find the class named in the text.
  PublishBindComponentClasses();
  TStringStream text(Form), binary;
  pantil::ObjectTextToBinary(text, binary);
  // The conversion leaves the stream at its end, so it is rewound for the reader to start at the
  // signature.
  binary.SetPosition(0);
  pantil::TReader reader(binary, 64);
  // Given no root, the reader creates one of the class the text names, and the caller becomes its
  // owner.
  return std::unique_ptr<TComponent>(reader.ReadRootComponent(nullptr));
}

// Root written as the root of a form, as form text.
std::string WrittenBindingForm(TComponent& Root) {
  TStringStream written;
  {
    // The inner block ends the writer's life before the stream is rewound and converted, so
    // nothing is still pending in it.
    pantil::TWriter writer(written, 64);
    // The order is that of the binary form format: signature, class name, component name,
    // properties. The first list end closes the properties and the second the list of child
    // components, which is empty here.
    writer.WriteSignature();
    writer.WriteUTF8Str(Root.ClassName());
    writer.WriteUTF8Str(Root.Name());
    writer.WriteProperties(Root);
    writer.WriteListEnd();
    writer.WriteListEnd();
  }
  written.SetPosition(0);
  TStringStream back;
  pantil::ObjectBinaryToText(written, back);
  return back.DataString();
}

TEST(BindExpressionsTest, AListBindingsExpressionsTravelThroughAFormBothWays) {
  // Used both as input and as the expected output, so the order of properties, the indentation,
  // the line ends and the <> of an empty collection must match what the writer produces.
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
  const std::unique_ptr<TComponent> root = ReadBindingForm(form);
  // The cast to a reference throws if the reader made another class, which ends the test before
  // the object is used.
  auto& list = dynamic_cast<TBindList&>(*root);
  // An assertion that stops the test, because the lines below take item 0.
  ASSERT_EQ(list.FormatExpressions.Count(), 1);
  EXPECT_EQ(list.FormatExpressions.Items(0)->SourceExpression, u"Name");
  EXPECT_EQ(list.ClearControlExpressions.Items(0)->ControlExpression, u"Clear");
  EXPECT_EQ(WrittenBindingForm(list), form);
}

// Every class of binding keeps its collections in a form: a grid link's
// columns with their own collections, a position's and a link's
// expressions, a bindings list's methods and output converters.
TEST(BindExpressionsTest, GridColumnsPositionsLinksAndArtifactsTravelThroughAFormBothWays) {
  // Collections nest here: an item of ColumnExpressions has three collections of its own, two of
  // them filled, so the inner end> must close the right level on the way in and out.
  const std::string gridForm =
      "object BindGridLink1: TBindGridLink\r\n"
      "  Category = 'Links'\r\n"
      "  SourceMemberName = ''\r\n"
      "  FormatControlExpressions = <>\r\n"
      "  ClearControlExpressions = <>\r\n"
      "  PosControlExpressions = <\r\n"
      "    item\r\n"
      "      ControlExpression = 'Row'\r\n"
      "      SourceExpression = 'RecNo'\r\n"
      "    end>\r\n"
      "  PosSourceExpressions = <>\r\n"
      "  ColumnExpressions = <\r\n"
      "    item\r\n"
      "      SourceMemberName = 'Name'\r\n"
      "      FormatColumnExpressions = <\r\n"
      "        item\r\n"
      "          ControlExpression = 'Header'\r\n"
      "          SourceExpression = 'Caption'\r\n"
      "        end>\r\n"
      "      FormatCellExpressions = <>\r\n"
      "      ParseCellExpressions = <\r\n"
      "        item\r\n"
      "          ControlExpression = 'Cell'\r\n"
      "          SourceExpression = 'Value'\r\n"
      "        end>\r\n"
      "    end>\r\n"
      "end\r\n";
  const std::unique_ptr<TComponent> grid = ReadBindingForm(gridForm);
  auto& link = dynamic_cast<TBindGridLink&>(*grid);
  ASSERT_EQ(link.ColumnExpressions.Count(), 1);
  // Reaches through both levels, to the first cell expression of the first column.
  EXPECT_EQ(link.ColumnExpressions.Items(0)->ParseCellExpressions.Items(0)->SourceExpression, u"Value");
  EXPECT_EQ(WrittenBindingForm(link), gridForm);

  const std::string positionForm =
      "object BindPosition1: TBindPosition\r\n"
      "  Category = ''\r\n"
      "  SourceMemberName = ''\r\n"
      "  PosControlExpressions = <>\r\n"
      "  PosSourceExpressions = <>\r\n"
      "  PosClearExpressions = <\r\n"
      "    item\r\n"
      "      ControlExpression = 'Position'\r\n"
      "      SourceExpression = '0'\r\n"
      "    end>\r\n"
      "end\r\n";
  const std::unique_ptr<TComponent> position = ReadBindingForm(positionForm);
  EXPECT_EQ(dynamic_cast<TBindPosition&>(*position).PosClearExpressions.Count(), 1);
  EXPECT_EQ(WrittenBindingForm(*position), positionForm);

  // ControlComponent and SourceComponent are unset and do not appear in the text: a reference to
  // nothing is not written.
  const std::string linkForm =
      "object BindLink1: TBindLink\r\n"
      "  Category = ''\r\n"
      "  SourceMemberName = 'Age'\r\n"
      "  FormatExpressions = <>\r\n"
      "  ParseExpressions = <\r\n"
      "    item\r\n"
      "      ControlExpression = 'Text'\r\n"
      "      SourceExpression = 'Value'\r\n"
      "    end>\r\n"
      "  ClearExpressions = <>\r\n"
      "end\r\n";
  const std::unique_ptr<TComponent> plainLink = ReadBindingForm(linkForm);
  EXPECT_EQ(dynamic_cast<TBindLink&>(*plainLink).ParseExpressions.Count(), 1);
  EXPECT_EQ(WrittenBindingForm(*plainLink), linkForm);

  // One item has State False and the other True, so the comparison at the end shows that both are
  // written out and not dropped as a default.
  const std::string listForm =
      "object BindingsList1: TBindingsList\r\n"
      "  Methods = <\r\n"
      "    item\r\n"
      "      ID = 'Format'\r\n"
      "      State = False\r\n"
      "    end>\r\n"
      "  OutputConverters = <\r\n"
      "    item\r\n"
      "      ID = 'BoolToString'\r\n"
      "      State = True\r\n"
      "    end>\r\n"
      "end\r\n";
  const std::unique_ptr<TComponent> bindings = ReadBindingForm(listForm);
  auto& bindingsList = dynamic_cast<TBindingsList&>(*bindings);
  ASSERT_EQ(bindingsList.Methods().Count(), 1);
  EXPECT_FALSE(bindingsList.Methods().Items(0)->State);
  EXPECT_EQ(bindingsList.OutputConverters().Items(0)->ID, u"BoolToString");
  EXPECT_EQ(WrittenBindingForm(bindingsList), listForm);
}

TEST(BindExpressionsTest, ABindingForgetsItsControlAndSourceWhenTheyAreDestroyed) {
  TBindList binding(nullptr);
  {
    TComponent control(nullptr);
    // Held by pointer so that it can be destroyed while the control still lives, which shows that
    // the two references are cleared independently.
    auto source = std::make_unique<TComponent>(nullptr);
    binding.SetControlComponent(&control);
    binding.SetSourceComponent(source.get());
    EXPECT_EQ(binding.ControlComponent(), &control);
    source.reset();
    EXPECT_EQ(binding.SourceComponent(), nullptr);
    EXPECT_EQ(binding.ControlComponent(), &control);
  }
  // The control was a local of the block and is gone by now; the binding must not keep its
  // address.
  EXPECT_EQ(binding.ControlComponent(), nullptr);
}

TEST(BindEngineTest, MethodsAndConvertersAreFoundByIdentifierIgnoringCase) {
  // The factories hand back this very address, so the entries that refer to it must be removed
  // before the local goes out of scope.
  const TClassInfo framework{"TFramework", nullptr, {}, nullptr};
  TBindingMethodsFactory::RegisterMethod({u"ToStr", u"ToStr", u"Methods.Text", true, nullptr, u""});
  TBindingMethodsFactory::RegisterMethod({u"Round", u"Round", u"Methods.Math", false, &framework, u""});
  // The same identifier in other case replaces the first entry instead of adding a third.
  TBindingMethodsFactory::RegisterMethod({u"TOSTR", u"ToStr", u"Methods.Text2", true, nullptr, u""});
  TValueRefConverterFactory::RegisterConverter({u"BoolToStr", u"", u"Converters", true, &framework, u""});

  const auto methods = TBindingMethodsFactory::GetRegisteredMethods();
  ASSERT_EQ(methods.size(), 2u);
  // The replacement took the place of the original, in front of Round, and brought its own unit
  // name.
  EXPECT_EQ(methods[0].UnitName, u"Methods.Text2");
  EXPECT_EQ(TBindingMethodsFactory::GetMethodUnitName(u"round"), u"Methods.Math");
  // Round was registered as disabled, yet it is still listed and can be looked up.
  EXPECT_EQ(TBindingMethodsFactory::GetMethodFrameworkClass(u"Round"), &framework);
  EXPECT_EQ(TBindingMethodsFactory::GetMethodUnitName(u"Nothing"), u"");
  EXPECT_EQ(TValueRefConverterFactory::GetConverterFrameworkClass(u"booltostr"), &framework);
  // Expects this converter alone, so one left behind by another test in the same program would
  // make it fail.
  EXPECT_TRUE(TValueRefConverterFactory::GetConverterDescriptions().size() == 1);

  // Three registrations need two removals, since ToStr and TOSTR share one entry.
  TBindingMethodsFactory::UnRegisterMethod(u"ToStr");
  TBindingMethodsFactory::UnRegisterMethod(u"Round");
  TValueRefConverterFactory::UnRegisterConverter(u"BoolToStr");
  EXPECT_TRUE(TBindingMethodsFactory::GetRegisteredMethods().empty());

  // With no hook installed the answer is no; the hook then decides by class name.
  EXPECT_FALSE(IsProxyClass(&framework));
  IsProxyClassProc = [](const TClassInfo* AClass) { return AClass->ClassName == "TFramework"; };
  EXPECT_TRUE(IsProxyClass(&framework));
  // The hook is global, so it is cleared again for whatever runs next.
  IsProxyClassProc = nullptr;
}

}  // namespace
}  // namespace skarrow
