/*
 * Checks that a radio group keeps one button for each item and holds the choice, the buttons and
 * the click event in step. The fixture starts with three items, no choice and a click counter.
 */
#include "platform/pantil/extctrls_radiogroup.h"

#include <gtest/gtest.h>

namespace pantil {
namespace {

class RadioGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    group.Items().SetText(u"one\ntwo\nthree");
    group.OnClick = [this](TObject*) { ++clicks; };
  }

  TRadioGroup group{nullptr};
  int clicks = 0;
};

TEST_F(RadioGroupTest, ItemIndexChecksItsButtonAndReportsEveryNewChoice) {
  ASSERT_EQ(group.ControlCount(), 3);
  EXPECT_EQ(group.Buttons(1)->Caption(), u"two");
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(1);
  EXPECT_TRUE(group.Buttons(1)->Checked());
  EXPECT_EQ(clicks, 1);
  // Choosing the current item again is not a new choice and raises no click.
  group.SetItemIndex(1);
  EXPECT_EQ(clicks, 1);
  group.Buttons(2)->SimulateClick();
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_FALSE(group.Buttons(1)->Checked());
  EXPECT_EQ(clicks, 2);
  group.SetItemIndex(-1);
  EXPECT_FALSE(group.Buttons(2)->Checked());
  // An index past the end is cut to the last item, so 99 gives 2, whereas -1 clears the choice.
  group.SetItemIndex(99);
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_THROW(group.Buttons(3), rtl::EListError);
}

TEST_F(RadioGroupTest, ButtonsFollowTheItems) {
  group.SetItemIndex(2);
  clicks = 0;
  group.Items().Delete(2);
  EXPECT_EQ(group.ControlCount(), 2);
  // The chosen last item is gone, so the choice moves to the new last one, without a click.
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_TRUE(group.Buttons(1)->Checked());
  group.Items().Put(0, u"first");
  EXPECT_EQ(group.Buttons(0)->Caption(), u"first");
  EXPECT_EQ(clicks, 0);
}

TEST_F(RadioGroupTest, ColumnsAreFilledOneAfterTheOther) {
  group.SetBounds(0, 0, 310, 105);
  group.SetColumns(3);
  EXPECT_EQ(group.Buttons(0)->Top(), group.Buttons(2)->Top());
  EXPECT_EQ(group.Buttons(1)->Left() - group.Buttons(0)->Left(), 100);
  EXPECT_EQ(group.Buttons(0)->Left(), 8);
  // In two columns, items 0 and 1 fill the first and item 2 starts the second.
  group.SetColumns(2);
  EXPECT_EQ(group.Buttons(0)->Left(), group.Buttons(1)->Left());
  EXPECT_GT(group.Buttons(1)->Top(), group.Buttons(0)->Top());
  EXPECT_EQ(group.Buttons(2)->Top(), group.Buttons(0)->Top());
  group.SetColumns(40);
  EXPECT_EQ(group.Columns(), 16);
}

}  // namespace
}  // namespace pantil
