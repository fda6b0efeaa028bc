/*
 * Chooses the shared command updater anew on each call, the form's ahead of the package's, and
 * creates one only in the call that must return a reference.
 */
#include "html/designer/htmldesignerupdater.h"

#include <memory>

#include "html/designer/htmlcommandform.h"

namespace markdesk {

namespace {

std::unique_ptr<browser::TWebBrowserCommandUpdater>& Updater() {
  static std::unique_ptr<browser::TWebBrowserCommandUpdater> updater;
  return updater;
}

}  // namespace

browser::TWebBrowserCommandUpdater& DesignerCommandUpdater() {
  // The form wins even when the package's updater was made earlier, so a reference kept from
  // before the form can differ from what later calls return.
  if (IHTMLCommandForm* form = HTMLCommandForm()) return form->Parts().CommandUpdater;
  if (!Updater()) Updater() = std::make_unique<browser::TWebBrowserCommandUpdater>(nullptr);
  return *Updater();
}

browser::TWebBrowserCommandUpdater* FindDesignerCommandUpdater() {
  IHTMLCommandForm* form = HTMLCommandForm();
  return form ? &form->Parts().CommandUpdater : Updater().get();
}

browser::TWebBrowserEx* DesignerBoundBrowser() {
  const browser::TWebBrowserCommandUpdater* updater = FindDesignerCommandUpdater();
  return updater ? updater->Browser() : nullptr;
}

void FreeDesignerCommandUpdater() {
  Updater().reset();
}

}  // namespace markdesk
