/*
 * Drives the small controls through simulated mouse moves, clicks and hint requests, and checks
 * what they show and which events they raise. The controls sit on a form placed at 100, 50, so
 * hint positions in screen coordinates can be worked out by adding offsets. Hints are asked for at
 * client points and come back as an optional THintInfo, where no value means that no hint appears.
 * The last test leaves the controls aside and checks the globals that the unit sets at start-up
 * and resets at shutdown.
 */
#include "translation/manager/uvocontrols_small.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/pantil/forms.h"
#include "testing/answerer.h"
#include "translation/manager/uvocontrols_referencefont.h"
#include "translation/manager/uvocontrols_validation.h"

namespace uvobase {
namespace {

using namespace pantil;

class SmallControlsTest : public ::testing::Test {
 protected:
  SmallControlsTest() { form->SetBounds(100, 50, 400, 300); }

  template <class T>
  T* Place(TWinControl* Parent, TRect Bounds) {
    // The form owns the control and deletes it, whatever Parent is, so the tests can keep plain
    // pointers.
    auto* control = new T(form.get());
    control->SetParent(Parent);
    control->SetBoundsRect(Bounds);
    return control;
  }

  // Declared before the form, so the application object outlives the form and its controls.
  testing::ApplicationScope app;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
};

TEST_F(SmallControlsTest, TheLabelLightsUpUnderTheMouseAndAlwaysDarkensAfter) {
  auto* label = Place<TUVOLabel>(form.get(), Bounds(0, 0, 50, 13));
  int entered = 0;
  int left = 0;
  // The colour is read while the event runs: without AutoHiLight it is still the red set below,
  // with it the highlight has already been applied.
  label->OnMouseEnter = [&](TObject*) {
    ++entered;
    EXPECT_EQ(label->Font()->Color(), label->AutoHiLight() ? clHighlight : clRed);
  };
  label->OnMouseLeave = [&](TObject*) { ++left; };
  label->Font()->SetColor(clRed);
  label->SimulateMouseEnter();
  label->SimulateMouseLeave();
  // Leaving sets clWindowText and does not bring back the earlier colour: the red is gone although
  // AutoHiLight was off.
  EXPECT_EQ(label->Font()->Color(), clWindowText);
  label->SetAutoHiLight(true);
  label->SimulateMouseEnter();
  label->SimulateMouseLeave();
  EXPECT_EQ(label->Font()->Color(), clWindowText);
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(left, 2);
}

TEST_F(SmallControlsTest, TheResizeButtonCollapsesItsParentToItselfAndBack) {
  auto* panel = Place<TPanel>(form.get(), Bounds(0, 0, 200, 100));
  auto* button = new TResizeButton(panel);
  button->SetParent(panel);
  EXPECT_EQ(button->TargetControl(), panel);
  EXPECT_TRUE(button->Expanded());
  EXPECT_EQ(button->Orientation(), oVertical);
  EXPECT_EQ(button->Font()->Name(), u"Marlett");
  EXPECT_EQ(button->Height(), 17);
  EXPECT_TRUE(button->Flat());
  EXPECT_EQ(button->Caption(), u"5");
  int clicks = 0;
  // By the time OnClick runs the panel already has its new height, 17 after collapsing and 100
  // after expanding.
  button->OnClick = [&](TObject*) {
    ++clicks;
    EXPECT_EQ(panel->Height(), button->Expanded() ? 100 : 17);
  };

  button->SimulateClick();
  EXPECT_FALSE(button->Expanded());
  EXPECT_EQ(button->MinSize(), 17);
  EXPECT_EQ(panel->Height(), 17);
  EXPECT_EQ(button->Caption(), u"v");
  button->SimulateClick();
  EXPECT_EQ(panel->Height(), 100);
  EXPECT_EQ(button->Caption(), u"5");
  EXPECT_EQ(clicks, 2);

  // Writing the state it already has keeps the target's size.
  button->SetExpanded(true);
  EXPECT_EQ(panel->Height(), 100);
  // The second collapse must not store 17 as the size to return to, or expanding would end at 17
  // instead of 100.
  button->SetExpanded(false);
  button->SetExpanded(false);
  button->SetExpanded(true);
  EXPECT_EQ(panel->Height(), 100);

  // Sideways, another control, to a size of the owner's choosing.
  auto* other = Place<TPanel>(form.get(), Bounds(0, 0, 150, 60));
  button->SetTargetControl(other);
  button->SetOrientation(oHorizontal);
  EXPECT_EQ(button->Caption(), u"4");
  button->SetMinSize(30);
  // Only the width, the side picked by the orientation, shrinks from 150 to MinSize; the height
  // stays 60.
  button->SetExpanded(false);
  EXPECT_EQ(other->BoundsRect(), Bounds(0, 0, 30, 60));
  EXPECT_EQ(button->Caption(), u"3");
  button->SetExpanded(true);
  EXPECT_EQ(other->Width(), 150);
  EXPECT_EQ(panel->Height(), 100);

  // The button has to drop its pointer when the target is destroyed. A click then still raises
  // OnClick but leaves Expanded true. The count is 3 because the SetExpanded calls raised no
  // OnClick.
  delete other;
  EXPECT_EQ(button->TargetControl(), nullptr);
  button->SimulateClick();
  EXPECT_TRUE(button->Expanded());
  EXPECT_EQ(clicks, 3);
}

// A report of 20 items under columns 100, 80 and 120 pixels wide; rows and
// the header are 17 pixels high.
class UVOListViewTest : public SmallControlsTest {
 protected:
  UVOListViewTest() {
    view->SetName(u"lvItems");
    view->SetViewStyle(vsReport);
    for (Integer width : {100, 80, 120}) view->Columns().Add()->SetWidth(width);
    for (Integer i = 0; i < 20; ++i) {
      TListItem* item = view->Items().Add();
      item->SetCaption(u"item" + IntToStr(i));
      item->SubItems().Add(u"sub" + IntToStr(i));
    }
  }

