/*
 * Checks how the property inspector builds its rows from a selection, finds them by path and
 * replaces them when they are out of date. The inspector asks the selection for a count and then
 * for items, and a row for its sub-rows. The test rows count themselves in alive_, which shows
 * when old rows are really released. InvalidateRows only requests a rebuild, which happens when
 * messages are processed. The last test covers the arrangement option and its event.
 */
#include "platform/hostkit/ide/propinspservices.h"

#include <gtest/gtest.h>

#include "testing/answerer.h"

namespace hostkit {
namespace {

// A row that counts itself alive, with sub-rows made on request and a hook
// run when a value is written to it.
class TInspTestRow : public rtl::TInterfaced<IProperty> {
 public:
  // Alive is kept by reference and must outlive the row, whose destructor counts it down.
  TInspTestRow(rtl::String Name, rtl::Integer& Alive, std::vector<rtl::String> SubNames = {})
      : name_(std::move(Name)), alive_(Alive), subNames_(std::move(SubNames)) {
    ++alive_;
  }
  ~TInspTestRow() override { --alive_; }
  rtl::String GetName() override { return name_; }
  TPropertyAttributes GetAttributes() override { return subNames_.empty() ? 0 : paSubProperties; }
  rtl::String GetValue() override { return value_; }
  // The value is stored before the hook runs, so it is in place even if the hook has the rows
  // declared out of date.
  void SetValue(const rtl::String& Value) override {
    value_ = Value;
    if (OnSet) OnSet();
  }
  std::vector<rtl::String> GetValues() override { return {}; }
  void Edit(bool) override {}
  // New sub-rows are made on each call and share the counter of their parent. The selection holds
  // no reference to them, so they live as long as the receiver keeps them.
  void GetProperties(const TGetPropProc& Proc) override {
    for (const auto& name : subNames_) Proc(rtl::ComPtr<IProperty>(new TInspTestRow(name, alive_)));
  }
  std::function<void()> OnSet;

 private:
  rtl::String name_;
  rtl::Integer& alive_;
  std::vector<rtl::String> subNames_;
  rtl::String value_;
};

class TInspTestSelection : public rtl::TInterfaced<IPropInspSelection> {
 public:
  explicit TInspTestSelection(rtl::Integer& Alive) : alive_(Alive) {}
  // Makes a fresh set of rows and lets go of the previous ones, so it has to be called before
  // GetItem. Rows the inspector still holds survive this.
  rtl::Integer GetCount() override {
    rows_.clear();
    rows_.emplace_back(new TInspTestRow(u"Caption", alive_));
    rows_.emplace_back(new TInspTestRow(u"Skarrow", alive_, {u"Link1", u"Link2"}));
    return static_cast<rtl::Integer>(rows_.size());
  }
  rtl::ComPtr<IProperty> GetItem(rtl::Integer Index) override { return rows_.at(static_cast<std::size_t>(Index)); }
  rtl::String GetActiveItemName() override { return u"Button1"; }
  rtl::String GetActiveItemValue() override { return u"TButton"; }
  // Drops the selection's own references, leaving the inspector as the holder of the rows.
  void Forget() { rows_.clear(); }

