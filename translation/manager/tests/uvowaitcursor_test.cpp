/*
 * Drives a wait cursor, with and without its progress window, through its public calls and reads
 * the outcome back from the window's own controls, looked up by component name. The fixture sets
 * up an application and a pinned clock, so the tests decide by hand how much time lies between two
 * updates. The two tests at the end stand outside the fixture: one needs the application to be
 * absent, the other sets up its own.
 */
#include "translation/manager/uvowaitcursor.h"

#include <gtest/gtest.h>

#include "platform/pantil/comctrls_progressbar.h"
#include "platform/pantil/messages.h"
#include "platform/rtl/exceptions.h"
#include "testing/answerer.h"
#include "testing/pinnedclock.h"

namespace uvobase {
namespace {

using pantil::Screen;
using rtl::Integer;
using rtl::String;

class UvowaitcursorTest : public ::testing::Test {
 protected:
  // Needs a cursor made with true, since without a window Form() is null. A missing name and a
  // component of another class both come out of the cast as null, so one check covers both.
  template <typename T>
  static T& Find(const TWaitCursor& Wait, const String& Name) {
    auto* control = dynamic_cast<T*>(Wait.Form()->FindComponent(Name));
    EXPECT_NE(control, nullptr) << rtl::StringToUtf8(Name);
    return *control;
  }
  static pantil::TProgressBar& Bar(const TWaitCursor& Wait) { return Find<pantil::TProgressBar>(Wait, u"ProgressBar"); }
  static pantil::TButton& Button(const TWaitCursor& Wait) { return Find<pantil::TButton>(Wait, u"Button"); }
  static pantil::TListBox& List(const TWaitCursor& Wait) { return Find<pantil::TListBox>(Wait, u"ListBox"); }

  // Released windows go away with the next round of messages.
  void TearDown() override { pantil::Application->ProcessMessages(); }

  // Declared before the clock, so it is destroyed after it, and TearDown runs while both still
  // exist.
  testing::ApplicationScope app_;
  testing::PinnedClock clock_{0.0, 1000};
};

TEST_F(UvowaitcursorTest, CursorOnlyWithoutWindow) {
  Screen->SetCursor(pantil::crIBeam);
  {
    TWaitCursor outer(false);
    EXPECT_EQ(Screen->Cursor(), pantil::crHourGlass);
    {
      TWaitCursor inner(false);
      // Changes the cursor behind the inner object's back. On leaving the block it must put back
      // what it found when it was made, the hourglass, and not this arrow.
      Screen->SetCursor(pantil::crArrow);
    }
    EXPECT_EQ(Screen->Cursor(), pantil::crHourGlass);
    EXPECT_EQ(outer.Form(), nullptr);
    // Without a window the calls for bar, steps and labels do nothing, and none of them creates
    // the window late. ProgressDone(true) has to return too, although it is asked to wait.
    outer.ProgressBar(0, 10, 0, true, true, u"x", 0);
    outer.SetProgress(5);
    outer.ProgressDone(true);
    rtl::TStringList steps;
    steps.Add(u"a");
    outer.BulletMess(steps, u"x");
    outer.SetCurrBullet(0);
    EXPECT_EQ(outer.CreateLabel(1, rtl::taLeftJustify), nullptr);
    EXPECT_EQ(outer.Form(), nullptr);
  }
  EXPECT_EQ(Screen->Cursor(), pantil::crIBeam);
}

TEST_F(UvowaitcursorTest, WindowIsBuiltHidden) {
  TWaitCursor wait(true);
  auto& form = *wait.Form();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Caption(), u"正在处理");
  EXPECT_EQ(form.FormStyle(), pantil::fsStayOnTop);
  EXPECT_EQ(form.ClientWidth(), 300);
  auto& message = Find<pantil::TLabel>(wait, u"Message0");
  EXPECT_EQ(message.Alignment(), rtl::taCenter);
  EXPECT_EQ(message.Tag(), 2);
  EXPECT_EQ(form.ClientHeight(), message.Height() + 40);
  auto& marker = Find<pantil::TLabel>(wait, u"Curr0");
  EXPECT_EQ(marker.Tag(), 1);
  EXPECT_EQ(marker.Font()->Name(), u"Marlett");
  EXPECT_EQ(marker.Top(), marker.Height() + 3);
  EXPECT_FALSE(Bar(wait).Visible());
  EXPECT_FALSE(List(wait).Visible());
}

TEST_F(UvowaitcursorTest, ProgressBarRangeAndLayout) {
  TWaitCursor wait(true);
  // A maximum below the minimum is raised to it: 10 and 5 give the range 10 to 10, and the bar
  // starts at 10.
  wait.ProgressBar(10, 5, 0, false, false, u"Kopieren", 0);
  EXPECT_EQ(Bar(wait).Min(), 10);
  EXPECT_EQ(Bar(wait).Max(), 10);
  EXPECT_EQ(Bar(wait).Position(), 10);
  auto& form = *wait.Form();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Caption(), u"Kopieren");
  // Showing the bar removes the message and marker labels the window was built with.
  EXPECT_EQ(form.FindComponent(u"Message0"), nullptr);
  EXPECT_EQ(form.FindComponent(u"Curr0"), nullptr);
  EXPECT_FALSE(Button(wait).Visible());
  EXPECT_EQ(form.ClientWidth(), 400);
  EXPECT_EQ(form.ClientHeight(), Bar(wait).Top() + Bar(wait).Height() + 20);
  EXPECT_EQ(Bar(wait).Left(), (400 - Bar(wait).Width()) / 2);
  EXPECT_EQ(form.Left(), (Screen->Width() - form.Width()) / 2);
  EXPECT_EQ(form.Top(), (Screen->Height() - form.Height()) / 2);

