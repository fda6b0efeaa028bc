// A form of bindings written to a stream and read back, in binary and as
// text, keeps every link its components have.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/classes_parent.h"
#include "platform/pantil/classes_reader.h"
#include "platform/pantil/classes_writer.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdclasses.h"
#include "platform/pantil/stdctrls.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/binddb.h"
#include "testing/answerer.h"

namespace skarrow {
namespace {

// Root as a form file: its properties, then each component it owns that
// lives in no other, with those that live in it nested.
std::string StreamedFormText(TComponent& Root) {
  TMemoryStream binary;
  {
    // The writer lives in this block so that it is finished before the stream is rewound and read.
    pantil::TWriter writer(binary, 64);
    // Tells the writer whose components count as its own: those are referred to by bare name, as
    // in Edit1, and one under another root by a dotted name, as in Form2.Elsewhere.
    writer.SetRoot(&Root);
    writer.WriteSignature();
    // Written as a plain TComponent, which matches the root that StreamedFormRead supplies.
    writer.WriteUTF8Str(u"TComponent");
    writer.WriteUTF8Str(Root.Name());
    writer.WriteProperties(Root);
    writer.WriteListEnd();
    // A component with a parent is skipped because it is written inside that parent; writing it
    // here as well would put it in the form twice.
    for (Integer i = 0; i < Root.ComponentCount(); ++i)
      if (!pantil::GetParentComponent(*Root.Components(i))) writer.WriteComponent(*Root.Components(i));
    // The list end before the loop closed the root's properties; this one closes its list of
    // components.
    writer.WriteListEnd();
  }
  binary.SetPosition(0);
  TStringStream text;
  pantil::ObjectBinaryToText(binary, text);
  return text.DataString();
}

// The form Text describes, read from its binary form into a new root; the
// reader's reports go to Errors.
std::unique_ptr<TComponent> StreamedFormRead(const std::string& Text, std::vector<std::string>* Errors = nullptr) {
  TStringStream text(Text);
  TMemoryStream binary;
  pantil::ObjectTextToBinary(text, binary);
  binary.SetPosition(0);
  // The root is made up front and filled by the reader, so it stays owned here even if reading
  // throws.
  auto root = std::make_unique<TComponent>(nullptr);
  pantil::TReader reader(binary, 64);
  // Marking the error as handled lets the reader carry on, so that one run can collect several bad
  // references. Without a list to fill the messages are dropped, but still count as handled.
  reader.OnError = [Errors](pantil::TReader&, const String& Message, bool& Handled) {
    if (Errors) Errors->push_back(StringToUtf8(Message));
    Handled = true;
  };
  reader.ReadRootComponent(root.get());
  return root;
}

template <class T>
T& StreamedMake(TComponent& Owner, const char16_t* Name) {
  // The owner takes charge of the component, so the returned reference is good for as long as the
  // owner lives.
  auto* component = new T(&Owner);
  component->SetName(Name);
  return *component;
}

template <class T>
T& StreamedFind(TComponent& Root, const char16_t* Name) {
  auto* found = dynamic_cast<T*>(Root.FindComponent(Name));
  // A missing name and a component of another class both end up here, and throwing spares the
  // callers a null check.
  if (!found) throw std::runtime_error("missing " + StringToUtf8(Name));
  return *found;
}

TEST(BindStreamTest, AFormOfBindingsScopesAndDatabaseLinksKeepsItsLinks) {
  ::testing::ApplicationScope application;
  pantil::PublishStandardClasses();
  PublishBindDBClasses();
  // A form of another root, which the form refers to by a dotted name.
  auto* other = new pantil::TForm(nullptr);
  // The name matters: references from the other form are written as Form2.Elsewhere and found
  // again through it.
  other->SetName(u"Form2");
  auto& elsewhere = StreamedMake<pantil::TEdit>(*other, u"Elsewhere");

  TComponent form(nullptr);
  form.SetName(u"Form1");
  auto& edit = StreamedMake<pantil::TEdit>(form, u"Edit1");
  auto& scope = StreamedMake<TBindScope>(form, u"BindScope1");
  scope.SetComponent(&edit);
  auto& list = StreamedMake<TBindingsList>(form, u"BindingsList1");
  // The order counts. It is the order in which the bindings join the list below, and the checks
  // after reading go by index.
  const std::vector<TCommonBindComponent*> bindings = {&StreamedMake<TBindExpression>(form, u"BindExpression1"),
                                                       &StreamedMake<TBindExprItems>(form, u"BindExprItems1"),
                                                       &StreamedMake<TBindLink>(form, u"BindLink1"),
                                                       &StreamedMake<TBindPosition>(form, u"BindPosition1"),
                                                       &StreamedMake<TBindList>(form, u"BindList1"),
                                                       &StreamedMake<TBindListLink>(form, u"BindListLink1"),
                                                       &StreamedMake<TBindGridList>(form, u"BindGridList1"),
                                                       &StreamedMake<TBindGridLink>(form, u"BindGridLink1")};
  for (TCommonBindComponent* binding : bindings) {
    binding->SetBindingsList(&list);
    binding->SetControlComponent(&edit);
    binding->SetSourceComponent(&scope);
  }
  // Index 1, BindExprItems1, alone gets a source under another root, so one binding tests the
  // dotted reference while the rest use the local scope.
  bindings[1]->SetSourceComponent(&elsewhere);
  auto& dataSource = StreamedMake<TDataSource>(form, u"DataSource1");
  auto& scopeDB = StreamedMake<TBindScopeDB>(form, u"BindScopeDB1");
  // The database links form a chain: the field and grid links refer to the scope, and the scope
  // refers to the data source.
  scopeDB.SetDataSource(&dataSource);
  auto& fieldLink = StreamedMake<TBindDBEditLink>(form, u"BindDBEditLink1");
  fieldLink.SetBindingsList(&list);
  fieldLink.SetControlComponent(&edit);
  fieldLink.SetDataSource(&scopeDB);
  fieldLink.SetFieldName(u"ID");
  auto& gridLink = StreamedMake<TBindDBGridLink>(form, u"BindDBGridLink1");
  gridLink.SetBindingsList(&list);
  gridLink.SetDataSource(&scopeDB);
  // Adding a column by hand makes the columns customized, a state that is expected again after
  // reading.
  TBaseDBGridLinkColumn* column = gridLink.Columns().AddColumn();
  column->FieldName = u"ID";
  column->Title = u"Number";
  column->Width = 64;

  const std::string text = StreamedFormText(form);
  // Looks at the written text itself, since a reference lost in writing would be missing from both
  // texts compared below and go unnoticed there.
  for (const char* line :
       {"ControlComponent = Edit1", "SourceComponent = BindScope1", "Component = Edit1",
        "SourceComponent = Form2.Elsewhere", "DataSource = DataSource1", "DataSource = BindScopeDB1", "Width = 64"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

  std::vector<std::string> errors;
  const std::unique_ptr<TComponent> read = StreamedFormRead(text, &errors);
  EXPECT_EQ(errors, std::vector<std::string>());
  // Writing the copy again must give the same text, which also covers properties that are not
  // checked one by one.
  EXPECT_EQ(StreamedFormText(*read), text);
  auto& readEdit = StreamedFind<pantil::TEdit>(*read, u"Edit1");
  auto& readScope = StreamedFind<TBindScope>(*read, u"BindScope1");
  auto& readList = StreamedFind<TBindingsList>(*read, u"BindingsList1");
  EXPECT_EQ(readScope.Component(), &readEdit);
  // Eight bindings from the list above plus the field link and the grid link.
  ASSERT_EQ(readList.BindCompCount(), 10);
  // Stops at 8 because the two database links follow at 8 and 9 and are checked by name below.
  for (Integer i = 0; i < 8; ++i) {
    auto& binding = dynamic_cast<TCommonBindComponent&>(*readList.BindComps(i));
    SCOPED_TRACE(StringToUtf8(binding.Name()));
    // Compared with the edit of the copy, so a reference that still led to the original form would
    // fail.
    EXPECT_EQ(binding.ControlComponent(), &readEdit);
    // The exception is index 1, whose source must be the living edit on Form2 itself. The cast
    // gives both branches one common pointer type.
    EXPECT_EQ(binding.SourceComponent(), i == 1 ? static_cast<TComponent*>(&elsewhere) : &readScope);
  }
  auto& readScopeDB = StreamedFind<TBindScopeDB>(*read, u"BindScopeDB1");
  EXPECT_EQ(readScopeDB.DataSource(), &StreamedFind<TDataSource>(*read, u"DataSource1"));
  EXPECT_EQ(StreamedFind<TBindDBEditLink>(*read, u"BindDBEditLink1").DataSource(), &readScopeDB);
  auto& readGrid = StreamedFind<TBindDBGridLink>(*read, u"BindDBGridLink1");
  EXPECT_EQ(readGrid.DataSource(), &readScopeDB);
  EXPECT_EQ(readGrid.Columns().State(), TDBGridLinkColumnsState::Customized);
  ASSERT_EQ(readGrid.Columns().Count(), 1);
  EXPECT_EQ(readGrid.Columns().Items(0)->Width, 64);
  // It has no owner and is freed by hand, after the last check, because the copy's reference to
  // Elsewhere depends on it until then.
  delete other;
}

// A name that finds nothing is reported and the reference left empty; it
// is never taken for a component of a similar name.
TEST(BindStreamTest, AReferenceToNothingIsReportedAndLeftEmpty) {
  PublishBindComponentClasses();
  // The names are close on purpose: Edit exists but Edit1 does not, and Form9.Edit ends in a name
  // that exists while its root does not. SourceComponent = Edit is the one reference that can be
  // resolved.
  const std::string text =
      "object Form1: TComponent\r\n"
      "  object Edit: TBindScope\r\n"
      "    Component = Edit1\r\n"
      "  end\r\n"
      "  object BindLink1: TBindLink\r\n"
      "    ControlComponent = Form9.Edit\r\n"
      "    SourceComponent = Edit\r\n"
      "  end\r\n"
      "end\r\n";
  std::vector<std::string> errors;
  const std::unique_ptr<TComponent> read = StreamedFormRead(text, &errors);
  EXPECT_EQ(StreamedFind<TBindScope>(*read, u"Edit").Component(), nullptr);
  auto& link = StreamedFind<TBindLink>(*read, u"BindLink1");
  EXPECT_EQ(link.ControlComponent(), nullptr);
  // A good reference beside a bad one in the same component is still set.
  EXPECT_EQ(link.SourceComponent(), read->FindComponent(u"Edit"));
  // One message per failed reference, in the order they stand in the text, with the full dotted
  // name.
  EXPECT_EQ(errors, (std::vector<std::string>{"Property Component refers to Edit1, which was not found",
                                              "Property ControlComponent refers to Form9.Edit, which was not found"}));
}

}  // namespace
}  // namespace skarrow