 private:
  rtl::Integer& alive_;
  std::vector<rtl::ComPtr<IProperty>> rows_;
};

class PropInspServicesTest : public ::testing::Test {
 protected:
  testing::ApplicationScope app_;
  // Declared before the inspector and the selection, so that the counter is still there when their
  // rows are destroyed.
  rtl::Integer alive_ = 0;
  rtl::ComPtr<TPropertyInspector> inspector_{new TPropertyInspector};
  rtl::ComPtr<TInspTestSelection> selection_{new TInspTestSelection(alive_)};
};

TEST_F(PropInspServicesTest, RowsAreFoundByPathThroughTheirSubRows) {
  inspector_->SetSelection(selection_);
  EXPECT_EQ(inspector_->HeaderName(), u"Button1");
  EXPECT_EQ(inspector_->HeaderValue(), u"TButton");
  ASSERT_EQ(inspector_->Rows().size(), 2u);
  // Names in a path are joined by dots and matched without case. The active item keeps the path as
  // it was passed.
  EXPECT_TRUE(inspector_->SelectItem(u"skarrow.LINK2"));
  EXPECT_EQ(inspector_->ActiveItem(), u"skarrow.LINK2");
  EXPECT_EQ(inspector_->FindItem(u"Skarrow.Link2")->GetName(), u"Link2");
  EXPECT_FALSE(inspector_->SelectItem(u"Skarrow.Link3"));
  EXPECT_FALSE(inspector_->SelectItem(u"Caption.Link1"));
  // The two failed selections above leave the active item as it was.
  EXPECT_EQ(inspector_->ActiveItem(), u"skarrow.LINK2");
}

// A row that says the rows are out of date from inside its own call must
// outlive that call: the new rows come from the message loop, and only then
// are the old ones (sub-rows included) let go.
TEST_F(PropInspServicesTest, RowsSaidOutOfDateAreRebuiltOnceTheCallReturns) {
  inspector_->SetSelection(selection_);
  // Reaching Link1 makes the sub-rows of Skarrow, which brings the count to four.
  ASSERT_TRUE(inspector_->SelectItem(u"Skarrow.Link1"));
  // A plain pointer that adds no reference. It may be used only until the messages are processed,
  // as the rebuild destroys the row.
  auto* caption = static_cast<TInspTestRow*>(inspector_->FindItem(u"Caption").get());
  bool ranToTheEnd = false;
  caption->OnSet = [&] {
    inspector_->InvalidateRows();
    inspector_->InvalidateRows();
    // With the selection's references gone, only the inspector can keep the row alive while its
    // own SetValue is running.
    selection_->Forget();
    ranToTheEnd = true;
  };
  ASSERT_TRUE(inspector_->SelectItem(u"Caption"));
  inspector_->TypeText(u"OK");
  // Ending the edit writes the typed text to the row and so runs the hook.
  inspector_->EndEdit();
  EXPECT_TRUE(ranToTheEnd);
  EXPECT_EQ(caption->GetValue(), u"OK");
  EXPECT_EQ(inspector_->RowBuilds(), 1);
  EXPECT_EQ(alive_, 4);  // two rows, two sub-rows: still held

  pantil::Application->ProcessMessages();
  EXPECT_EQ(inspector_->RowBuilds(), 2);  // two requests, one rebuild
  EXPECT_EQ(alive_, 2);                   // the new rows; the old ones are gone
  inspector_->TypeText(u"lost");          // no active row any more
  inspector_->EndEdit();
  EXPECT_EQ(inspector_->FindItem(u"Caption")->GetValue(), u"");
}

TEST_F(PropInspServicesTest, TheArrangementIsAnOptionWhoseChangeIsAnnounced) {
  rtl::Integer fired = 0;
  // Kept in a variable because the same handler is needed again for Remove.
  const THostEvent<void(rtl::TObject*)>::THandler handler = [&](rtl::TObject*) { ++fired; };
  EvInspectorOptionsChanged.Add(handler);
  SetInspectorArrangeMode(TPropInspArrangeMode::ByCategory);
  // By category is already the mode at this point, so setting it announces nothing.
  EXPECT_EQ(fired, 0);
  SetInspectorArrangeMode(TPropInspArrangeMode::ByName);
  EXPECT_EQ(InspectorArrangeMode(), TPropInspArrangeMode::ByName);
  SetInspectorArrangeMode(TPropInspArrangeMode::ByName);
  EXPECT_EQ(fired, 1);
  // Counts as the second change and also puts the shared option back for other tests.
  SetInspectorArrangeMode(TPropInspArrangeMode::ByCategory);
  // The handler refers to a local counter and must leave the global event before the test ends.
  EvInspectorOptionsChanged.Remove(handler);
  EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace hostkit
