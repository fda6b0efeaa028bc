/*
 * Checks how binding designers turn a binding into a description, a list of expression records and
 * a list of collections. The usual path is that MakeBinding builds a binding, DesignerOf or
 * GetBindCompDesigner finds its designer, and GetExpressions returns records whose fields are
 * compared or whose callbacks are run. A record's callbacks act on the binding when they are
 * called, not when the record is made, so some tests change or watch the binding in between. The
 * Recorder shows which operations reached a binding; it keeps its calls until it is cleared, so a
 * test that counts calls must clear it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bindcompdesigners_fixture.h"
#include "platform/skarrow/bindgrids.h"

namespace wirebench::testing {
namespace {

// One row of the table test: how to build the binding and what its designer must report. Records
// and Collections are compared as whole vectors, so a changed order fails just as a changed text
// does.
struct TDesignerCase {
  const char* Title;
  // A function instead of a finished binding, because the table is filled before any row runs and
  // a binding can only be built through the running test.
  std::function<TCommonBindComponent&(BindCompDesignersTest&)> Make;
  // The set GetExpressions fills in beside the records. It is not the union of the records' own
  // assign kinds: the list link row expects {1} although three of its records are a0.
  TBindCompDesignerExpressionTypes Types;
  String Description;
  std::vector<std::string> Records;
  std::vector<std::string> Collections;
};

// Adds Maker to the fixture so that a table row can name its binding class as a template argument
// and leave the building until the row runs.
class BindCompDesignersTableTest : public BindCompDesignersTest {
 public:
  template <class T>
  static std::function<TCommonBindComponent&(BindCompDesignersTest&)> Maker() {
    // The downcast holds because TEST_F derives the running test from this class. Handing the
    // function a test built on the plain base fixture would be undefined behaviour.
    return [](BindCompDesignersTest& Test) -> TCommonBindComponent& {
      return static_cast<BindCompDesignersTableTest&>(Test).MakeBinding<T>();
    };
  }
};

// Every family's expressions in their order, with their scopes, assign
// kinds, operations and the kinds those reach the binding with, and its
// collections, for a binding whose every collection holds one item.
TEST_F(BindCompDesignersTableTest, EachFamilyDescribesItsExpressionsAndCollections) {
  // How to read a row, taking the link: its format and clear records are a1 and its parse record
  // a0, and the clear record has nothing after the bar because its source scope is empty. In the
  // grid rows @0 marks what belongs to the first column, and such records have the column's Name
  // in their source scope where the grid's control records have the source alone. A new expression
  // or collection in a designer needs its line here at the position where the designer lists it.
  const TDesignerCase cases[] = {
      {"expression",
       Maker<TBindExpression>(),
       {0, 1, 2},
       u"从源 \"Source1, Member\" 中绑定控件 \"Edit1\"",
       {"表达式[格式] Text/Value Edit1|Source1 a1 TScsww k0,0"},
       {}},
      {"expression items",
       Maker<TBindExprItems>(),
       {0, 1, 2},
       u"从源 \"Source1, Member\" 中绑定控件 \"Edit1\" (2 表达式)",
       {"格式[0] FormatExpressions/src Edit1|Source1 a1 TScsww k0,0",
        "清除[0] ClearExpressions/src Edit1|Source1 a1 TScsww k0,0"},
       {"格式=FormatExpressions", "清除=ClearExpressions"}},
      {"link",
       Maker<TBindLink>(),
       {0, 1},
       u"链接 \"Edit1\" 到源 \"Source1, Member\"",
       {"格式[0] FormatExpressions/src Edit1|Source1, Member a1 T-csww k0,0",
        "解析[0] ParseExpressions/src Edit1|Source1, Member a0 -Scsww k0,0",
        "清除[0] ClearExpressions/src Edit1| a1 T-csww k0,0"},
       {"格式=FormatExpressions", "解析=ParseExpressions", "清除=ClearExpressions"}},
      {"list",
       Maker<TBindList>(),
       {1},
       u"从源 \"Source1, Member\"中一般的列表控件 \"Edit1\"",
       {"[0] FormatExpressions/src Edit1|Source1, Member a1 T-csww k3,3",
        "[0] FormatControlExpressions/src Edit1|Source1 a1 T-csww k11,11",
        "[0] ClearControlExpressions/src Edit1|Source1 a1 T-csww k11,11"},
       {"控件格式化=FormatControlExpressions", "控件清除=ClearControlExpressions", "格式=FormatExpressions"}},
      {"list link",
       Maker<TBindListLink>(),
       {1},
       u"链接 \"Edit1\" 到源 \"Source1, Member\"",
       {"[0] FormatExpressions/src Edit1|Source1, Member a1 T-csww k3,3",
        "[0] FormatControlExpressions/src Edit1|Source1 a1 T-csww k11,11",
        "[0] ClearControlExpressions/src Edit1|Source1 a1 T-csww k11,11",
        "[0] PosControlExpressions/src Edit1|Source1 a1 T-csww k2,2",
        "[0] PosSourceExpressions/src Edit1|Source1 a0 -Scsww k1,1",
        "解析[0] ParseExpressions/src Edit1|Source1 a0 -Scsww k4,4"},
       {"控件格式化=FormatControlExpressions", "控件清除=ClearControlExpressions", "格式=FormatExpressions",
        "控件位置=PosControlExpressions", "源位置=PosSourceExpressions", "解析=ParseExpressions"}},
      {"position",
       Maker<TBindPosition>(),
       {0, 1},
       u"使用源 \"Source1, Member\" 中的控件 \"Edit1\" 位置链接",
       {"[0] PosControlExpressions/src Edit1|Source1, Member a1 T-csww k2,2",
        "[0] PosClearExpressions/src Edit1|Source1, Member a1 T-csww k2,2",
        "[0] PosSourceExpressions/src Edit1|Source1, Member a0 -Scsww k1,1"},
       {"控件位置=PosControlExpressions", "源位置=PosSourceExpressions", "位置清除=PosClearExpressions"}},
      {"grid list",
       Maker<TBindGridList>(),
       {1},
       u"从源 \"Source1, Member\"中一般的列表控件 \"Edit1\"",
       {"列格式[0] FormatColumnExpressions/src Edit1|Source1, Name a1 TScsww k7,7@0",
        "单元格式[0] FormatCellExpressions/src Edit1|Source1, Name a1 TScsww k3,3@0",
        "[0] FormatControlExpressions/src Edit1|Source1 a1 T-csww k11,11",
        "[0] ClearControlExpressions/src Edit1|Source1 a1 T-csww k11,11"},
       {"控件格式化=FormatControlExpressions", "控件清除=ClearControlExpressions", "列=ColumnExpressions (collections)",
        "列格式=FormatColumnExpressions@0", "单元格式=FormatCellExpressions@0"}},
      {"grid link",
       Maker<TBindGridLink>(),
       {0, 1},
       u"链接表格控件 \"Edit1\" 到源 \"Source1, Member\"",
       {"列格式[0] FormatColumnExpressions/src Edit1|Source1, Name a1 TScsww k7,7@0",
        "单元格式[0] FormatCellExpressions/src Edit1|Source1, Name a1 TScsww k3,3@0",
        "单元解析[0] ParseCellExpressions/src Edit1|Source1, Name a0 TScsww k4,4@0",
        "[0] FormatControlExpressions/src Edit1|Source1 a1 T-csww k11,11",
        "[0] ClearControlExpressions/src Edit1|Source1 a1 T-csww k11,11",
        "[0] PosControlExpressions/src Edit1|Source1 a1 T-csww k2,2",
        "[0] PosSourceExpressions/src Edit1|Source1 a0 -Scsww k1,1"},
       {"控件格式化=FormatControlExpressions", "控件清除=ClearControlExpressions", "控件位置=PosControlExpressions",
        "源位置=PosSourceExpressions", "列=ColumnExpressions (collections)", "列格式=FormatColumnExpressions@0",
        "单元格式=FormatCellExpressions@0", "单元解析=ParseCellExpressions@0"}},
  };
  // Rows build their bindings in the same test, so earlier bindings still exist while a later row
  // runs; a designer has to answer from the binding it is given.
  for (const TDesignerCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TCommonBindComponent& binding = c.Make(*this);
    // TBindExpression keeps its two texts in itself and not in collection items, so they are set
    // here and come back as "Text/Value" in the first row. For the other families the pointer cast
    // gives null and the step is skipped.
    if (auto* expression = dynamic_cast<TBindExpression*>(&binding)) {
      expression->SetControlExpression(u"Text");
      expression->SetSourceExpression(u"Value");
    }
    const ComPtr<IBindCompDesigner> designer = DesignerOf(binding);
    // Stops the test here, since the lines below call through the pointer.
    ASSERT_TRUE(designer);
    // Filled by GetExpressions, so it may be compared only after that call.
    TBindCompDesignerExpressionTypes types;
    const std::vector<TBindCompDesignExpression> records = designer->GetExpressions(&binding, types);
    EXPECT_EQ(types, c.Types);
    EXPECT_EQ(designer->GetDescription(&binding), c.Description);
    EXPECT_EQ(RecordLines(records, binding), c.Records);
    EXPECT_EQ(CollectionLines(designer->GetExpressionCollections(&binding), binding), c.Collections);
    // Read-only can be asked about a whole record or about the collection item behind it. Both
    // overloads must agree that these bindings can be edited.
    for (const TBindCompDesignExpression& record : records) {
      EXPECT_FALSE(designer->IsReadOnly(&binding, record));
      EXPECT_FALSE(designer->IsReadOnly(&binding, record.CollectionItem));
    }
  }
}

// Looks designers up by class alone, without a binding. Each row pairs a class with a test on the
// dynamic type of the designer found. The list row compares typeid exactly, because a dynamic_cast
// would also accept a designer derived from TBindListDesigner; if its inner cast gave null, typeid
// would throw std::bad_typeid.
TEST_F(BindCompDesignersTest, EveryBindingClassFindsTheDesignerOfItsNearestFamily) {
  const std::vector<std::pair<const TClassInfo*, std::function<bool(IBindCompDesigner*)>>> cases = {
      {BindClassOf<TBindExpression>(),
       [](IBindCompDesigner* d) { return dynamic_cast<TBindExpressionDesigner*>(d) != nullptr; }},
      {BindClassOf<TBindExprItems>(),
       [](IBindCompDesigner* d) { return dynamic_cast<TBindExprItemsDesigner*>(d) != nullptr; }},
      {BindClassOf<TBindLink>(), [](IBindCompDesigner* d) { return dynamic_cast<TBindLinkDesigner*>(d) != nullptr; }},
      {BindClassOf<TBindList>(),
       [](IBindCompDesigner* d) { return typeid(*dynamic_cast<TBindCompDesigner*>(d)) == typeid(TBindListDesigner); }},
      {BindClassOf<TBindListLink>(),
       [](IBindCompDesigner* d) { return dynamic_cast<TBindListLinkDesigner*>(d) != nullptr; }},
      {BindClassOf<TBindPosition>(),
       [](IBindCompDesigner* d) { return dynamic_cast<TBindPositionDesigner*>(d) != nullptr; }},
      {BindClassOf<TBindGridList>(),
       [](IBindCompDesigner* d) { return dynamic_cast<TBindGridListDesigner*>(d) != nullptr; }},
      {BindClassOf<TBindGridLink>(),
       [](IBindCompDesigner* d) { return dynamic_cast<TBindGridLinkDesigner*>(d) != nullptr; }},
  };
  // The class name goes into the failure message because the predicates themselves cannot say
  // which row failed.
  for (const auto& [bindClass, isExpected] : cases) {
    const ComPtr<IBindCompDesigner> designer = GetBindCompDesigner(bindClass);
    ASSERT_TRUE(designer) << bindClass->ClassName;
    EXPECT_TRUE(isExpected(designer.get())) << bindClass->ClassName;
  }
  // A class that belongs to none of the families gets an empty pointer, so callers of the lookup
  // have to test the result before using it.
  EXPECT_FALSE(GetBindCompDesigner(BindClassOf<TBindingsList>()));
}

// A designer ties its binding to the control side alone: the control component is accepted, while
// the source component and the SourceComponent property are refused.
TEST_F(BindCompDesignersTest, EveryDesignerBindsTheControlThroughControlComponentOnly) {
  TBindLink& link = MakeBinding<TBindLink>();
  const ComPtr<IBindCompDesigner> designer = DesignerOf(link);
  // The question is decided by the binding class here, as the other two arguments are null.
  EXPECT_TRUE(designer->CanBindComponent(BindClassOf<TBindLink>(), nullptr, nullptr));
  EXPECT_TRUE(designer->BindsComponent(&link, Control()));
  EXPECT_FALSE(designer->BindsComponent(&link, Source()));
  EXPECT_TRUE(designer->BindsComponentPropertyName(&link, u"ControlComponent"));
  // Property names are compared with case, so a caller must pass the exact spelling.
  EXPECT_FALSE(designer->BindsComponentPropertyName(&link, u"controlcomponent"));
  EXPECT_FALSE(designer->BindsComponentPropertyName(&link, u"SourceComponent"));
}

// Takes away what the description and the scopes are built from. The quotes stay in the
// description with nothing between them, and the record lines keep their bar with nothing on
// either side, so a half-configured binding can still be shown.
TEST_F(BindCompDesignersTest, ABindingWithoutControlOrSourceHasEmptyScopes) {
  TBindList& list = MakeBinding<TBindList>();
  list.SetControlComponent(nullptr);
  list.SetSourceComponent(nullptr);
  list.SetSourceMemberName(u"");
  // Removes the one record that came from this collection: of the list's three records the two
  // control ones remain.
  list.FormatExpressions.Clear();
  const ComPtr<IBindCompDesigner> designer = DesignerOf(list);
  EXPECT_EQ(designer->GetDescription(&list), u"从源 \"\"中一般的列表控件 \"\"");
  TBindCompDesignerExpressionTypes types;
  // The emptied collection is still listed; it only has no expressions.
  EXPECT_EQ(RecordLines(designer->GetExpressions(&list, types), list),
            (std::vector<std::string>{"[0] FormatControlExpressions/src | a1 T-csww k11,11",
                                      "[0] ClearControlExpressions/src | a1 T-csww k11,11"}));
  // Three collections against two records: the collection list follows the binding's properties,
  // not the number of items in them.
  EXPECT_EQ(designer->GetExpressionCollections(&list).size(), 3u);
}

// The format and parse collections of a grid belong to its columns, so they go when the columns
// go. The column collection itself must stay listed, or there would be no entry left through which
// to add a first column.
TEST_F(BindCompDesignersTest, AGridWithoutColumnsStillListsItsColumnCollection) {
  TBindGridLink& grid = MakeBinding<TBindGridLink>();
  grid.ColumnExpressions.Clear();
  const ComPtr<IBindCompDesigner> designer = DesignerOf(grid);
  EXPECT_EQ(CollectionLines(designer->GetExpressionCollections(&grid), grid),
            (std::vector<std::string>{"控件格式化=FormatControlExpressions", "控件清除=ClearControlExpressions",
                                      "控件位置=PosControlExpressions", "源位置=PosSourceExpressions",
                                      "列=ColumnExpressions (collections)"}));
  TBindCompDesignerExpressionTypes types;
  // Seven records with one column, less the three of that column (column format, cell format, cell
  // parse), leaves four.
  EXPECT_EQ(designer->GetExpressions(&grid, types).size(), 4u);
}

// These items carry a Direction, and it decides the assign kind: 1 towards the control, 0 towards
// the source, 2 for both. Clear items differ in one case, as a bidirectional clear still reports
// 1.
TEST_F(BindCompDesignersTest, DirectedItemsTakeTheirAssignKindFromTheirDirection) {
  struct Case {
    TExpressionDirection Direction;
    Byte Expression, Format, Clear;
  };
  const Case cases[] = {{TExpressionDirection::SourceToControl, 1, 1, 1},
                        {TExpressionDirection::ControlToSource, 0, 0, 0},
                        {TExpressionDirection::Bidirectional, 2, 2, 1}};
  TBindExpression& expression = MakeBinding<TBindExpression>();
  TBindExprItems& items = MakeBinding<TBindExprItems>();
  // Both bindings are reused for each direction, and the records are fetched again after the
  // change, so the kind read belongs to the direction just set.
  for (const Case& c : cases) {
    expression.Direction = c.Direction;
    items.FormatExpressions.Items(0)->Direction = c.Direction;
    items.ClearExpressions.Items(0)->Direction = c.Direction;
    TBindCompDesignerExpressionTypes types;
    EXPECT_EQ(DesignerOf(expression)->GetExpressions(&expression, types)[0].AssignKind, c.Expression);
    // The format record comes before the clear record, which fixes the indices 0 and 1 below.
    const std::vector<TBindCompDesignExpression> records = DesignerOf(items)->GetExpressions(&items, types);
    EXPECT_EQ(records[0].AssignKind, c.Format);
    EXPECT_EQ(records[1].AssignKind, c.Clear);
  }
}

// Assignments report the assigned side's value evaluated anew, or nil
// without evaluating when the assignment reports nil; grid columns go
// through the grid's per-column operations.
TEST_F(BindCompDesignersTest, AssignmentsReportTheAssignedSideEvaluatedAnew) {
  // Record is an index into what GetExpressions returns and ToControl chooses which of its two
  // assignments to run. Calls holds the assignment first and the evaluation second; the failing
  // pass relies on that order.
  struct Case {
    const char* Title;
    std::function<TCommonBindComponent&()> Make;
    std::size_t Record;
    bool ToControl;
    std::vector<std::string> Calls;
  };
  // Trace of the grid list row: record 0 is the column format, so its assignment to the source
  // arrives for column 0 with kind 7, and the source is then evaluated for the same column and
  // kind. For a grid link cell the two ways differ: to the source it goes through
  // ExecuteAssignItemToSourceExpression, to the control through ExecuteAssignToControlExpression.
  // The indices depend on the record order in the table test above.
  const Case cases[] = {
      {"link format to control",
       [this]() -> TCommonBindComponent& { return MakeBinding<TBindLink>(); },
       0,
       true,
       {"ExecuteAssignToControlExpression C/S k0", "EvaluateControlExpression C/ k0"}},
      {"link parse to source",
       [this]() -> TCommonBindComponent& { return MakeBinding<TBindLink>(); },
       1,
       false,
       {"ExecuteAssignToSourceExpression C/S k0", "EvaluateSourceExpression /S k0"}},
      {"grid list column to source",
       [this]() -> TCommonBindComponent& { return MakeBinding<TBindGridList>(); },
       0,
       false,
       {"ExecuteAssignToSourceExpression@0 C/S k7", "EvaluateSourceExpression@0 /S k7"}},
      {"grid link cell to source",
       [this]() -> TCommonBindComponent& { return MakeBinding<TBindGridLink>(); },
       2,
       false,
       {"ExecuteAssignItemToSourceExpression@0 C/S k4", "EvaluateSourceExpression@0 /S k4"}},
      {"grid link cell parse to control",
       [this]() -> TCommonBindComponent& { return MakeBinding<TBindGridLink>(); },
       2,
       true,
       {"ExecuteAssignToControlExpression@0 C/S k4", "EvaluateControlExpression@0 C/ k4"}},
      {"grid link clear control",
       [this]() -> TCommonBindComponent& { return MakeBinding<TBindGridLink>(); },
       4,
       true,
       {"ExecuteAssignToControlExpression C/S k11", "EvaluateControlExpression C/ k11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Title);
    TCommonBindComponent& binding = c.Make();
    TBindCompDesignerExpressionTypes types;
    // Copied out of the vector, because the reference to one of its callbacks is used through the
    // rest of the loop body.
    const TBindCompDesignExpression record = DesignerOf(binding)->GetExpressions(&binding, types)[c.Record];
    const auto& assign = c.ToControl ? record.ExecuteAssignToControl : record.ExecuteAssignToSource;
    // Calling an empty std::function would throw std::bad_function_call, so a missing assignment
    // ends the test here with the row's title.
    ASSERT_TRUE(assign);
    for (const bool answered : {true, false}) {
      // Cleared for each pass; otherwise the calls of the successful pass would be counted again
      // in the failing one.
      Recorder.Clear();
      // A null answer stands for an assignment that reports nil.
      Recorder.Answer = answered ? MakeValue(TValue::From(u"new")) : nullptr;
      std::vector<String> reported;
      // The texts passed in, and not those stored in the item, must reach the binding: C and S
      // reappear in the recorded calls. The name has no influence on these assignments.
      assign(u"ignored", u"C", u"S", [&reported](const ComPtr<IValue>& Value) {
        reported.push_back(Value ? Value->GetValue().AsString() : String(u"nil"));
      });
      std::vector<std::string> calls;
      // A negative column marks a call that went to the binding as a whole, and it gets no @
      // suffix. An evaluation carries one side only, so the other side of its slash is empty.
      for (const TBindCall& call : Recorder.Calls(binding))
        calls.push_back(StringToUtf8(call.Operation) + (call.Column < 0 ? "" : "@" + std::to_string(call.Column)) +
                        " " + StringToUtf8(call.ControlExpression) + "/" + StringToUtf8(call.SourceExpression) + " k" +
                        std::to_string(static_cast<int>(call.Kind)));
      EXPECT_EQ(reported, std::vector<String>{answered ? u"new" : u"nil"});
      // With a nil answer the list must end after the assignment; a second entry would mean that
      // the side was evaluated all the same.
      EXPECT_EQ(calls, answered ? c.Calls : std::vector<std::string>{c.Calls[0]});
    }
  }
}

// Saves of collection items find their item by the index in the record's
// name when they are called; the expression component saves through its
// own setters.
TEST_F(BindCompDesignersTest, SavesWriteTheItemAtTheRecordsIndexAndRefuseBadIndices) {
  // Two format items are needed, so that swapping them can show whether a save follows the index
  // or the item.
  TBindLink& link = MakeBinding<TBindLink>();
  link.FormatExpressions.AddExpression()->ControlExpression = u"second";
  TBindCompDesignerExpressionTypes types;
  const std::vector<TBindCompDesignExpression> records = DesignerOf(link)->GetExpressions(&link, types);
  ASSERT_EQ(records[0].CollectionItem, link.FormatExpressions.Items(0));
  // Moves the item "second" to index 0 and the original to index 1. The record was made for the
  // original but its name still says index 0, so the saves below land in "second".
  link.FormatExpressions.Items(1)->SetIndex(0);
  records[0].SaveControl(records[0].Name, u"saved");
  records[0].SaveSource(records[0].Name, u"from source");
  EXPECT_EQ(link.FormatExpressions.Items(0)->ControlExpression, u"saved");
  EXPECT_EQ(link.FormatExpressions.Items(0)->SourceExpression, u"from source");
  // The original item keeps its text although the record's CollectionItem still points to it.
  EXPECT_EQ(link.FormatExpressions.Items(1)->ControlExpression, u"FormatExpressions");

  // A name without a readable index fails in the conversion, before any item is looked up. After
  // Clear the index 0 is readable but out of range, which gives a list error instead.
  EXPECT_THROW(records[0].SaveControl(u"first", u"x"), EConvertError);
  link.FormatExpressions.Clear();
  EXPECT_THROW(records[0].SaveControl(u"0", u"x"), EListError);

  // There is no collection to search here, so the name passed to the saves does not matter.
  TBindExpression& expression = MakeBinding<TBindExpression>();
  const TBindCompDesignExpression single = DesignerOf(expression)->GetExpressions(&expression, types)[0];
  single.SaveControl(u"ignored", u"Caption");
  single.SaveSource(u"ignored", u"Name");
  EXPECT_EQ(expression.ControlExpression(), u"Caption");
  EXPECT_EQ(expression.SourceExpression(), u"Name");
}

// The designer is chosen by class and the binding is passed separately, so the two can be
// mismatched. Both queries cast the binding to the designer's own class and throw rather than
// return an empty list.
TEST_F(BindCompDesignersTest, AListDesignerRefusesABindingOfAnotherClass) {
  TBindLink& link = MakeBinding<TBindLink>();
  const ComPtr<IBindCompDesigner> listDesigner = GetBindCompDesigner(BindClassOf<TBindList>());
  TBindCompDesignerExpressionTypes types;
  EXPECT_THROW(listDesigner->GetExpressions(&link, types), EInvalidCast);
  EXPECT_THROW(listDesigner->GetExpressionCollections(&link), EInvalidCast);
}

}  // namespace
}  // namespace wirebench::testing
