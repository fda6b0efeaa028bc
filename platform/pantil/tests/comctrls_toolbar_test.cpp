/*
 * Checks tool bar layout, check buttons, links to actions, menus and images, and a page scroller.
 * A button's place in the bar follows from its left edge, and the bar then lines up all visible
 * buttons again, so setting Left reorders them and doesn't leave a gap. Most objects belong to the
 * form, and the tests delete some early to see that the references to them are cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::Integer;
using rtl::String;

class ToolBarTest : public ::testing::Test {
 protected:
  ToolBarTest() {
    form->SetBounds(0, 0, 400, 300);
    bar->SetParent(form.get());
  }

  // A button joining the bar with its left edge at Left.
  TToolButton* Join(const String& Caption, Integer Left) {
    auto* button = new TToolButton(form.get());
    button->SetCaption(Caption);
    // The left edge must be set before the parent, because the bar reads it when the button joins.
    button->SetLeft(Left);
    button->SetParent(bar);
    return button;
  }

  std::vector<String> Order() const {
    std::vector<String> order;
    for (Integer i = 0; i < bar->ButtonCount(); ++i) order.push_back(bar->Buttons(i)->Caption());
    return order;
  }

  testing::ApplicationScope app;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TToolBar* bar = new TToolBar(form.get());
};

TEST_F(ToolBarTest, ButtonsTakeThePlaceTheirLeftEdgeNamesAndLineUpFromTheLeft) {
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 400, 29));
  TToolButton* a = Join(u"A", 0);
  TToolButton* b = Join(u"B", 23);
  // C names the same left edge as A and goes in front of it, which moves B to 2 * 23 = 46.
  TToolButton* c = Join(u"C", 0);
  EXPECT_EQ(Order(), (std::vector<String>{u"C", u"A", u"B"}));
  EXPECT_EQ(b->BoundsRect(), Bounds(46, 0, 23, 22));
  EXPECT_EQ(a->Index(), 1);

  // A moves right from 23 to B's edge at 46 and lands behind B. Moving left to the edge of C below
  // puts it in front, so the direction decides when edges are equal.
  a->SetLeft(b->Left());
  EXPECT_EQ(Order(), (std::vector<String>{u"C", u"B", u"A"}));
  a->SetLeft(0);
  EXPECT_EQ(Order(), (std::vector<String>{u"A", u"C", u"B"}));
  a->SetLeft(1000);
  EXPECT_EQ(Order(), (std::vector<String>{u"C", u"B", u"A"}));

  TToolButton* gap = Join(u"", 1000);
  gap->SetStyle(tbsSeparator);
  // The separator follows three buttons of 23 pixels, at 69, and is 8 wide.
  EXPECT_EQ(gap->BoundsRect(), Bounds(69, 0, 8, 22));
  // A hidden button takes up no room but keeps its place in the order and is still counted.
  c->Hide();
  EXPECT_EQ(b->Left(), 0);
  delete b;
  EXPECT_EQ(Order(), (std::vector<String>{u"C", u"A", u""}));
  EXPECT_EQ(a->Left(), 0);
  EXPECT_EQ(bar->ButtonCount(), 3);
}

TEST_F(ToolBarTest, CaptionsWidenAllButtonsAndRowsWrapWhenAllowed) {
  Join(u"Open", 0);
  Join(u"A much longer caption", 100);
  Join(u"X", 200);
  bar->SetShowCaptions(true);
  // All buttons share the width of the longest caption plus 8 pixels.
  const Integer face = MeasureText(*bar->Font(), u"A much longer caption").cx + 8;
  for (Integer i = 0; i < 3; ++i) EXPECT_EQ(bar->Buttons(i)->Width(), face);
  bar->SetShowCaptions(false);
  bar->SetAutoSize(true);
  // Aligned to the top, the bar would take its width from the form, so the alignment goes before
  // the width is set.
  bar->SetAlign(alNone);
  bar->SetWidth(50);
  // Two buttons of 23 pixels fit into 50, and the third starts a second row. That makes the height
  // 2 * 22 = 44.
  EXPECT_EQ(bar->Buttons(2)->BoundsRect(), Bounds(0, 22, 23, 22));
  EXPECT_EQ(bar->Height(), 44);
  bar->SetWrapable(false);
  // Without wrapping the third button runs past the bar's right edge, from 46 to 69.
  EXPECT_EQ(bar->Buttons(2)->BoundsRect(), Bounds(46, 0, 23, 22));
  EXPECT_EQ(bar->Height(), 22);
  bar->SetButtonHeight(30);
  EXPECT_EQ(bar->Buttons(0)->Height(), 30);
  EXPECT_EQ(bar->Height(), 30);
}

TEST_F(ToolBarTest, AUsersClickTogglesACheckButtonBeforeItsClickRuns) {
  TToolButton* check = Join(u"Check", 0);
  check->SetStyle(tbsCheck);
  std::vector<bool> seen;
  check->OnClick = [&](rtl::TObject*) { seen.push_back(check->Down()); };
  check->SimulateClick();
  check->SimulateClick();
  // A click made by code runs the handler but doesn't toggle, so the third entry repeats the state
  // left by the second.
  check->Click();
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
  check->SetStyle(tbsButton);
  check->SimulateClick();
  EXPECT_FALSE(check->Down());
}

TEST_F(ToolBarTest, AButtonFollowsItsActionAndRunsItWhenClicked) {
  auto* action = new TAction(form.get());
  action->SetCaption(u"Save");
  action->SetHint(u"Save the file");
  action->SetImageIndex(3);
  Integer runs = 0;
  action->OnExecute = [&](rtl::TObject*) { ++runs; };
  TToolButton* button = Join(u"", 0);
  // The button takes over caption, hint and image index from the action when the two are linked.
  button->SetAction(action);
  EXPECT_EQ(button->Caption(), u"Save");
  EXPECT_EQ(button->Hint(), u"Save the file");
  EXPECT_EQ(button->ImageIndex(), 3);
  button->SimulateClick();
  EXPECT_EQ(runs, 1);

  // Later changes come over too, the check as the pressed state; a disabled
  // action's button takes no clicks.
  action->SetChecked(true);
  action->SetImageIndex(5);
  action->SetEnabled(false);
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(button->ImageIndex(), 5);
  EXPECT_FALSE(button->Enabled());
  button->SimulateClick();
  EXPECT_EQ(runs, 1);
}

TEST_F(ToolBarTest, MenusImagesAndTheBarItselfMayGoFirst) {
  TToolButton* button = Join(u"Menu", 0);
  auto* menu = new TPopupMenu(form.get());
  auto* images = new TImageList(form.get());
  button->SetDropdownMenu(menu);
  bar->SetImages(images);
  delete menu;
  delete images;
  EXPECT_EQ(button->DropdownMenu(), nullptr);
  EXPECT_EQ(bar->Images(), nullptr);
  delete bar;
  // The form owned the button too, yet nothing is left: destroying the bar destroys the buttons
  // placed on it.
  EXPECT_EQ(form->ComponentCount(), 0);
}

TEST(PageScrollerTest, ScrollingMovesTheControlWithinItsOverhang) {
  testing::ApplicationScope app;
  auto form = std::make_unique<TForm>(nullptr);
  auto* scroller = new TPageScroller(form.get());
  scroller->SetParent(form.get());
  EXPECT_EQ(scroller->BoundsRect(), Bounds(0, 0, 150, 45));
  auto* strip = new TPanel(form.get());
  strip->SetBounds(0, 0, 400, 45);
  // Setting the control also makes the scroller its parent, so Left counts from the scroller's
  // edge from here on.
  scroller->SetControl(strip);
  EXPECT_EQ(strip->Parent(), scroller);

  // A page is the scroller's width less both buttons: 126 pixels.
  scroller->SimulateScroll(sbLast);
  EXPECT_EQ(strip->Left(), -126);
  scroller->SimulateScroll(sbLast);
  scroller->SimulateScroll(sbLast);
  // Two pages make 252, but the overhang is only 400 - 150 = 250. sbLast moves on by one page and
  // doesn't jump to the end.
  EXPECT_EQ(scroller->Position(), 250);
  scroller->OnScroll = [](rtl::TObject*, TShiftState, Integer, Integer, TPageScrollerOrientation, Integer& Delta) {
    // The handler replaces the page of 126 by 10, so scrolling back leads from 250 to 240.
    Delta = 10;
  };
  scroller->SimulateScroll(sbFirst);
  EXPECT_EQ(strip->Left(), -240);
  scroller->SetWidth(300);
  // The wider scroller leaves an overhang of 400 - 300 = 100, and the position is cut to that.
  EXPECT_EQ(scroller->Position(), 100);
  EXPECT_EQ(strip->Left(), -100);
  delete strip;
  EXPECT_EQ(scroller->Control(), nullptr);
  // With no control left there is nothing to scroll, and the call has no effect.
  scroller->SimulateScroll(sbLast);
  EXPECT_EQ(scroller->Position(), 0);
}

}  // namespace