  // A second call reuses the window. The empty caption keeps the former one, and with the stop
  // button shown the height is measured from the button instead of the bar.
  wait.ProgressBar(0, 10, 0, true, false, u"", 0);
  EXPECT_EQ(form.Caption(), u"Kopieren");
  EXPECT_TRUE(Button(wait).Visible());
  EXPECT_EQ(Button(wait).Caption(), u"停止");
  EXPECT_TRUE(Button(wait).Cancel());
  EXPECT_EQ(form.ClientHeight(), Button(wait).Top() + Button(wait).Height() + 20);
  EXPECT_FALSE(wait.Cancelled());
  Button(wait).Click();
  EXPECT_TRUE(wait.Cancelled());
}

TEST_F(UvowaitcursorTest, UpdatesAreThrottledAndDoneShowsTheEnd) {
  TWaitCursor wait(true);
  wait.ProgressBar(0, 100, 0, false, false, u"", 500);
  // No time has passed since the bar was shown, so with an interval of 500 this update is dropped
  // and the bar stays at 0.
  wait.SetProgress(10);
  EXPECT_EQ(Bar(wait).Position(), 0);
  clock_.Advance(501);
  wait.SetProgress(20);
  EXPECT_EQ(Bar(wait).Position(), 20);
  // Counted from the update to 20, only 100 of the 500 have passed, so 30 is dropped.
  clock_.Advance(100);
  wait.SetProgress(30);
  EXPECT_EQ(Bar(wait).Position(), 20);
  // The end is shown whatever the interval says: the bar jumps from 20 to its maximum. The button
  // gets its new caption even while hidden.
  wait.ProgressDone(false);
  EXPECT_EQ(Bar(wait).Position(), 100);
  EXPECT_EQ(Button(wait).Caption(), u"完成(&D)");
  EXPECT_FALSE(Button(wait).Visible());
}

TEST_F(UvowaitcursorTest, CaptionFollowsTheProgress) {
  TWaitCursor wait(true);
  wait.ProgressBar(0, 10, 3, false, true, u"Suche", 0);
  EXPECT_EQ(wait.Form()->Caption(), u"Suche [0/10]");
  // Moves the time past the interval of 0 before the next update.
  clock_.Advance(1);
  wait.SetProgress(3);
  EXPECT_EQ(wait.Form()->Caption(), u"Suche [3/10]");
  clock_.Advance(1);
  wait.SetProgress(4);
  EXPECT_EQ(wait.Form()->Caption(), u"Suche [4/10]");
}

