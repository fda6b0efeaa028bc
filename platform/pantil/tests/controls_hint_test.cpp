/*
 * Checks which hint a resting mouse brings up, where it appears and who may change it. A form, a
 * panel and a control are nested so that show flags, hint texts and coordinates can be followed
 * from parent to child. Simulating the mouse picks the control that supplies the hint and sends it
 * a message, whose handler may rewrite the text or refuse it. An empty result means that no hint
 * is shown. The closing tests cover splitting hint texts and the application's pauses, beeps and
 * system metrics.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/pantil/controls.h"
#include "platform/pantil/forms.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::String;

// A control whose hint handler rewrites or refuses the hint.
class THintedControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool Refuse = false;
  String Replacement;
  // The inherited handling runs first, so that the changes made here have the last word. The
  // message carries a pointer to the sender's record, so writing to it changes the hint shown, and
  // a nonzero result refuses it.
  void WndProc(TMessage& Message) override {
    TWinControl::WndProc(Message);
    if (Message.Msg != CM_HINTSHOW) return;
    auto& info = *reinterpret_cast<THintInfo*>(Message.LParam);
    if (!Replacement.empty()) info.HintStr = Replacement;
    if (Refuse) Message.Result = 1;
  }
};

// The panel and the control are owned by the form and freed with it. The form is declared after
// the application scope, so it goes first.
class HintTest : public ::testing::Test {
 protected:
  HintTest() {
    form->SetBounds(100, 50, 400, 300);
    panel->SetParent(form.get());
    panel->SetBounds(10, 20, 200, 100);
    control->SetParent(panel);
    control->SetBounds(5, 6, 50, 40);
  }

  testing::ApplicationScope app;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TWinControl* panel = new TWinControl(form.get());
  THintedControl* control = new THintedControl(form.get());
};

TEST_F(HintTest, ShowHintFollowsTheParentUntilSetItself) {
  EXPECT_TRUE(control->ParentShowHint());
  EXPECT_FALSE(control->ShowHint());
  form->SetShowHint(true);
  EXPECT_TRUE(control->ShowHint());
  // Setting the flag directly also cuts the link to the parent. The form still shows hints, but
  // the control no longer follows it until the link is restored.
  control->SetShowHint(false);
  EXPECT_FALSE(control->ParentShowHint());
  EXPECT_FALSE(control->ShowHint());
  control->SetParentShowHint(true);
  EXPECT_TRUE(control->ShowHint());
}

TEST_F(HintTest, TheRestingMouseShowsTheShortHintBelowTheCursor) {
  control->SetHint(u"Short|Long text");
  control->SetShowHint(true);
  const std::optional<THintInfo> hint = control->SimulateHint({7, 8});
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->HintControl, control);
  EXPECT_EQ(hint->CursorPos, Point(7, 8));
  EXPECT_EQ(hint->CursorRect, Rect(0, 0, 50, 40));
  // Screen: form 100,50 + panel 10,20 + control 5,6 + the point, then the cursor's height.
  EXPECT_EQ(hint->HintPos, Point(122, 84 + 20));
  EXPECT_EQ(hint->HideTimeout, 2500);
  EXPECT_EQ(hint->HintStr, u"Short");
}

TEST_F(HintTest, AControlWithoutHintsLeavesTheHintToTheNearestParentThatShowsThem) {
  panel->SetShowHint(true);
  panel->SetHint(u"Panel");
  control->SetShowHint(false);
  const std::optional<THintInfo> hint = control->SimulateHint({7, 8});
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->HintControl, panel);
  // The point is restated in the panel's coordinates: 7,8 plus the control's offset 5,6 gives
  // 12,14.
  EXPECT_EQ(hint->CursorPos, Point(12, 14));
  EXPECT_EQ(hint->CursorRect, Rect(0, 0, 200, 100));
  EXPECT_EQ(hint->HintStr, u"Panel");
}

TEST_F(HintTest, AnEmptyTextOrARefusalShowsNothingAndAHandlerMayRewriteTheText) {
  form->SetShowHint(true);
  // Hints are on for all three by inheritance, yet none has a text, so there is nothing to show.
  EXPECT_FALSE(control->SimulateHint({1, 1}));
  form->SetHint(u"Form");
  EXPECT_EQ(control->SimulateHint({1, 1})->HintStr, u"Form");
  control->SetHint(u"|only a long hint");
  // The short part before the bar is empty, and the form's text does not step in, because the
  // control does have a hint of its own.
  EXPECT_FALSE(control->SimulateHint({1, 1}));
  control->Replacement = u"Rewritten";
  // The handler is reached even with an empty short text, so it can supply one.
  EXPECT_EQ(control->SimulateHint({1, 1})->HintStr, u"Rewritten");
  control->Refuse = true;
  EXPECT_FALSE(control->SimulateHint({1, 1}));
  form->SetShowHint(false);
  control->Refuse = false;
  // Replacement is still set here, which shows that a handler cannot bring up a hint where hints
  // are turned off.
  EXPECT_FALSE(control->SimulateHint({1, 1}));
}

TEST(HintTextTest, ShortAndLongHintsSplitAtTheFirstBar) {
  struct Case {
    String Hint, Short, Long;
  };
  // Without a bar both functions return the whole text. With several, only the first splits:
  // "a|b|c" gives "a" and "b|c".
  for (const Case& c : {Case{u"plain", u"plain", u"plain"}, Case{u"a|b|c", u"a", u"b|c"}, Case{u"|b", u"", u"b"},
                        Case{u"a|", u"a", u""}, Case{u"", u"", u""}}) {
    EXPECT_EQ(GetShortHint(c.Hint), c.Short) << rtl::StringToUtf8(c.Hint);
    EXPECT_EQ(GetLongHint(c.Hint), c.Long) << rtl::StringToUtf8(c.Hint);
  }
}

TEST(ApplicationHintTest, PausesAndBeepsBelongToTheApplication) {
  // This beep comes before the application scope opens and must not count, so the counter below
  // starts at 0.
  Beep();
  testing::ApplicationScope app;
  EXPECT_EQ(Application->HintPause(), 500);
  EXPECT_EQ(Application->HintHidePause(), 2500);
  EXPECT_EQ(Application->BeepCount(), 0);
  Beep();
  Beep();
  EXPECT_EQ(Application->BeepCount(), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYVSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(0), 0);
}

}  // namespace
