/*
 * Exercises controls as a tree of owned windows: parenting, alignment, size limits, coordinates,
 * mouse input, text measuring and painting. Most tests build children on one form through a shared
 * helper, change a property, then read back bounds or a log filled by event handlers. Layout
 * follows at once from a change of size or visibility unless alignment is disabled. Expected text
 * sizes are measured with the same font rather than written as numbers, so the tests do not depend
 * on one font's metrics.
 */
#include "platform/pantil/controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"
#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::String;

// The form owns the controls that Add creates, so tests hold plain pointers and need no cleanup.
// The application scope is declared first and so outlives the form.
class ControlsTest : public ::testing::Test {
 protected:
  testing::ApplicationScope app;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);

  // Alignment is set last, when the control already has its bounds and parent, so the first layout
  // starts from the size and position the caller asked for.
  template <class T = TWinControl>
  T* Add(TWinControl* parent, TAlign align, TRect bounds) {
    auto* control = new T(form.get());
    control->SetBoundsRect(bounds);
    control->SetParent(parent);
    control->SetAlign(align);
    return control;
  }
};

TEST_F(ControlsTest, ChildrenKeepInsertionOrderAndMoveBetweenParents) {
  auto* a = Add(form.get(), alNone, Bounds(0, 0, 10, 10));
  auto* b = Add(form.get(), alNone, Bounds(0, 0, 10, 10));
  auto* c = Add(a, alNone, Bounds(0, 0, 10, 10));
  ASSERT_EQ(form->ControlCount(), 2);
  EXPECT_EQ(form->Controls(0), a);
  EXPECT_EQ(form->Controls(1), b);
  EXPECT_THROW(form->Controls(2), rtl::EListError);
  // Inserting into a new parent takes the control out of the old one, so it is never listed in
  // both.
  b->InsertControl(c);
  EXPECT_EQ(a->ControlCount(), 0);
  EXPECT_EQ(c->Parent(), b);
  EXPECT_TRUE(form->ContainsControl(c));
  EXPECT_EQ(GetParentForm(c), form.get());
  // The control already lies inside b, so making it b's parent would close a loop, and the call is
  // refused.
  EXPECT_THROW(b->SetParent(c), rtl::EInvalidOperation);
  // Freeing a parent frees the children it still holds.
  delete b;
  EXPECT_EQ(form->ControlCount(), 1);
  // All three were owned by the form. Freeing b takes c with it, though the form owns c as well,
  // and leaves only a.
  EXPECT_EQ(form->ComponentCount(), 1);
}

// The client child is added first yet gets what the others leave. Top and bottom take the full
// width, and left and right then share the height between them.
TEST_F(ControlsTest, AlignedChildrenShareTheClientArea) {
  form->SetBounds(0, 0, 400, 300);
  auto* client = Add(form.get(), alClient, Bounds(0, 0, 10, 10));
  auto* top = Add(form.get(), alTop, Bounds(0, 0, 10, 30));
  auto* bottom = Add(form.get(), alBottom, Bounds(0, 0, 10, 20));
  auto* left = Add(form.get(), alLeft, Bounds(0, 0, 50, 10));
  auto* right = Add(form.get(), alRight, Bounds(0, 0, 60, 10));
  auto* loose = Add(form.get(), alNone, Bounds(5, 6, 7, 8));
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 30));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 280, 400, 300));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 280));
  EXPECT_EQ(right->BoundsRect(), Rect(340, 30, 400, 280));
  // Left edge 50 from the left child, right edge 400 - 60 = 340, top 30, and bottom 300 - 20 =
  // 280.
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 340, 280));
  EXPECT_EQ(loose->BoundsRect(), Rect(5, 6, 12, 14));

  // Resizing the parent, hiding or resizing an aligned child lays them out again.
  form->SetWidth(500);
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 440, 280));
  top->Hide();
  // The hidden child gives up its 30 units, so the left one now starts at 0.
  EXPECT_EQ(left->BoundsRect(), Rect(0, 0, 50, 280));
  left->SetWidth(80);
  EXPECT_EQ(client->BoundsRect(), Rect(80, 0, 440, 280));
}