TEST_F(UvowaitcursorTest, DoneWaitsOnlyForAShownButton) {
  Screen->SetCursor(pantil::crIBeam);
  {
    TWaitCursor wait(true);
    wait.ProgressBar(0, 10, 0, false, false, u"", 0);
    // With the button hidden nobody could end the wait, so this returns at once and leaves the
    // hourglass on.
    wait.ProgressDone(true);
    EXPECT_EQ(Screen->Cursor(), pantil::crHourGlass);
  }
  TWaitCursor wait(true);
  wait.ProgressBar(0, 10, 0, true, false, u"", 0);
  // The user presses the done button once the wait is on: the bar's last
  // update handles the messages there are before the button turns into the
  // done button.
  Integer calls = 0;
  // The handler posts to its own window, whose handle is known only after RegisterWindow returns,
  // so the variable is captured by reference.
  pantil::HWND window = 0;
  window = pantil::Application->RegisterWindow([&](pantil::TMessage&) {
    if (++calls == 1) {
      pantil::Application->PostMessage(window, pantil::WM_USER, 0, 0);
    } else {
      Button(wait).Click();
    }
  });
  pantil::Application->PostMessage(window, pantil::WM_USER, 0, 0);
  wait.ProgressDone(true);
  pantil::Application->UnregisterWindow(window);
  // Once the done button is pressed the former cursor is back, although the object still lives.
  // The same click must not count as a cancel.
  EXPECT_EQ(Screen->Cursor(), pantil::crIBeam);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(wait.Cancelled());
  EXPECT_EQ(Bar(wait).Position(), 10);
}

TEST_F(UvowaitcursorTest, StepListScrollsWithTheCurrentStep) {
  TWaitCursor wait(true);
  rtl::TStringList steps;
  for (Integer i = 0; i < 60; ++i) steps.Add(u"Schritt " + rtl::IntToStr(i));
  wait.BulletMess(steps, u"Schritte");
  auto& form = *wait.Form();
  auto& list = List(wait);
  EXPECT_EQ(form.Caption(), u"Schritte");
  EXPECT_TRUE(list.Visible());
  EXPECT_FALSE(Bar(wait).Visible());
  EXPECT_EQ(wait.CurrBullet(), -1);
  EXPECT_EQ(list.Items().Count(), 60);
  EXPECT_EQ(list.Items().Strings(59), u"Schritt 59");
  EXPECT_EQ(form.ClientHeight(), Screen->Height() / 3);

  const Integer fitting = list.ClientHeight() / list.ItemHeight();
  // If all 60 rows fitted, the list would not scroll and the loop would prove nothing.
  ASSERT_LT(fitting, 60);
  for (Integer i = 0; i < 60; ++i) {
    wait.SetCurrBullet(i);
    EXPECT_EQ(list.ItemIndex(), i);
    // The list scrolls just far enough to keep the current step as the last visible row. With 20
    // rows fitting, step 19 leaves the top at 0 and step 20 moves it to 1.
    EXPECT_EQ(list.TopIndex(), std::max(0, i + 1 - fitting)) << i;
  }
}

TEST_F(UvowaitcursorTest, ShortStepListFitsItsTexts) {
  TWaitCursor wait(true);
  rtl::TStringList steps;
  steps.Add(u"Kurz");
  steps.Add(u"Ein längerer Schritt");
  wait.BulletMess(steps, u"");
  const auto& font = *wait.Form()->Font();
  // A row is the text height plus 3. Two rows plus 40 stay below the height limit of the long
  // list, and the longest text sets the width.
  const Integer row = pantil::MeasureText(font, u"X").cy + 3;
  EXPECT_EQ(wait.Form()->ClientHeight(), 2 * row + 40);
  EXPECT_EQ(wait.Form()->ClientWidth(), 100 + pantil::MeasureText(font, u"Ein längerer Schritt").cx);
  wait.SetCurrBullet(1);
  EXPECT_EQ(List(wait).ItemIndex(), 1);
  EXPECT_EQ(List(wait).TopIndex(), 0);
}

// A plain TEST, so that no application exists. Even a cursor without a window must refuse to be
// made then.
TEST(WaitCursorUnstartedTest, NeedsTheClassLibrary) {
  EXPECT_THROW(TWaitCursor(false), rtl::EInvalidOperation);
}

TEST(ScaleToScreenTest, AtNinetySixDotsPerInch) {
  testing::ApplicationScope app;
  // At this resolution scaling changes nothing, zero and negative values included.
  for (Integer v : {0, 1, 20, 50, -7}) EXPECT_EQ(ScaleToScreen(v), v);
}

}  // namespace
}  // namespace uvobase
