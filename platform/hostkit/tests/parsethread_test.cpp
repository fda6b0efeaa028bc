/*
 * Checks when the parse thread runs its clients and how it can be stopped. Modified asks for a
 * round in which the added clients are parsed, and WaitIdle waits until no work is left. A client
 * that can be held inside Parse lets the tests act while a round is certainly in progress. The
 * last tests cover the pointer returned by ParseThread.
 */
#include "platform/hostkit/addins/parsethread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>

namespace hostkit {
namespace {

using namespace std::chrono_literals;
using rtl::ComPtr;

// A client whose parse can be held until the test lets it go.
class TClient : public rtl::TInterfaced<IParseThreadParser> {
 public:
  // The parse is counted before the wait, so WaitParses can return while this call is still held.
  // Waiting releases the lock, which Hold needs to end it. The ten-second limit keeps a failing
  // test from hanging.
  void Parse() override {
    std::unique_lock guard(lock_);
    ++parses_;
    changed_.notify_all();
    changed_.wait_for(guard, 10s, [this] { return !hold_; });
  }
  void Hold(bool Value) {
    const std::lock_guard guard(lock_);
    hold_ = Value;
    changed_.notify_all();
  }
  bool WaitParses(int Count) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, 10s, [&] { return parses_ >= Count; });
  }
  int Parses() {
    const std::lock_guard guard(lock_);
    return parses_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool hold_ = false;
  int parses_ = 0;
};

TEST(ParseThread, ChangesDuringARoundAreServedByOneMoreRound) {
  TParseThread thread;
  EXPECT_EQ(ParseThread(), &thread);
  const auto client = rtl::MakeInterfaced<TClient>();
  thread.Add(ComPtr<IParseThreadParser>(client));
  client->Hold(true);
  thread.Modified();
  ASSERT_TRUE(client->WaitParses(1));
  // The first round is held here, so both calls fall within it. They are merged into one further
  // round, which gives 2 parses and not 3.
  thread.Modified();
  thread.Modified();
  EXPECT_FALSE(thread.WaitIdle(10ms));
  client->Hold(false);
  ASSERT_TRUE(thread.WaitIdle(10s));
  EXPECT_EQ(client->Parses(), 2);
  EXPECT_EQ(thread.RoundCount(), 2);
}

TEST(ParseThread, RemoveWaitsForTheRoundInProgress) {
  TParseThread thread;
  const auto client = rtl::MakeInterfaced<TClient>();
  thread.Add(ComPtr<IParseThreadParser>(client));
  client->Hold(true);
  thread.Modified();
  ASSERT_TRUE(client->WaitParses(1));
  // Remove blocks while the client is being parsed, so it runs on another thread, leaving this one
  // free to let the client go.
  auto removing = std::async(std::launch::async, [&] { thread.Remove(ComPtr<IParseThreadParser>(client)); });
  EXPECT_EQ(removing.wait_for(50ms), std::future_status::timeout);
  client->Hold(false);
  ASSERT_EQ(removing.wait_for(10s), std::future_status::ready);
  // The removed client must not be parsed again, so its count stays at 1.
  thread.Modified();
  ASSERT_TRUE(thread.WaitIdle(10s));
  EXPECT_EQ(client->Parses(), 1);
}

TEST(ParseThread, DestroyingItStopsTheThread) {
  { TParseThread thread; }
  EXPECT_EQ(ParseThread(), nullptr);
}

TEST(ParseThread, OneThatEndsLeavesTheHostTheThreadItFound) {
  TParseThread outer;
  { TParseThread inner; }
  // The inner thread took over the global pointer while it lived, and its end must put back the
  // outer one, not null.
  EXPECT_EQ(ParseThread(), &outer);
}

}  // namespace
}  // namespace hostkit
