// The host's tab switch of an editor window: the code tab of each module the
// window opened, and beside the code tab of the module shown the tabs of the
// sub-views that apply to it (editorsubviews.h). Leaving a sub-view for a
// code tab reports it hidden and closed; showing a sub-view leaves no code
// editor on top. Each switch fires EvEditorSwitchViews with the module's
// file name, and the tab's control takes the focus.
#pragma once

#include <vector>

#include "platform/hostkit/ide/codetab.h"

namespace hostkit {

// Opens Module in Window (its code tab made once) and shows its code tab.
TCodeEditView& OpenModuleInWindow(TEditWindow& Window, const ComPtr<IWQEModule>& Module);
// The captions of the window's tabs: the code tab of each module opened,
// then the captions of the sub-views for the module shown, in the order
// they were registered.
std::vector<String> EditorTabCaptions(const TEditWindow& Window);
// Shows the tab of that caption; false when the window has none.
bool SelectEditorTab(TEditWindow& Window, const String& Caption);
// Brings Module into view as the host does for a module a command shows:
// in the window that has a tab for it, else the first editor window, else
// a new one; on its code tab, or, for a ViewIdentifier, on the tab of that
// sub-view when one applies to the module. The window answered.
TEditWindow& ShowModuleInEditor(const ComPtr<IWQEModule>& Module, const String& ViewIdentifier = String());

}  // namespace hostkit