TEST_F(ControlsTest, ControlsOfOneAlignmentStackByPosition) {
  form->SetBounds(0, 0, 200, 200);
  // Both children must be in place before the first layout. Otherwise the lower one would move to
  // 0 as soon as it was added, and its 50 would no longer place it below the other.
  form->DisableAlign();
  auto* lower = Add(form.get(), alTop, Bounds(0, 50, 10, 20));
  auto* upper = Add(form.get(), alTop, Bounds(0, 10, 10, 30));
  form->EnableAlign();
  EXPECT_EQ(upper->Top(), 0);
  EXPECT_EQ(lower->Top(), 30);
}

TEST_F(ControlsTest, OnResizeFiresWhenTheSizeChanges) {
  int resized = 0;
  auto* panel = Add(form.get(), alNone, Bounds(0, 0, 10, 10));
  panel->OnResize = [&](rtl::TObject*) { ++resized; };
  // Only the position changes here, so the handler must stay silent.
  panel->SetLeft(20);
  EXPECT_EQ(resized, 0);
  panel->SetClientHeight(40);
  EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 10, 40));
  EXPECT_EQ(resized, 1);
}

TEST_F(ControlsTest, ConstraintsBoundEverySizeChange) {
  form->SetBounds(0, 0, 400, 400);
  form->Constraints().SetMinWidth(250);
  form->Constraints().SetMinHeight(300);
  form->SetBounds(10, 20, 100, 350);
  // The width of 100 is raised to the minimum of 250, while the height of 350 already satisfies
  // its minimum and stays.
  EXPECT_EQ(form->BoundsRect(), Bounds(10, 20, 250, 350));
  form->Constraints().SetMaxHeight(320);
  // A new limit applies to the present size at once, bringing 350 down to 320 without another
  // resize.
  EXPECT_EQ(form->Height(), 320);
  // A maximum below the minimum yields to it.
  form->Constraints().SetMaxWidth(200);
  form->SetWidth(500);
  EXPECT_EQ(form->Width(), 250);
  auto* client = Add(form.get(), alClient, Bounds(0, 0, 10, 10));
  client->Constraints().SetMaxWidth(100);
  // Layout would give the client child the form's whole width of 250, but its own maximum of 100
  // holds against alignment too.
  form->Realign();
  EXPECT_EQ(client->Width(), 100);
}

TEST_F(ControlsTest, ClientToScreenAddsTheOffsetsUpToTheForm) {
  form->SetBounds(100, 200, 400, 300);
  auto* panel = Add(form.get(), alNone, Bounds(10, 20, 100, 100));
  auto* inner = Add(panel, alNone, Bounds(1, 2, 10, 10));
  // The form's corner and both offsets add up: 100 + 10 + 1 = 111 across and 200 + 20 + 2 = 222
  // down.
  EXPECT_EQ(inner->ClientOrigin(), Point(111, 222));
  EXPECT_EQ(inner->ClientToScreen(Point(5, 5)), Point(116, 227));
  EXPECT_EQ(inner->ScreenToClient(Point(116, 227)), Point(5, 5));
}

TEST_F(ControlsTest, TheContextMenuPopsUpAtTheMessagesPointOrTheClientCorner) {
  form->SetBounds(100, 200, 400, 300);
  auto* panel = Add(form.get(), alNone, Bounds(10, 20, 100, 100));
  // The message carries a screen point. Its result tells whether a menu was popped up: 1 if so, 0
  // if the message was left unhandled.
  auto contextMenu = [panel](int x, int y) {
    return panel->Perform(WM_CONTEXTMENU, panel->Handle(), MakeLParam(x, y));
  };
  EXPECT_EQ(contextMenu(150, 250), 0);

  auto* menu = new TPopupMenu(form.get());
  panel->SetPopupMenu(menu);
  EXPECT_EQ(contextMenu(150, 250), 1);
  EXPECT_EQ(menu->PopupPoint(), Point(150, 250));
  EXPECT_EQ(menu->PopupComponent(), panel);
  // The menu key sends (-1, -1).
  contextMenu(-1, -1);
  // The point is replaced by the panel's client corner on screen, 100 + 10 and 200 + 20.
  EXPECT_EQ(menu->PopupPoint(), Point(110, 220));
  menu->SetAutoPopup(false);
  EXPECT_EQ(contextMenu(150, 250), 0);
  // Only the two earlier messages popped the menu up. With automatic popup off the message does
  // not add to the count.
  EXPECT_EQ(menu->PopupCount(), 2);

  delete menu;
  // Freeing the menu clears the panel's reference to it, so the next message finds no menu instead
  // of a dangling pointer.
  EXPECT_EQ(panel->PopupMenu(), nullptr);
  EXPECT_EQ(contextMenu(150, 250), 0);
}

