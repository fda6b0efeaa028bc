/*
 * Answers window queries by searching the forms of pantil's Screen instead of asking the system. A
 * handle is turned back into its form, and the form then tells its visibility or, for a completion
 * list, its thread.
 */
#include "platform/hostkit/ide/codecompletelist.h"

#include <atomic>

namespace hostkit {

namespace {

pantil::TCustomForm* FindForm(pantil::HWND Window) {
  // Handle 0 stands for no window, so the loop does not even start for it.
  for (rtl::Integer i = 0; Window != 0 && i < pantil::Screen->FormCount(); ++i) {
    pantil::TCustomForm* form = pantil::Screen->Forms(i);
    if (form->HandleAllocated() && form->Handle() == Window) return form;
  }
  return nullptr;
}

}  // namespace

TCodeCompleteListView::TCodeCompleteListView(rtl::TComponent* AOwner)
    : pantil::TForm(AOwner), thread_(GetCurrentThreadId()) {
  SetCaption(sCompletionWindowTitle);
}

rtl::Cardinal GetCurrentThreadId() {
  static std::atomic<rtl::Cardinal> next{1};
  // Initialised once per thread: the first caller gets 1, the next new thread 2, and each keeps
  // its number.
  thread_local const rtl::Cardinal id = next++;
  return id;
}

pantil::HWND FindWindowW(rtl::StringView ClassName, rtl::StringView WindowName) {
  for (rtl::Integer i = 0; i < pantil::Screen->FormCount(); ++i) {
    pantil::TCustomForm* form = pantil::Screen->Forms(i);
    if (form->ClassName() == ClassName && form->Caption() == WindowName) return form->Handle();
  }
  return 0;
}

bool IsWindowVisible(pantil::HWND Window) {
  const pantil::TCustomForm* form = FindForm(Window);
  return form != nullptr && form->Visible();
}

rtl::Cardinal GetWindowThreadProcessId(pantil::HWND Window) {
  // The cast gives null both for an unknown handle and for a form of another class, so both end in
  // 0.
  const auto* list = dynamic_cast<const TCodeCompleteListView*>(FindForm(Window));
  return list != nullptr ? list->OwningThread() : 0;
}

}  // namespace hostkit
