/*
 * Drives timers by simulated time and checks which handlers ran, in which order and at what clock
 * reading. The fixture's handlers append "name@clock" to a shared list, which the tests compare as
 * a whole. Time moves in two ways: AdvanceTime steps the application's timer clock through every
 * due time, whereas a pinned tick count takes effect only when ProcessMessages reads it, so
 * several missed periods yield one firing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "testing/answerer.h"
#include "testing/pinnedclock.h"

namespace {

using namespace pantil;

class TimersTest : public ::testing::Test {
 protected:
  testing::ApplicationScope app;
  std::vector<std::string> fired;

  // The name is captured by value because the handler runs long after this call has returned. A
  // test may replace OnTimer on the timer it gets back.
  TTimer* Make(const std::string& name, rtl::Cardinal interval) {
    auto* timer = new TTimer(Application);
    timer->SetInterval(interval);
    timer->OnTimer = [this, name](rtl::TObject*) {
      fired.push_back(name + "@" + std::to_string(Application->TimerClock()));
    };
    return timer;
  }
};

TEST_F(TimersTest, FireInOrderOfDueTimeAndRearm) {
  TTimer* slow = Make("slow", 300);
  Make("fast", 100);
  Make("tie", 300);
  EXPECT_EQ(slow->Interval(), 300u);
  Application->AdvanceTime(99);
  EXPECT_TRUE(fired.empty());
  // One advance from 99 to 700 stops at each due time: the handlers read 100, 200 and so on, not
  // 700. At 300 and 600 all three timers are due together.
  Application->AdvanceTime(601);
  // Equal due times fire in creation order.
  EXPECT_EQ(fired, (std::vector<std::string>{"fast@100", "fast@200", "slow@300", "fast@300", "tie@300", "fast@400",
                                             "fast@500", "slow@600", "fast@600", "tie@600", "fast@700"}));
  EXPECT_EQ(Application->TimerClock(), 700);
}

TEST_F(TimersTest, DefaultsAndDisabledOrZeroIntervalTimers) {
  TTimer timer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  Make("off", 10)->SetEnabled(false);
  Make("zero", 0);
  // The local timer's interval of 1000 ends here too, but it has no handler that would record it.
  Application->AdvanceTime(1000);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimersTest, EnablingOrChangingTheIntervalStartsANewInterval) {
  TTimer* timer = Make("t", 100);
  Application->AdvanceTime(50);
  // Set at 50, the new interval counts from there, so the timer is due at 250 and not at 100 or
  // 200.
  timer->SetInterval(200);
  Application->AdvanceTime(200);
  timer->SetEnabled(false);
  Application->AdvanceTime(100);
  // Enabled again at 350, the timer is due at 550; the 199 that follow end at 549, one short of
  // it.
  timer->SetEnabled(true);
  Application->AdvanceTime(199);
  EXPECT_EQ(fired, (std::vector<std::string>{"t@250"}));
  Application->AdvanceTime(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"t@250", "t@550"}));
}

TEST_F(TimersTest, AHandlerMayDisableOrFreeTimers) {
  TTimer* once = Make("once", 100);
  TTimer* victim = Make("victim", 100);
  TTimer* killer = new TTimer(Application);
  killer->SetInterval(100);
  once->OnTimer = [&](rtl::TObject* sender) {
    fired.push_back("once");
    static_cast<TTimer*>(sender)->SetEnabled(false);
  };
  victim->OnTimer = [&](rtl::TObject*) { fired.push_back("victim"); };
  killer->OnTimer = [&](rtl::TObject* sender) {
    fired.push_back("killer");
    // Deleting the sender can take the running handler and its captures with it, so that comes
    // last, after victim has been read. Victim was created earlier and has already fired in this
    // round.
    delete victim;
    delete sender;
  };
  Application->AdvanceTime(500);
  EXPECT_EQ(fired, (std::vector<std::string>{"once", "victim", "killer"}));
}

TEST_F(TimersTest, ProcessMessagesFiresDueTimersByTheTickCountOnce) {
  testing::PinnedClock clock(45000.0, 5000);
  Make("t", 100);
  Application->ProcessMessages();  // takes the pinned clock's first reading
  clock.Advance(99);
  Application->ProcessMessages();
  EXPECT_TRUE(fired.empty());
  clock.Advance(1);
  Application->ProcessMessages();
  // A long wait fires the timer once, as timer messages coalesce.
  clock.Advance(350);
  Application->ProcessMessages();
  clock.Advance(99);
  Application->ProcessMessages();
  clock.Advance(1);
  Application->ProcessMessages();
  EXPECT_EQ(fired, (std::vector<std::string>{"t@100", "t@450", "t@550"}));
}

TEST_F(TimersTest, TheTickCountWrapsAround) {
  // This start lies 16 ticks before the 32-bit count wraps, so advancing by 100 leaves it at 84;
  // the elapsed time must still come out as 100.
  testing::PinnedClock clock(45000.0, 0xFFFFFFF0u);
  Make("t", 100);
  Application->ProcessMessages();
  clock.Advance(100);
  Application->ProcessMessages();
  EXPECT_EQ(fired, (std::vector<std::string>{"t@100"}));
}

TEST_F(TimersTest, AnExceptionInOnTimerIsShownAndTheTimerGoesOn) {
  TTimer* timer = Make("t", 100);
  timer->OnTimer = [&](rtl::TObject*) {
    fired.push_back("t");
    throw rtl::Exception(u"tick failed");
  };
  // Both ticks, at 100 and 200, must run: the exception neither leaves AdvanceTime nor stops the
  // timer.
  Application->AdvanceTime(200);
  EXPECT_EQ(fired.size(), 2u);
  EXPECT_EQ(app.Log()[0], u"Exception: tick failed.");
}

}  // namespace
