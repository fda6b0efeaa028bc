// Showing a module the way the user set it to open: in the view its
// handlers name as the default (a designer's view), else in the code
// editor; and the host's welcome-page opener, which may take a file that a
// project node opens.
#pragma once

#include <functional>

#include "platform/hostkit/core/modules.h"

namespace hostkit {

// Brings Module into view in its default view; Force is the host's flag to
// show it even when another view of it is in front. Nothing for a module
// that is not an open document.
void ShowEditorDefaultView(const ComPtr<IWQEModule>& Module, bool Force);

// Offers FileName of Project to the welcome page; true when the page took
// it. The in-memory host's page takes nothing unless a test set an opener.
bool OpenAsWelcomePage(const ComPtr<IWQEModule>& Project, const String& FileName);
using TWelcomePageOpener = std::function<bool(const ComPtr<IWQEModule>& Project, const String& FileName)>;
void SetWelcomePageOpener(TWelcomePageOpener Opener);

}  // namespace hostkit