TEST_F(ControlsTest, MouseInputBecomesEvents) {
  auto* button = Add<TButton>(form.get(), alNone, Bounds(0, 0, 80, 20));
  std::vector<std::string> seen;
  // Packs button, shift state and point into one string, so a whole event sequence can be compared
  // at once. A double press with the left button reads "down0LD 40,10".
  button->OnMouseDown = [&](rtl::TObject*, TMouseButton b, TShiftState s, Integer x, Integer y) {
    seen.push_back("down" + std::to_string(b) + (s.Contains(ssLeft) ? "L" : "") + (s.Contains(ssAlt) ? "A" : "") +
                   (s.Contains(ssDouble) ? "D" : "") + " " + std::to_string(x) + "," + std::to_string(y));
  };
  button->OnMouseUp = [&](rtl::TObject*, TMouseButton, TShiftState, Integer, Integer) { seen.push_back("up"); };
  button->OnClick = [&](rtl::TObject*) { seen.push_back("click"); };
  button->OnDblClick = [&](rtl::TObject*) { seen.push_back("dblclick"); };
  button->SimulateClick();
  // A simulated click lands in the middle of the 80 by 20 button, and the click event comes before
  // the mouse-up event.
  EXPECT_EQ(seen, (std::vector<std::string>{"down0L 40,10", "click", "up"}));
  seen.clear();
  button->SimulateDblClick();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"down0L 40,10", "click", "up", "dblclick", "down0LD 40,10", "click", "up"}));
  seen.clear();
  // Released outside: no click.
  button->SimulateMouseDown(mbLeft, {ssAlt}, 3, 4);
  // The x of 300 lies beyond the button's width of 80. The button still hears of the release, but
  // it does not count as a click.
  button->SimulateMouseUp(mbLeft, {}, 300, 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"down0LA 3,4", "up"}));
  seen.clear();
  // Disabled and hidden are tried one at a time, so each must be enough by itself to stop the
  // input.
  button->SetEnabled(false);
  button->SimulateClick();
  button->SetEnabled(true);
  button->SetVisible(false);
  button->SimulateClick();
  EXPECT_TRUE(seen.empty());
}

TEST_F(ControlsTest, CheckBoxStatesAndClicks) {
  auto* box = Add<TCheckBox>(form.get(), alNone, Bounds(0, 0, 80, 20));
  int clicks = 0;
  box->OnClick = [&](rtl::TObject*) { ++clicks; };
  box->SetChecked(true);
  box->SetChecked(true);
  // Setting the state from code fires the click event too, but only when the state really changes,
  // so the second call adds nothing.
  EXPECT_EQ(clicks, 1);
  box->SimulateClick();
  EXPECT_EQ(box->State(), cbUnchecked);
  box->SetAllowGrayed(true);
  // The box is unchecked at this point, and with the gray state allowed each click moves one step
  // along this order and back to the start.
  const TCheckBoxState cycle[] = {cbGrayed, cbChecked, cbUnchecked};
  for (TCheckBoxState expected : cycle) {
    box->SimulateClick();
    EXPECT_EQ(box->State(), expected);
  }
  // One from setting the state in code, one from the click before gray was allowed, and three from
  // the cycle.
  EXPECT_EQ(clicks, 5);
  box->SetState(cbGrayed);
  EXPECT_FALSE(box->Checked());
}

TEST_F(ControlsTest, ButtonClickSetsTheFormsModalResult) {
  auto* button = Add<TButton>(form.get(), alNone, Bounds(0, 0, 80, 20));
  button->SetModalResult(mrRetry);
  button->Click();
  EXPECT_EQ(form->ModalResult(), mrRetry);
}

