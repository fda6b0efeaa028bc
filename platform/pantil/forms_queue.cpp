// Application's message queue and the window handles messages go to.
#include "platform/pantil/appevnts.h"
#include "platform/pantil/forms.h"

namespace pantil {

HWND TApplication::RegisterWindow(std::function<void(TMessage&)> WndProc) {
  const std::lock_guard lock(queueLock_);
  // Handles count upward, so a message still queued for an unregistered window finds no entry
  // instead of reaching a newer window.
  const HWND handle = nextHandle_++;
  windows_.emplace(handle, std::make_shared<std::function<void(TMessage&)>>(std::move(WndProc)));
  return handle;
}

void TApplication::UnregisterWindow(HWND Handle) {
  const std::lock_guard lock(queueLock_);
  windows_.erase(Handle);
}

bool TApplication::IsWindow(HWND Handle) const {
  const std::lock_guard lock(queueLock_);
  return windows_.contains(Handle);
}

bool TApplication::PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  const std::lock_guard lock(queueLock_);
  // Handle 0 is the thread's own queue (WM_QUIT).
  if (Handle != 0 && !windows_.contains(Handle)) return false;
  queue_.push_back({Handle, TMessage{Msg, WParam, LParam, 0}});
  return true;
}

// Runs the window procedure at once, ahead of anything queued. The result stays 0 when the handle
// is unknown.
LRESULT TApplication::SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  Deliver(Handle, message);
  return message.Result;
}

// The lock covers only the lookup, so the procedure can itself post messages or register windows.
// The shared pointer keeps the procedure alive even if it unregisters its own window while
// running.
void TApplication::Deliver(HWND Handle, TMessage& Message) {
  std::shared_ptr<std::function<void(TMessage&)>> wndProc;
  {
    const std::lock_guard lock(queueLock_);
    const auto found = windows_.find(Handle);
    if (found == windows_.end()) return;
    wndProc = found->second;
  }
  // As a window procedure does, an exception ends the message and is shown.
  try {
    (*wndProc)(Message);
  } catch (...) {
    HandleException(this);
  }
}

// Returns false only for an empty queue; a message whose window has gone is still taken out and
// counts as processed.
bool TApplication::ProcessMessage() {
  TQueuedMessage next;
  {
    const std::lock_guard lock(queueLock_);
    if (queue_.empty()) return false;
    next = queue_.front();
    queue_.pop_front();
  }
  if (next.Handle == 0) {
    if (next.Message.Msg == WM_QUIT) terminated_ = true;
  } else {
    Deliver(next.Handle, next.Message);
  }
  return true;
}

void TApplication::ProcessMessages() {
  size_t pending;
  {
    const std::lock_guard lock(queueLock_);
    // The count is taken once, so messages posted by handlers wait for a later call; a handler
    // that reposts its own message would otherwise keep this loop going forever. A nested call may
    // drain the queue early, which ends the loop too.
    pending = queue_.size();
  }
  while (pending-- > 0 && ProcessMessage()) {
  }
  SyncTickClock();
  FireTimersAt(clock_, false);
}

// Handles at most one message per call; timers and idle work get their turn here only when the
// queue was empty.
void TApplication::HandleMessage() {
  if (ProcessMessage()) return;
  SyncTickClock();
  FireTimersAt(clock_, false);
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  DispatchApplicationIdle(done);
}

bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return Application && Application->PostMessage(Handle, Msg, WParam, LParam);
}

LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return Application ? Application->SendMessage(Handle, Msg, WParam, LParam) : 0;
}

bool IsWindow(HWND Handle) {
  return Application && Application->IsWindow(Handle);
}

}  // namespace pantil
