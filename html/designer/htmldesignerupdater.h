// The command updater every Design view shares: the designer frame shown in
// an editor window binds its browser to it, and every designer action works
// on the browser bound there. The designer's command form will own it; until
// that form exists the package keeps it, made on first use and freed when
// the Design view is unregistered.
#pragma once

#include "platform/browser/commandupdater.h"

namespace markdesk {

browser::TWebBrowserCommandUpdater& DesignerCommandUpdater();
// The updater when it was made; none.
browser::TWebBrowserCommandUpdater* FindDesignerCommandUpdater();
// The browser bound to the updater; none while no updater was made or none
// is bound.
browser::TWebBrowserEx* DesignerBoundBrowser();
void FreeDesignerCommandUpdater();

}  // namespace markdesk