  TUVOListView* view = Place<TUVOListView>(form.get(), Bounds(10, 20, 250, 150));
};

TEST_F(UVOListViewTest, AnItemIsSelectedOnlyInTheAskedColumn) {
  struct Case {
    Integer X, Y, Col, Item;
  };
  // The columns span x 0 to 99, 100 to 179 and 180 to 299, and the rows start below the header.
  // The point 150, 40 lies in column 1 and row (40 - 17) / 17 = 1, so asking for column 0 there
  // finds nothing. An x of 300 is past the last column, and a y of 5 is in the header.
  for (const Case& c : {Case{10, 18, 0, 0}, Case{10, 40, 0, 1}, Case{150, 40, 1, 1}, Case{150, 40, 0, -1},
                        Case{299, 52, 2, 2}, Case{300, 52, 2, -1}, Case{10, 5, 0, -1}}) {
    TListItem* item = view->ColSelected(c.X, c.Y, c.Col);
    EXPECT_EQ(item, c.Item < 0 ? nullptr : view->Items()[c.Item]) << c.X << "," << c.Y << " col " << c.Col;
  }
  // Scrolled down by 5 rows and right by 30 pixels.
  view->Scroll(30, 5);
  // With the scroll offset added, 75 + 30 = 105 falls in column 1 and 69 + 30 = 99 is still in
  // column 0. Row 5 is now the top one.
  EXPECT_EQ(view->ColSelected(75, 18, 1), view->Items()[5]);
  EXPECT_EQ(view->ColSelected(69, 18, 0), view->Items()[5]);
  // No items below the top one: nothing.
  view->Items().Clear();
  EXPECT_EQ(view->ColSelected(10, 18, 0), nullptr);
}

TEST_F(UVOListViewTest, InfoTipsNeedTheWindowAndSwitchOnlyTheirBit) {
  view->SetRowSelect(true);
  view->SetExtendedListViewStyle(LVS_EX_INFOTIP, true);
  // The info tip bit asked for before the window exists is not reported, while the full row select
  // bit is.
  EXPECT_EQ(view->Perform(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LPARAM(LVS_EX_FULLROWSELECT));
  try {
    view->InfoTips();
    ADD_FAILURE() << "no window yet";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, u"Handle not allocated for TUVOListView.lvItems");
  }
  view->HandleNeeded();
  view->SetInfoTips(true);
  EXPECT_TRUE(view->InfoTips());
  EXPECT_EQ(view->Perform(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LPARAM(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP));
  view->SetInfoTips(false);
  EXPECT_FALSE(view->InfoTips());
  EXPECT_TRUE(view->RowSelect());
}

TEST_F(UVOListViewTest, ScrollEventsFollowTheScrolling) {
  std::vector<Integer> seen;
  view->OnVScroll = [&](TObject*) { seen.push_back(view->ScrollPos(SB_VERT)); };
  // The horizontal position is negated so that one list shows both which event came and where the
  // scrolling had got to when it came.
  view->OnHScroll = [&](TObject*) { seen.push_back(-view->ScrollPos(SB_HORZ)); };
  view->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  view->Perform(WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(seen, (std::vector<Integer>{1, -50}));
}

TEST_F(UVOListViewTest, AHintCoversTheCellOfTheFirstListedColumnUnderTheMouse) {
  view->SetShowHint(true);
  view->SetHint(u"Items");
  Application->SetHintPause(500);
  std::optional<THintInfo> hint = view->SimulateHint({150, 40});
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->HintStr, u"Items");
  EXPECT_EQ(Application->HintPause(), 500);

  // The point lies in column 1, the second entry, so the whole list is searched and not just its
  // start. A listed column also sets the hint pause from 500 to 0.
  view->SetHintCols(u"2;1");
  hint = view->SimulateHint({150, 40});
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->HintControl, view);
  EXPECT_EQ(hint->HintStr, u"Items");
  EXPECT_EQ(hint->CursorRect, Rect(102, 53, 182, 68));
  // The hint sits 2 pixels up and left of the cell in screen coordinates: form, view and cell
  // offsets give x = 100 + 10 + 102 - 2 = 210 and y = 50 + 20 + 53 - 2 = 121.
  EXPECT_EQ(hint->HintPos, Point(100 + 10 + 102 - 2, 50 + 20 + 53 - 2));
  EXPECT_EQ(hint->HideTimeout, -1);
  EXPECT_EQ(Application->HintPause(), 0);

  // AHint arrives holding the view's own hint and can be rewritten. Sub-items count from 0 while
  // column 0 is the caption, hence ACol - 1.
  view->OnGetHint = [](TObject*, TListItem* Item, Integer ACol, String& AHint) {
    AHint = Item->SubItems().Strings(ACol - 1) + u" (" + AHint + u")";
  };
  EXPECT_EQ(view->SimulateHint({150, 40})->HintStr, u"sub1 (Items)");
  // Column 0 is not listed: the list view's own hint.
  hint = view->SimulateHint({10, 40});
  EXPECT_EQ(hint->HintStr, u"Items");
  EXPECT_EQ(hint->CursorRect, view->ClientRect());
  // The list is converted entry by entry during the search: column 1 matches before "x" is
  // reached, while column 0 matches nothing before it and runs into the conversion error.
  view->SetHintCols(u"1;x");
  EXPECT_NO_THROW(view->SimulateHint({150, 40}));
  EXPECT_THROW(view->SimulateHint({10, 40}), EConvertError);
}

TEST_F(SmallControlsTest, AListBoxShowsOnlyTheItemsItCutsOff) {
  auto* box = Place<THintListBox>(form.get(), Bounds(0, 0, 121, 97));
  EXPECT_TRUE(box->ShowHint());
  EXPECT_EQ(Application->HintPause(), 0);
  box->SetHint(u"Box");
  box->Items().SetText(u"short\nA text far too long to fit in the box\n\nlast");
  ASSERT_EQ(box->ItemHeight(), 13);

  EXPECT_FALSE(box->SimulateHint({5, 5}));
  // Items are 13 pixels high, so y 15 is in item 1, which spans 13 to 26. Its hint starts at 100 +
  // 0 - 2 = 98 and 50 + 13 - 2 = 61 on the screen.
  const std::optional<THintInfo> hint = box->SimulateHint({5, 15});
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->HintStr, u"A text far too long to fit in the box");
  EXPECT_EQ(hint->CursorRect, Rect(0, 13, 121, 26));
  EXPECT_EQ(hint->HintPos, Point(98, 61));
  EXPECT_EQ(hint->HideTimeout, -1);
  // An empty item and the room below the items keep the box's own hint.
  EXPECT_EQ(box->SimulateHint({5, 30})->HintStr, u"Box");
  EXPECT_EQ(box->SimulateHint({5, 80})->HintStr, u"Box");
  // A short item that the box's bottom cuts off.
  box->SetHeight(45);
  // Item 3 spans y 39 to 52 and the box now ends at 45, so even a text that fits in width counts
  // as cut off.
  EXPECT_EQ(box->SimulateHint({5, 40})->HintStr, u"last");
}

TEST_F(SmallControlsTest, AStatusBarShowsItsOriginalTextWhenCutOff) {
  auto* bar = Place<THintStatusBar>(form.get(), Bounds(0, 0, 100, 19));
  // An aligned bar would be placed by the form, so the alignment is switched off and the bounds
  // are given again.
  bar->SetAlign(alNone);
  bar->SetBounds(0, 0, 100, 19);
  bar->SetHint(u"Bar");
  EXPECT_EQ(bar->SimulateHint({5, 5})->HintStr, u"Bar");
  bar->SetOriginalText(u"C:\\short");
  EXPECT_FALSE(bar->SimulateHint({5, 5}));
  bar->SetOriginalText(u"C:\\a\\rather\\long\\path\\to\\a\\file.txt");
  const std::optional<THintInfo> hint = bar->SimulateHint({5, 5});
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->HintStr, u"C:\\a\\rather\\long\\path\\to\\a\\file.txt");
  EXPECT_EQ(hint->CursorRect, bar->ClientRect());
  EXPECT_EQ(hint->HintPos, bar->ClientToScreen({-2, -2}));
}

TEST(UvocontrolsUnitTest, StartUpAndShutdownSetAndForgetTheUnitsState) {
  uvocontrols_unit::Initialize();
  EXPECT_EQ(hcUVOActionPopupMenu, 7106);
  EXPECT_NE(ReferenceFont, nullptr);
  // Put there between start-up and shutdown so that the reset by Finalize can be seen.
  NewString = u"'left over'";
  uvocontrols_unit::Finalize();
  EXPECT_EQ(hcUVOActionPopupMenu, 0);
  EXPECT_EQ(ReferenceFont, nullptr);
  EXPECT_EQ(NewString, u"");
}

}  // namespace
}  // namespace uvobase
