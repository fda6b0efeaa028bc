// The host's code-completion list: a top-level window of the class
// "TCodeCompleteListView" titled "CompletionWindow", shown while the user
// picks a completion; and the window functions that find it as the system's
// do: by class name and title among the top-level windows, whether it is
// visible, and the thread that made it.
#pragma once

#include "platform/pantil/forms.h"

namespace hostkit {

inline const rtl::String sCodeCompleteListViewClass = u"TCodeCompleteListView";
inline const rtl::String sCompletionWindowTitle = u"CompletionWindow";

class TCodeCompleteListView : public pantil::TForm {
 public:
  // The window of the thread that makes it; hidden at first.
  explicit TCodeCompleteListView(rtl::TComponent* AOwner);
  rtl::Cardinal OwningThread() const { return thread_; }
  // Tests place a window of another thread.
  void SetOwningThread(rtl::Cardinal Value) { thread_ = Value; }

 private:
  rtl::Cardinal thread_;
};

// The calling thread's identifier: distinct per thread, never 0.
rtl::Cardinal GetCurrentThreadId();
// The first top-level window (a form of the screen) of the class and title;
// 0 when there is none.
pantil::HWND FindWindowW(rtl::StringView ClassName, rtl::StringView WindowName);
bool IsWindowVisible(pantil::HWND Window);
// The thread that made the completion list; 0 for another window (the
// stand-in's other windows do not keep theirs).
rtl::Cardinal GetWindowThreadProcessId(pantil::HWND Window);

}  // namespace hostkit
