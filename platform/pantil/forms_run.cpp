// The program's message loop.
#include <chrono>
#include <thread>

#include "platform/pantil/forms.h"

namespace pantil {

namespace {

// How long the loop rests when nothing is queued: short enough for timers
// of the user interface, long enough to leave the processor alone.
constexpr auto kIdleRest = std::chrono::milliseconds(5);

}  // namespace

void TApplication::Run() {
  try {
    if (mainForm_) mainForm_->Show();
  } catch (...) {
    HandleException(this);
  }
  while (!terminated_) {
    bool queued;
    {
      const std::lock_guard lock(queueLock_);
      queued = !queue_.empty();
    }
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
    if (!queued && !terminated_) std::this_thread::sleep_for(kIdleRest);
  }
}

}  // namespace pantil
