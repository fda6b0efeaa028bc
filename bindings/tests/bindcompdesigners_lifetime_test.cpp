#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindcompdesigners_fixture.h"
#include "platform/skarrow/bindgrids.h"

namespace wirebench::testing {
namespace {

// Calls every operation of every record, reporting each value it hears.
std::vector<std::string> RunEveryOperation(const std::vector<TBindCompDesignExpression>& Records) {
  std::vector<std::string> heard;
  const TValueCallback hear = [&heard](const ComPtr<IValue>& Value) {
    heard.push_back(Value ? StringToUtf8(Value->GetValue().AsString()) : "nil");
  };
  for (const TBindCompDesignExpression& record : Records) {
    if (record.ExecuteAssignToControl) record.ExecuteAssignToControl(record.Name, u"C", u"S", hear);
    if (record.ExecuteAssignToSource) record.ExecuteAssignToSource(record.Name, u"C", u"S", hear);
    record.ExecuteControl(record.Name, u"C", hear);
    record.ExecuteSource(record.Name, u"S", hear);
    record.SaveControl(record.Name, u"saved");
    record.SaveSource(record.Name, u"saved");
  }
  return heard;
}

// The editors keep the records they show after the binding, a column or an
// expression item is gone (the user deleted it; the window closes later).
// The records' operations then find nothing to work on and do nothing.
TEST_F(BindCompDesignersTest, RecordsOutliveTheirBindingColumnsAndItems) {
  TBindGridLink* grid = &MakeBinding<TBindGridLink>();
  grid->ColumnExpressions.AddExpression()->FormatCellExpressions.AddExpression();
  TBindCompDesignerExpressionTypes types;
  const std::vector<TBindCompDesignExpression> records = DesignerOf(*grid)->GetExpressions(grid, types);
  ASSERT_EQ(records.size(), 8u);
  Recorder.Answer = MakeValue(TValue::From(u"v"));

  // The first column goes, and the second column's cell expression.
  grid->ColumnExpressions.Items(1)->FormatCellExpressions.Clear();
  grid->ColumnExpressions.Delete(0);
  Recorder.Clear();
  const std::vector<std::string> heard = RunEveryOperation(records);
  // The first column's records do nothing; the second column's still
  // evaluate and assign in its column but save nowhere; the four
  // control-level records work as before (each makes four calls).
  std::size_t inColumn = 0;
  const std::vector<TBindCall> calls = Recorder.Calls(*grid);
  for (const TBindCall& call : calls) inColumn += call.Column == 0;
  EXPECT_EQ(inColumn, 6u);
  EXPECT_EQ(calls.size(), 6u + 4u * 4u);
  EXPECT_EQ(heard.size(), 4u + 4u * 3u);
  EXPECT_EQ(grid->ColumnExpressions.Items(0)->FormatCellExpressions.Count(), 0);
  EXPECT_EQ(grid->PosSourceExpressions.Items(0)->SourceExpression, u"saved");

  delete grid;
  EXPECT_TRUE(RunEveryOperation(records).empty());
}

TEST_F(BindCompDesignersTest, ColumnExpressionsKeepWritingToTheirOwnItemsAfterAMove) {
  TBindGridList& grid = MakeBinding<TBindGridList>();
  auto* second = grid.ColumnExpressions.AddExpression();
  second->SourceMemberName = u"";
  second->FormatColumnExpressions.AddExpression()->ControlExpression = u"second header";
  TBindCompDesignerExpressionTypes types;
  const std::vector<TBindCompDesignExpression> records = DesignerOf(grid)->GetExpressions(&grid, types);
  EXPECT_EQ(RecordLine(records[2], grid), "列格式[0] second header/ Edit1|Source1 a1 TScsww k7,7@1");

  second->SetIndex(0);
  records[2].SaveControl(u"5", u"moved header");
  EXPECT_EQ(grid.ColumnExpressions.Items(0)->FormatColumnExpressions.Items(0)->ControlExpression, u"moved header");
  Recorder.Clear();
  records[2].ExecuteControl(records[2].Name, u"x", nullptr);
  ASSERT_EQ(Recorder.Calls(grid).size(), 1u);
  EXPECT_EQ(Recorder.Calls(grid)[0].Column, 0);
}

TEST_F(BindCompDesignersTest, RecordsOutliveTheRegistrationOfTheirDesigner) {
  TBindList& list = MakeBinding<TBindList>();
  TBindCompDesignerExpressionTypes types;
  const std::vector<TBindCompDesignExpression> records = DesignerOf(list)->GetExpressions(&list, types);
  Units->Restart();
  EXPECT_FALSE(DesignerOf(list));
  Recorder.Answer = MakeValue(TValue::From(u"v"));
  EXPECT_EQ(RunEveryOperation(records).size(), 3u * 3u);
  EXPECT_EQ(list.FormatExpressions.Items(0)->SourceExpression, u"saved");
}

// A binding that contains another is described by the contained binding's
// designer, read-only; without one it shows nothing.
class TContainedLinkDesigner : public TBindCompDelegateDesigner {
 public:
  explicit TContainedLinkDesigner(TContainedBindComponent* Delegate) : delegate_(Delegate) {}

 protected:
  TContainedBindComponent* GetDelegate(TContainedBindComponent*) override { return delegate_; }

 private:
  TContainedBindComponent* delegate_;
};

TEST_F(BindCompDesignersTest, ADelegateDesignerShowsItsContainedBindingReadOnly) {
  TBindLink& inner = MakeBinding<TBindLink>();
  TBindList& outer = MakeBinding<TBindList>();
  const ComPtr<IBindCompDesigner> delegating(new TContainedLinkDesigner(&inner));
  TBindCompDesignerExpressionTypes types;
  EXPECT_EQ(delegating->GetDescription(&outer), u"链接 \"Edit1\" 到源 \"Source1, Member\"");
  EXPECT_EQ(delegating->GetExpressions(&outer, types).size(), 3u);
  EXPECT_EQ(types, (TBindCompDesignerExpressionTypes{0, 1}));
  EXPECT_EQ(delegating->GetExpressionCollections(&outer).size(), 3u);
  EXPECT_TRUE(delegating->IsReadOnly(&outer, inner.FormatExpressions.Items(0)));
  EXPECT_TRUE(delegating->IsReadOnly(&outer, &inner.FormatExpressions));

  // No contained binding, or one no designer answers for.
  TContainedBindComponent plain(nullptr);
  for (TContainedBindComponent* delegate : {static_cast<TContainedBindComponent*>(nullptr), &plain}) {
    const ComPtr<IBindCompDesigner> empty(new TContainedLinkDesigner(delegate));
    types = {2};
    EXPECT_EQ(empty->GetDescription(&outer), u"");
    EXPECT_TRUE(empty->GetExpressions(&outer, types).empty());
    EXPECT_EQ(types, TBindCompDesignerExpressionTypes{2});
    EXPECT_TRUE(empty->GetExpressionCollections(&outer).empty());
  }
}

}  // namespace
}  // namespace wirebench::testing
