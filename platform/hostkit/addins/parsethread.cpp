/*
 * Runs the registered clients' Parse on a background thread, one round at a time. Modified only
 * sets a flag and wakes the thread, so several calls before a round starts lead to a single round.
 * One lock guards the flags, counter and client list, and one condition variable signals both new
 * work and finished rounds.
 */
#include "platform/hostkit/addins/parsethread.h"

#include <algorithm>

namespace hostkit {

namespace {
TParseThread* GParseThread = nullptr;
}  // namespace

TParseThread::TParseThread() : outer_(GParseThread), thread_([this] { Run(); }) {
  GParseThread = this;
}

TParseThread::~TParseThread() {
  // Brings back the instance that was current before this one, so nested instances must be
  // destroyed in reverse order.
  GParseThread = outer_;
  {
    const std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TParseThread::Add(const rtl::ComPtr<IParseThreadParser>& Client) {
  const std::lock_guard guard(lock_);
  clients_.push_back(Client);
}

void TParseThread::Remove(const rtl::ComPtr<IParseThreadParser>& Client) {
  std::unique_lock guard(lock_);
  std::erase(clients_, Client);
  // Waiting out the round means Parse is no longer running on the client when Remove returns. A
  // client removing itself from within Parse must skip this, as the thread would wait for itself.
  if (std::this_thread::get_id() != thread_.get_id()) changed_.wait(guard, [this] { return !running_; });
}

void TParseThread::Modified() {
  {
    const std::lock_guard guard(lock_);
    modified_ = true;
  }
  changed_.notify_all();
}

bool TParseThread::WaitIdle(std::chrono::milliseconds Timeout) {
  std::unique_lock guard(lock_);
  return changed_.wait_for(guard, Timeout, [this] { return !modified_ && !running_; });
}

rtl::Integer TParseThread::RoundCount() {
  const std::lock_guard guard(lock_);
  return rounds_;
}

void TParseThread::Run() {
  std::unique_lock guard(lock_);
  for (;;) {
    changed_.wait(guard, [this] { return modified_ || stopping_; });
    if (stopping_) return;
    // Cleared before parsing, so a change arriving during the round starts another.
    modified_ = false;
    running_ = true;
    {
      // The copy lets clients be added or removed while the lock is open.
      std::vector<rtl::ComPtr<IParseThreadParser>> clients = clients_;
      guard.unlock();
      for (const auto& client : clients) {
        // A failing client must not stop the others or the thread.
        try {
          client->Parse();
        } catch (...) {
        }
      }
      // Releases the references before locking, so a client whose last reference this was is
      // destroyed outside the lock.
      clients.clear();
      guard.lock();
    }
    running_ = false;
    ++rounds_;
    changed_.notify_all();
  }
}

TParseThread* ParseThread() {
  return GParseThread;
}

}  // namespace hostkit
