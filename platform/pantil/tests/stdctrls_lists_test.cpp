/*
 * Exercises combo boxes, list boxes and radio buttons: how a choice, its text and its events stay
 * in step. Changes made by code run no events in these tests, while simulated keys, clicks and
 * choices do, so the logs and counters tell the two apart. Inserting, deleting and sorting items
 * must keep indexes and marks with the items they belong to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/stdctrls.h"

namespace pantil {
namespace {

// Records the events of a combo box in order.
struct ComboEvents {
  // The handlers capture this object's address, so it must stay in place for as long as the box
  // can run events.
  explicit ComboEvents(TComboBox& box) {
    box.OnClick = [this](TObject*) { log.push_back(u"click"); };
    box.OnChange = [this](TObject*) { log.push_back(u"change"); };
  }
  std::vector<String> log;
};

TEST(ComboBoxTest, DropDownListShowsOnlyItsItemsAndCodeRunsNoEvents) {
  TComboBox box(nullptr);
  ComboEvents events(box);
  box.SetStyle(csDropDownList);
  box.Items().SetText(u"alpha\nbeta\ngamma");
  box.SetItemIndex(1);
  EXPECT_EQ(box.Text(), u"beta");
  // In this style setting the text chooses the item that equals it regardless of case, and the
  // item's own spelling is shown.
  box.SetText(u"GAMMA");
  EXPECT_EQ(box.ItemIndex(), 2);
  EXPECT_EQ(box.Text(), u"gamma");
  // Text that equals no item clears the choice, and an index past the end does the same.
  box.SetText(u"delta");
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.Text(), u"");
  box.SetItemIndex(7);
  EXPECT_EQ(box.ItemIndex(), -1);
  box.SetItemIndex(0);
  // The choice follows its item: an insertion before index 0 makes it 1, renaming the item changes
  // the text, and deleting it leaves nothing chosen.
  box.Items().Insert(0, u"first");
  EXPECT_EQ(box.ItemIndex(), 1);
  box.Items().Put(1, u"ALPHA");
  EXPECT_EQ(box.Text(), u"ALPHA");
  box.Items().Delete(1);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.Text(), u"");
  EXPECT_TRUE(events.log.empty());
}

TEST(ComboBoxTest, DropDownTextChoosesTheItemItEquals) {
  TComboBox box(nullptr);
  ComboEvents events(box);
  box.Items().SetText(u"red\ngreen");
  box.SetText(u"Green");
  EXPECT_EQ(box.ItemIndex(), 1);
  // A box with an editable text keeps the spelling it was given, unlike the list style, though
  // item 1 is still chosen.
  EXPECT_EQ(box.Text(), u"Green");
  box.SimulateKeyPress(u'y');
  EXPECT_EQ(box.Text(), u"Greeny");
  EXPECT_EQ(box.ItemIndex(), -1);
  box.SimulateKey(VK_BACK);
  EXPECT_EQ(box.ItemIndex(), 1);
  // One event comes from the typed letter and one from the backspace. SetText adds none.
  EXPECT_EQ(events.log, (std::vector<String>{u"change", u"change"}));
  box.SetMaxLength(3);
  box.SetText(u"ab");
  box.SimulateKeyPress(u'c');
  box.SimulateKeyPress(u'd');
  EXPECT_EQ(box.Text(), u"abc");
  // Emptying the list empties the text too.
  box.Items().Clear();
  EXPECT_EQ(box.Text(), u"");
}

TEST(ComboBoxTest, AUsersChoiceRunsOnClickThenOnSelectOrElseOnChange) {
  TComboBox box(nullptr);
  ComboEvents events(box);
  box.Items().SetText(u"one\ntwo\nthree");
  box.SimulateSelect(1);
  EXPECT_EQ(box.Text(), u"two");
  // Without an OnSelect handler a choice runs OnChange after the click. Once OnSelect is set, it
  // runs in place of OnChange.
  EXPECT_EQ(events.log, (std::vector<String>{u"click", u"change"}));
  events.log.clear();
  box.OnSelect = [&](TObject*) { events.log.push_back(u"select"); };
  // The first key moves from item 1 to item 2, the last. The second cannot move and logs nothing,
  // so with the later Up key there are two pairs of events, not three.
  box.SimulateKey(VK_DOWN);
  box.SimulateKey(VK_DOWN);
  EXPECT_EQ(box.ItemIndex(), 2);
  box.SimulateKey(VK_UP);
  EXPECT_EQ(box.Text(), u"two");
  EXPECT_EQ(events.log, (std::vector<String>{u"click", u"select", u"click", u"select"}));
  box.SetEnabled(false);
  box.SimulateSelect(0);
  EXPECT_EQ(box.ItemIndex(), 1);
}

TEST(ComboBoxTest, HeightFollowsTheFontAndSortedListsKeepOrder) {
  TComboBox box(nullptr);
  // The height of 90 is not taken, since the font sets it, and the box stays 21 high.
  box.SetBounds(5, 6, 200, 90);
  EXPECT_EQ(box.BoundsRect(), Bounds(5, 6, 200, 21));
  box.Font()->SetHeight(-20);
  EXPECT_EQ(box.Height(), EditHeight(*box.Font()));
  box.Items().SetText(u"pear\nApple");
  box.SetSorted(true);
  box.Items().Add(u"fig");
  EXPECT_EQ(box.Items().Text(), u"Apple\r\nfig\r\npear\r\n");
}

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.Items().SetText(u"a\nb\nc\nd");
    box.OnClick = [this](TObject*) { ++clicks; };
  }
  // A user's click on item Index.
  void ClickItem(Integer index, TShiftState shift = {}) {
    // One pixel below the row's top edge lies inside the row. This holds only while the list is
    // not scrolled.
    const Integer y = index * box.ItemHeight() + 1;
    box.SimulateMouseDown(mbLeft, shift, 5, y);
    box.SimulateMouseUp(mbLeft, shift, 5, y);
  }
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    // Selected raises an error for an index outside the list, so the loop stops at the item count.
    for (Integer i = 0; i < box.Items().Count(); ++i) marks.push_back(box.Selected(i));
    return marks;
  }

  TListBox box{nullptr};
  int clicks = 0;
};

TEST_F(ListBoxTest, SingleSelectionIsTheItemIndex) {
  // A single-selection box has no count of selected items and reports -1.
  EXPECT_EQ(box.SelCount(), -1);
  box.SetItemIndex(2);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false}));
  box.SetSelected(0, true);
  EXPECT_EQ(box.ItemIndex(), 0);
  // Unmarking the chosen item leaves no choice at all.
  box.SetSelected(0, false);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(clicks, 0);
  ClickItem(3);
  EXPECT_EQ(box.ItemIndex(), 3);
  EXPECT_EQ(clicks, 1);
  box.SimulateKey(VK_UP);
  box.SimulateKey(VK_HOME);
  EXPECT_EQ(box.ItemIndex(), 0);
  // The mouse click and the two keys make three. The changes made by code before them left the
  // count at 0.
  EXPECT_EQ(clicks, 3);
  // The chosen item moves from 0 to 1, so deleting index 1 removes it and clears the choice.
  box.Items().Insert(0, u"z");
  EXPECT_EQ(box.ItemIndex(), 1);
  box.Items().Delete(1);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_THROW(box.Selected(9), rtl::EStringListError);
  EXPECT_EQ(box.ItemAtPos({0, 99 * box.ItemHeight()}), -1);
}

TEST_F(ListBoxTest, MultiSelectionMarksTravelWithTheirItems) {
  box.SetItemIndex(1);
  // Switching to multiple selection keeps the chosen item marked.
  box.SetMultiSelect(true);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));
  // A click with Ctrl adds item 3 to the marks and leaves item 1 marked.
  ClickItem(3, {ssCtrl});
  EXPECT_EQ(box.SelCount(), 2);
  // A plain click drops the other marks and becomes the start of the range. The Shift click then
  // marks items 0 to 2.
  ClickItem(0);
  ClickItem(2, {ssShift});
  EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(box.ItemIndex(), 2);
  box.Items().Delete(0);
  // With the first item gone, the marks of the second and third move up to 0 and 1.
  EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false}));
  box.ClearSelection();
  EXPECT_EQ(box.SelCount(), 0);
  EXPECT_EQ(clicks, 3);
}

TEST_F(ListBoxTest, TopIndexScrollsTheRowsAndFollowsTheUsersChoice) {
  const Integer height = box.ItemHeight();
  // Room for exactly two rows makes the scroll positions below predictable.
  box.SetHeight(2 * height);
  box.SetTopIndex(9);
  // An index of 9 is cut back to 3, the last of the four items.
  EXPECT_EQ(box.TopIndex(), 3);
  box.SetTopIndex(1);
  EXPECT_EQ(box.ItemAtPos({5, 1}), 1);
  // With item 1 on top, item 0 lies one row above the visible area.
  EXPECT_EQ(box.ItemRect(0).Top, -height);
  // Choosing below the visible rows scrolls down; above, up.
  box.SimulateKey(VK_END);
  // End chooses item 3, and with two rows visible the list scrolls only far enough to show items 2
  // and 3.
  EXPECT_EQ(box.TopIndex(), 2);
  box.SimulateKey(VK_HOME);
  EXPECT_EQ(box.TopIndex(), 0);
  box.SetTopIndex(3);
  box.Items().Delete(3);
  // Three items remain, so a top index of 3 falls back to 2.
  EXPECT_EQ(box.TopIndex(), 2);
  box.Clear();
  EXPECT_EQ(box.TopIndex(), 0);
}

TEST_F(ListBoxTest, SortedBoxesKeepTheirItemsInOrder) {
  box.Items().SetText(u"pear\nApple\nfig");
  box.SetSorted(true);
  box.Items().Add(u"banana");
  EXPECT_EQ(box.Items().Text(), u"Apple\r\nbanana\r\nfig\r\npear\r\n");
}

TEST(RadioButtonTest, CheckingOneUnchecksItsSiblingsOnly) {
  // Radio buttons are grouped by parent, so two parents make two independent groups.
  TWinControl group(nullptr);
  TWinControl other(nullptr);
  auto* a = new TRadioButton(&group);
  auto* b = new TRadioButton(&group);
  auto* c = new TRadioButton(&other);
  a->SetParent(&group);
  b->SetParent(&group);
  c->SetParent(&other);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  a->SetChecked(true);
  c->SetChecked(true);
  b->SimulateClick();
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked());
  // The tab stop moves with the check mark, so the Tab key reaches the checked button of the
  // group.
  EXPECT_TRUE(b->TabStop());
  EXPECT_FALSE(a->TabStop());
  // Clicking the checked button keeps it checked.
  b->SimulateClick();
  EXPECT_TRUE(b->Checked());
  a->SimulateKey(VK_SPACE);
  EXPECT_TRUE(a->Checked());
  // Only the first click on b counts, because clicking a button that is already checked runs no
  // OnClick. The handler is not set on a.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace pantil