TEST_F(ControlsTest, AutoSizedLabelFollowsItsCaptionAndFont) {
  auto* label = Add<TLabel>(form.get(), alNone, Bounds(5, 5, 65, 17));
  label->SetCaption(u"Name");
  const TSize one = MeasureText(*label->Font(), u"Name");
  EXPECT_EQ(label->Width(), one.cx);
  EXPECT_EQ(label->Height(), one.cy);
  // The width follows the longest line, and the height counts both.
  label->SetCaption(u"Name\nSecond line");
  EXPECT_EQ(label->Width(), MeasureText(*label->Font(), u"Second line").cx);
  EXPECT_EQ(label->Height(), 2 * one.cy);
  // The size changes on the font object, not on the label, yet the label must notice and measure
  // itself again.
  label->Font()->SetSize(20);
  EXPECT_GT(label->Height(), 2 * one.cy);
  label->SetAutoSize(false);
  label->SetCaption(u"x");
  // With automatic sizing off the label keeps its earlier width, which is too large for the single
  // letter.
  EXPECT_GT(label->Width(), MeasureText(*label->Font(), u"x").cx);
}

TEST_F(ControlsTest, WordWrapBreaksAtSpacesAndBetweenEastAsianCharacters) {
  const TFont font;
  const rtl::Integer wide = MeasureText(font, u"中").cx;
  // The limit fits two words exactly, so an exact fit does not wrap. The space at the break
  // belongs to neither line.
  EXPECT_EQ(WrapText(font.Data(), u"alpha beta gamma", MeasureText(font, u"alpha beta").cx),
            (std::vector<String>{u"alpha beta", u"gamma"}));
  // Text without spaces may break between any two of these characters, so five of them at two to a
  // line make three lines.
  EXPECT_EQ(WrapText(font.Data(), u"中文字符串", 2 * wide), (std::vector<String>{u"中文", u"字符", u"串"}));
  // A limit narrower than a word does not split the word; it gets a line to itself and sticks out.
  EXPECT_EQ(WrapText(font.Data(), u"unbreakable word", 10), (std::vector<String>{u"unbreakable", u"word"}));
  // A width of 0 turns wrapping off and leaves only the breaks in the text. The CR LF pair counts
  // as one break, and a trailing break yields an empty last line.
  EXPECT_EQ(WrapText(font.Data(), u"one\r\ntwo\n", 0), (std::vector<String>{u"one", u"two", u""}));
  EXPECT_EQ(TextBlockExtent(font.Data(), u"ab\nabcd", 0),
            (TSize{MeasureText(font, u"abcd").cx, 2 * MeasureText(font, u"").cy}));
}

TEST_F(ControlsTest, WrappedLabelKeepsItsWidth) {
  auto* label = Add<TLabel>(form.get(), alNone, Bounds(0, 0, 65, 17));
  label->SetWordWrap(true);
  // The width is fixed before the caption is set. With wrapping on, the longer caption adds a
  // second line instead of widening the label.
  label->SetWidth(MeasureText(*label->Font(), u"alpha beta").cx);
  label->SetCaption(u"alpha beta gamma");
  EXPECT_EQ(label->Width(), MeasureText(*label->Font(), u"alpha beta").cx);
  EXPECT_EQ(label->Height(), 2 * MeasureText(*label->Font(), u"").cy);
}

TEST_F(ControlsTest, CustomControlPaintsOnItsCanvasInItsFont) {
  struct TSwatch : TCustomControl {
    using TCustomControl::TCustomControl;
    // Sets no font itself, so the font name in the record shows that the control passes its own
    // font to the canvas.
    void Paint() override { Canvas()->TextOut(1, 2, u"swatch"); }
  };
  auto* swatch = Add<TSwatch>(form.get(), alNone, Bounds(0, 0, 10, 10));
  swatch->Font()->SetName(u"Arial");
  swatch->Update();
  // Update paints only what has been invalidated, so this first call draws nothing, even after the
  // font change.
  EXPECT_TRUE(swatch->Canvas()->Records().empty());
  swatch->Invalidate();
  swatch->Update();
  ASSERT_EQ(swatch->Canvas()->Records().size(), 1u);
  EXPECT_EQ(swatch->Canvas()->Records()[0].Text, u"swatch");
  EXPECT_EQ(swatch->Canvas()->Records()[0].Font.Name, u"Arial");
}

}  // namespace
