// The work queue: every task added runs once, on a helper or on the thread
// that adds them, and Finish returns only when all have run.
#include "platform/rtl/workqueue.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

#include "testing/oneprocessor.h"

namespace {

using rtl::TWorkQueue;

TEST(WorkQueue, EveryTaskRunsOnceWhateverTheHelpers) {
  const std::size_t helperCounts[] = {0, 1, 3};
  for (const std::size_t helpers : helperCounts) {
    SCOPED_TRACE(helpers);
    std::vector<std::atomic<int>> runs(500);
    std::atomic<int> elsewhere = 0;
    const std::thread::id caller = std::this_thread::get_id();
    TWorkQueue queue;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      // Helpers join while tasks are already waiting, as a reader adds
      // them.
      if (k == 100) queue.AddHelpers(helpers);
      queue.Add([&, k] {
        ++runs[k];
        if (std::this_thread::get_id() != caller) ++elsewhere;
      });
    }
    EXPECT_EQ(queue.Helpers(), helpers);
    queue.Finish();
    for (std::size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k], 1) << k;
    if (helpers == 0) {
      EXPECT_EQ(elsewhere, 0);
    }
    EXPECT_EQ(queue.Helpers(), 0u);
  }
}

TEST(WorkQueue, WithoutHelpersATaskRunsAsItIsAdded) {
  TWorkQueue queue;
  int runs = 0;
  queue.Add([&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

TEST(WorkQueue, ServesAgainAfterFinishAndFinishesWhenDestroyed) {
  std::atomic<int> runs = 0;
  {
    TWorkQueue queue;
    queue.AddHelpers(2);
    queue.Add([&] { ++runs; });
    queue.Finish();
    EXPECT_EQ(runs, 1);
    queue.AddHelpers(2);
    for (int k = 0; k < 50; ++k) queue.Add([&] { ++runs; });
  }
  EXPECT_EQ(runs, 51);
}

TEST(WorkQueue, UsableProcessorsAreThoseTheThreadMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  EXPECT_EQ(rtl::UsableProcessors(), static_cast<std::size_t>(CPU_COUNT(&all)));
  const testing::ScopedOneProcessor one;
  EXPECT_EQ(rtl::UsableProcessors(), 1u);
}

}  // namespace
