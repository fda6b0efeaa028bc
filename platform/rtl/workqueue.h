// Work handed over a piece at a time by one thread and shared out among
// helper threads as it comes, for a thread that finds the work only as it
// walks through it (a long list linked one element to the next) while the
// helpers take on the pieces it has found.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rtl {

// The processors this process may run on (those its affinity allows, not
// all the machine has); at least 1.
std::size_t UsableProcessors();

// Tasks added by the thread that made the queue, each run once, in no
// particular order, on a helper thread or on that thread. Without helpers a
// task runs as it is added. Tasks must not throw: each keeps its own
// failure for the caller to look at once Finish returned.
class TWorkQueue {
 public:
  TWorkQueue() = default;
  // Finishes, as Finish does.
  ~TWorkQueue();
  TWorkQueue(const TWorkQueue&) = delete;
  TWorkQueue& operator=(const TWorkQueue&) = delete;

  // Starts helper threads until there are Helpers of them (never fewer than
  // there are). One that cannot be started leaves the work to the others.
  void AddHelpers(std::size_t Helpers);
  std::size_t Helpers() const { return FThreads.size(); }
  void Add(std::function<void()> Task);
  // Runs the tasks no helper took yet on this thread too and returns when
  // every task added has run; the helpers end.
  void Finish();

 private:
  void Help();

  std::vector<std::thread> FThreads;
  std::mutex FMutex;
  std::condition_variable FAdded;
  std::deque<std::function<void()>> FTasks;
  bool FFinished = false;
};

}  // namespace rtl
