// The calling thread held to one processor of those it may run on, and let
// run on all of them again afterwards: code that sizes its work by the
// processors it has then sees one.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>

namespace testing {

class ScopedOneProcessor {
 public:
  ScopedOneProcessor() {
    EXPECT_EQ(sched_getaffinity(0, sizeof(saved_), &saved_), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &one);
        break;
      }
    EXPECT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  }
  ~ScopedOneProcessor() { sched_setaffinity(0, sizeof(saved_), &saved_); }
  ScopedOneProcessor(const ScopedOneProcessor&) = delete;
  ScopedOneProcessor& operator=(const ScopedOneProcessor&) = delete;

 private:
  cpu_set_t saved_{};
};

}  // namespace testing
