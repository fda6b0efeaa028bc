// What the designer asks of a browser before it offers to insert an element:
// whether the page is only shown, how many frames it holds, and whether a
// control can go where the caret stands.
#pragma once

#include "platform/browser/webbrowser.h"

namespace browser {

// The page is shown for browsing (user mode), not for editing.
bool IsReadOnly(const TWebBrowserEx& Browser);

// The length of the page's frames collection: its frame and iframe elements.
rtl::Integer FramesLength(const Document& Doc);

// A page is loaded for editing and its caret lies in the body, with no
// element around it that refuses content: none that is void or takes its
// text as it stands.
bool CanInsertControl(const TWebBrowserEx& Browser);

}  // namespace browser
