// How a cost grows with its input, measured in the processor time of the
// calling thread, which other processes on a busy machine do not stretch the
// way they stretch the clock on the wall. Compared within one run only:
// never an absolute bound.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace testing {

// What ten times the input may cost, at most, against the input itself, for
// work that is linear in it: ten times the work, and more misses in the
// caches for the larger input when other programs share them (under the
// sanitizers on a busy machine, up to 22 times was seen). Work quadratic in
// its input costs a hundred times.
constexpr std::int64_t kTenfoldLinearGrowth = 30;

// The least processor time, in nanoseconds, of Rounds runs of Work on this
// thread: the least is the run that was disturbed least (processes sharing
// the processor's caches still slow a large input more than a small one).
inline std::int64_t ThreadProcessorTime(const std::function<void()>& Work, int Rounds = 1) {
  std::int64_t least = INT64_MAX;
  for (int i = 0; i < Rounds; ++i) {
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    Work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    least = std::min<std::int64_t>(least, (end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec));
  }
  return least;
}

}  // namespace testing
