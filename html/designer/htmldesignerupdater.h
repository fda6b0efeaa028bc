// The command updater every Design view shares: the designer frame shown in
// an editor window binds its browser to it, and every designer action works
// on the browser bound there. It is the designer's command form's while the
// form exists; before the form (a host whose main form is not made yet, a
// frame used alone) the package keeps one, made on first use and freed when
// the package unloads.
#pragma once

#include "platform/browser/commandupdater.h"

namespace markdesk {

browser::TWebBrowserCommandUpdater& DesignerCommandUpdater();
// The form's updater, or the package's when it was made; none.
browser::TWebBrowserCommandUpdater* FindDesignerCommandUpdater();
// The browser bound to the updater; none while no updater was made or none
// is bound.
browser::TWebBrowserEx* DesignerBoundBrowser();
void FreeDesignerCommandUpdater();

}  // namespace markdesk
