/*
 * Checks speed buttons and the link between a button and an action. The first test reads the
 * canvas's recorded calls to see whether a frame was painted, as the mouse enters and leaves. The
 * second changes an action step by step and checks which values the button takes over, using click
 * counters to tell whose handler ran.
 */
#include "platform/pantil/buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;

bool Framed(TSpeedButton& button) {
  // Old records go first, so a frame painted by an earlier call cannot be taken for one from this
  // repaint.
  button.Canvas()->ClearRecords();
  button.Repaint();
  const auto& records = button.Canvas()->Records();
  return std::any_of(records.begin(), records.end(), [](const TCanvasRecord& r) { return r.Call == ccFrameRect; });
}

TEST(SpeedButtonTest, AFlatButtonShowsItsFrameOnlyUnderTheMouse) {
  testing::ApplicationScope app;
  auto form = std::make_unique<TForm>(nullptr);
  auto* button = new TSpeedButton(form.get());
  button->SetParent(form.get());
  EXPECT_EQ(button->BoundsRect(), Bounds(0, 0, 23, 22));
  EXPECT_TRUE(Framed(*button));
  button->SetFlat(true);
  EXPECT_FALSE(Framed(*button));
  button->SimulateMouseEnter();
  EXPECT_TRUE(button->MouseInControl());
  EXPECT_TRUE(Framed(*button));
  button->SimulateMouseLeave();
  EXPECT_FALSE(button->MouseInControl());
  EXPECT_FALSE(Framed(*button));

  int clicks = 0;
  button->OnClick = [&clicks](rtl::TObject*) { ++clicks; };
  // Both ways of clicking must reach OnClick exactly once each, hence the count of 2.
  button->SimulateClick();
  button->Click();
  EXPECT_EQ(clicks, 2);
}

// A push button linked to an action: the action's values come over and
// follow its changes while the button's equal them; a click runs the action
// (a button's own OnClick wins), and a freed action is forgotten.
TEST(ControlActionLinkTest, AButtonFollowsItsActionAndRunsIt) {
  testing::ApplicationScope app;
  auto form = std::make_unique<TForm>(nullptr);
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  auto* action = new TAction(form.get());
  action->SetCaption(u"确定");
  action->SetHint(u"Apply");
  // Disabled before linking, so that SetAction has to bring the state over and the first click
  // must run nothing.
  action->SetEnabled(false);
  int runs = 0;
  action->OnExecute = [&runs](rtl::TObject*) { ++runs; };
  button->SetAction(action);
  EXPECT_EQ(button->Action(), action);
  EXPECT_EQ(button->Caption(), u"确定");
  EXPECT_EQ(button->Hint(), u"Apply");
  EXPECT_FALSE(button->Enabled());
  button->SimulateClick();
  EXPECT_EQ(runs, 0);

  action->SetEnabled(true);
  action->SetVisible(false);
  action->SetCaption(u"OK");
  EXPECT_TRUE(button->Enabled());
  EXPECT_FALSE(button->Visible());
  EXPECT_EQ(button->Caption(), u"OK");
  // Shown again before the click, so that the run counted next comes from a button that is both
  // visible and enabled.
  action->SetVisible(true);
  button->SimulateClick();
  EXPECT_EQ(runs, 1);

  // A hint of the button's own is no longer the action's.
  button->SetHint(u"Mine");
  action->SetHint(u"Other");
  EXPECT_EQ(button->Hint(), u"Mine");
  int own = 0;
  button->OnClick = [&own](rtl::TObject*) { ++own; };
  button->SimulateClick();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(runs, 1);

  // With the button's own handler gone, a click could only run the action, so runs staying at 1
  // shows that the freed action is no longer called.
  button->OnClick = nullptr;
  delete action;
  EXPECT_EQ(button->Action(), nullptr);
  button->SimulateClick();
  EXPECT_EQ(runs, 1);
}

}  // namespace
