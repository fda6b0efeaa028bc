/*
 * Exercises posting, sending and dispatching window messages through the application's queue.
 * Posted messages wait until ProcessMessages or HandleMessage runs, while SendMessage and Perform
 * call the control's window procedure at once and return its result. TRecorder notes what arrives,
 * and the log of the application scope shows exceptions that left a handler. Without an
 * application nothing is delivered.
 */
#include "platform/pantil/messages.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/pantil/forms.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;

class MessagesTest : public ::testing::Test {
 protected:
  // Provides the Application that owns the queue, and lasts for the whole test.
  testing::ApplicationScope app;
};

// Records the user messages it receives; WM_USER + 9 posts another one.
class TRecorder : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<std::pair<UINT, LPARAM>> received;

  void WndProc(TMessage& Message) override {
    // Messages below WM_USER go to the base class and are not recorded, so the expected lists hold
    // only the tests' own messages.
    if (Message.Msg < WM_USER) return TWinControl::WndProc(Message);
    received.emplace_back(Message.Msg, Message.LParam);
    // Doubling the parameter gives senders a result to check, such as 42 for 21.
    Message.Result = Message.LParam * 2;
    if (Message.Msg == WM_USER + 9) PostMessage(Handle(), WM_USER + 10, 0, 0);
    // The message is recorded before this throw, so a failed one still counts as received.
    if (Message.Msg == WM_USER + 66) throw rtl::Exception(u"failed in a handler");
  }
};

TEST_F(MessagesTest, PostedMessagesArriveInOrderWhenProcessed) {
  TRecorder first(nullptr);
  TRecorder second(nullptr);
  // The window handle does not exist until Handle() is first called, as it is in the next line.
  EXPECT_FALSE(first.HandleAllocated());
  EXPECT_TRUE(PostMessage(first.Handle(), WM_USER + 1, 0, 1));
  EXPECT_TRUE(PostMessage(second.Handle(), WM_USER + 2, 0, 2));
  EXPECT_TRUE(PostMessage(first.Handle(), WM_USER + 3, 0, 3));
  EXPECT_NE(first.Handle(), second.Handle());
  EXPECT_TRUE(first.received.empty());
  Application->ProcessMessages();
  EXPECT_EQ(first.received, (std::vector<std::pair<UINT, LPARAM>>{{WM_USER + 1, 1}, {WM_USER + 3, 3}}));
  EXPECT_EQ(second.received, (std::vector<std::pair<UINT, LPARAM>>{{WM_USER + 2, 2}}));
}

TEST_F(MessagesTest, SendMessageIsSynchronousAndReturnsTheResult) {
  TRecorder control(nullptr);
  PostMessage(control.Handle(), WM_USER + 1, 0, 1);
  // The sent message overtakes the posted one, which is still waiting in the queue when the test
  // ends.
  EXPECT_EQ(SendMessage(control.Handle(), WM_USER + 2, 0, 21), 42);
  EXPECT_EQ(control.Perform(WM_USER + 3, 0, 5), 10);
  EXPECT_EQ(control.received, (std::vector<std::pair<UINT, LPARAM>>{{WM_USER + 2, 21}, {WM_USER + 3, 5}}));
}

TEST_F(MessagesTest, AHandlerThatPostsAgainIsServedByTheNextCall) {
  TRecorder control(nullptr);
  PostMessage(control.Handle(), WM_USER + 9, 0, 0);
  // One call handles only what was queued when it began. The message posted by the handler waits
  // for the second call, and the third finds nothing.
  Application->ProcessMessages();
  EXPECT_EQ(control.received.size(), 1u);
  Application->ProcessMessages();
  EXPECT_EQ(control.received.size(), 2u);
  Application->ProcessMessages();
  EXPECT_EQ(control.received.size(), 2u);
}

TEST_F(MessagesTest, MessagesToAFreedControlAreDropped) {
  auto doomed = std::make_unique<TRecorder>(nullptr);
  TRecorder survivor(nullptr);
  const HWND handle = doomed->Handle();
  // Posting succeeds while the window exists, but the message is dropped because the control is
  // gone by the time the queue is processed.
  EXPECT_TRUE(PostMessage(handle, WM_USER + 1, 0, 1));
  PostMessage(survivor.Handle(), WM_USER + 2, 0, 2);
  doomed.reset();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(PostMessage(handle, WM_USER + 3, 0, 3));
  EXPECT_EQ(SendMessage(handle, WM_USER + 4, 0, 4), 0);
  Application->ProcessMessages();
  EXPECT_EQ(survivor.received.size(), 1u);
}

TEST_F(MessagesTest, AnExceptionInAHandlerIsShownAndTheQueueGoesOn) {
  TRecorder control(nullptr);
  PostMessage(control.Handle(), WM_USER + 66, 0, 0);
  PostMessage(control.Handle(), WM_USER + 1, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(control.received.size(), 2u);
  ASSERT_EQ(app.Log().size(), 2u);
  EXPECT_EQ(app.Log()[0], u"Exception: failed in a handler.");
}

TEST_F(MessagesTest, HandleMessageRunsOnIdleWhenTheQueueIsEmpty) {
  TRecorder control(nullptr);
  int idle = 0;
  Application->OnIdle = [&](rtl::TObject*, bool& done) {
    ++idle;
    EXPECT_TRUE(done);
  };
  PostMessage(control.Handle(), WM_USER + 1, 0, 0);
  // The first call has a message to handle and does not go idle. The second finds the queue empty
  // and runs OnIdle, with done already true.
  Application->HandleMessage();
  EXPECT_EQ(idle, 0);
  Application->HandleMessage();
  EXPECT_EQ(idle, 1);
}

TEST_F(MessagesTest, TerminateTakesEffectWhenTheQuitMessageIsProcessed) {
  // Terminate only queues a quit message, so Terminated() stays false until the queue is
  // processed.
  Application->Terminate();
  EXPECT_FALSE(Application->Terminated());
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
}

TEST(MessagesWithoutApplicationTest, NothingIsDelivered) {
  // This test has no fixture, so no application scope sets the variable.
  EXPECT_EQ(Application, nullptr);
  EXPECT_FALSE(PostMessage(1, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(1, WM_USER, 0, 0), 0);
  EXPECT_THROW(TForm(nullptr), rtl::EInvalidOperation);
}

}  // namespace
