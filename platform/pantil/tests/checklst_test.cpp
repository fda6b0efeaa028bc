/*
 * Drives a check list box through its item list, its check states and simulated input, with no
 * parent window. Check states, attached objects and the selected index belong to items, so they
 * have to move along when an insert, delete, move or sort shifts positions. Simulated mouse and
 * key input runs the events, while setters called from code leave the click-check count alone.
 */
#include "platform/pantil/checklst.h"

#include <gtest/gtest.h>

namespace pantil {
namespace {

TEST(CheckListBoxTest, CheckStatesTravelWithTheirItems) {
  TCheckListBox box(nullptr);
  TObject tag;
  box.Items().Add(u"alpha");
  box.Items().AddObject(u"beta", &tag);
  box.Items().Add(u"gamma");
  // Beta is checked at index 1. Inserting at 0 moves it to 2, deleting that item brings it back to
  // 1, and Move(1, 0) puts it at 0.
  box.SetChecked(1, true);
  box.SetState(2, cbGrayed);
  box.Items().Insert(0, u"first");
  EXPECT_TRUE(box.Checked(2));
  EXPECT_EQ(box.Items().Objects(2), &tag);
  EXPECT_EQ(box.State(3), cbGrayed);
  box.Items().Delete(0);
  EXPECT_TRUE(box.Checked(1));
  box.Items().Move(1, 0);
  EXPECT_TRUE(box.Checked(0));
  EXPECT_EQ(box.Items().Strings(0), u"beta");
  EXPECT_THROW(box.Checked(3), rtl::EStringListError);
  EXPECT_THROW(box.SetChecked(-1, true), rtl::EStringListError);
}

TEST(CheckListBoxTest, SortedBoxesKeepTheirItemsInOrder) {
  TCheckListBox box(nullptr);
  box.Items().Add(u"pear");
  box.Items().Add(u"Apple");
  box.SetChecked(0, true);
  box.SetSorted(true);
  EXPECT_EQ(box.Items().Strings(0), u"Apple");
  EXPECT_TRUE(box.Checked(1));
  // Add returns the place found by sorting, not the end: fig lands between Apple and pear, at 1.
  EXPECT_EQ(box.Items().Add(u"fig"), 1);
  EXPECT_EQ(box.Items().Text(), u"Apple\r\nfig\r\npear\r\n");
}

TEST(CheckListBoxTest, ItemIndexFollowsItsItem) {
  TCheckListBox box(nullptr);
  box.Items().SetText(u"a\nb\nc");
  EXPECT_EQ(box.ItemIndex(), -1);
  box.SetItemIndex(1);
  box.Items().Insert(0, u"z");
  EXPECT_EQ(box.ItemIndex(), 2);
  box.Items().Delete(0);
  EXPECT_EQ(box.ItemIndex(), 1);
  box.Items().Delete(1);
  EXPECT_EQ(box.ItemIndex(), -1);
  box.SetItemIndex(7);
  EXPECT_EQ(box.ItemIndex(), -1);
}

TEST(CheckListBoxTest, TheUserTogglesWithAClickOnTheBoxOrWithSpace) {
  TCheckListBox box(nullptr);
  box.Items().SetText(u"a\nb\nc");
  int click_checks = 0;
  int clicks = 0;
  box.OnClickCheck = [&](TObject* sender) {
    EXPECT_EQ(sender, &box);
    ++click_checks;
  };
  box.OnClick = [&](TObject*) { ++clicks; };
  const Integer h = box.ItemHeight();
  EXPECT_EQ(h, 13);

  // With rows 13 high, y = 15 falls in row 1.
  box.SimulateMouseDown(mbLeft, {}, 5, h + 2);  // on b's check box
  EXPECT_EQ(box.ItemIndex(), 1);
  EXPECT_TRUE(box.Checked(1));
  EXPECT_EQ(click_checks, 1);
  EXPECT_EQ(clicks, 1);

  box.SimulateMouseDown(mbLeft, {}, 40, 2 * h + 2);  // on c's text: selects only
  EXPECT_EQ(box.ItemIndex(), 2);
  EXPECT_FALSE(box.Checked(2));
  EXPECT_EQ(click_checks, 1);

  box.SetAllowGrayed(true);
  // With grayed allowed, a press of space goes from unchecked to grayed, and the next one to
  // checked.
  box.SimulateKeyPress(u' ');
  EXPECT_EQ(box.State(2), cbGrayed);
  box.SimulateKeyPress(u' ');
  EXPECT_EQ(box.State(2), cbChecked);
  EXPECT_EQ(click_checks, 3);

  box.SetItemEnabled(2, false);
  box.SimulateKeyPress(u' ');
  EXPECT_EQ(box.State(2), cbChecked);
  box.SetChecked(0, true);  // code changes run no events
  EXPECT_EQ(click_checks, 3);
  // y = 130 lies past the three rows, which end at 39, so the selection stays.
  box.SimulateMouseDown(mbLeft, {}, 5, 10 * h);  // below the items
  EXPECT_EQ(box.ItemIndex(), 2);
}

}  // namespace
}  // namespace pantil
