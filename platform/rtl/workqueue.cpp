/*
 * Shares tasks between the adding thread and its helpers through one queue guarded by FMutex.
 * Helpers sleep on FAdded until a task or FFinished appears. Finish sets that flag, works through
 * the queue alongside them and then joins them.
 */
#include "platform/rtl/workqueue.h"

#include <sched.h>

#include <system_error>
#include <utility>

namespace rtl {

std::size_t UsableProcessors() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof(Set), &Set) == 0) {
    const int Count = CPU_COUNT(&Set);
    if (Count > 0) return static_cast<std::size_t>(Count);
  }
  const unsigned Machine = std::thread::hardware_concurrency();
  return Machine > 0 ? Machine : 1;
}

TWorkQueue::~TWorkQueue() {
  Finish();
}

void TWorkQueue::AddHelpers(std::size_t Helpers) {
  try {
    while (FThreads.size() < Helpers) FThreads.emplace_back([this] { Help(); });
  } catch (const std::system_error&) {
    // The threads started so far, or this one alone, do the work.
  }
}

void TWorkQueue::Add(std::function<void()> Task) {
  if (FThreads.empty()) {
    Task();
    return;
  }
  {
    const std::lock_guard Lock(FMutex);
    FTasks.push_back(std::move(Task));
  }
  FAdded.notify_one();
}

void TWorkQueue::Help() {
  for (;;) {
    std::function<void()> Task;
    {
      std::unique_lock Lock(FMutex);
      FAdded.wait(Lock, [this] { return !FTasks.empty() || FFinished; });
      // Waking without a task means FFinished is set; queued tasks are taken first, so none is
      // dropped.
      if (FTasks.empty()) return;
      Task = std::move(FTasks.front());
      FTasks.pop_front();
    }
    // Run outside the lock, so other threads can add and take tasks meanwhile.
    Task();
  }
}

void TWorkQueue::Finish() {
  if (FThreads.empty()) return;
  {
    const std::lock_guard Lock(FMutex);
    FFinished = true;
  }
  FAdded.notify_all();
  Help();
  for (std::thread& Thread : FThreads) Thread.join();
  FThreads.clear();
  // Reset after the joins, so helpers started later do not end at once.
  FFinished = false;
}

}  // namespace rtl
