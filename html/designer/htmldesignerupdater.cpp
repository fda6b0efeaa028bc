#include "html/designer/htmldesignerupdater.h"

#include <memory>

#include "html/designer/htmldesignercmds.h"

namespace markdesk {

namespace {

std::unique_ptr<browser::TWebBrowserCommandUpdater>& Updater() {
  static std::unique_ptr<browser::TWebBrowserCommandUpdater> updater;
  return updater;
}

}  // namespace

browser::TWebBrowserCommandUpdater& DesignerCommandUpdater() {
  if (HTMLDesignerCommands) return *HTMLDesignerCommands->CommandUpdater;
  if (!Updater()) Updater() = std::make_unique<browser::TWebBrowserCommandUpdater>(nullptr);
  return *Updater();
}

browser::TWebBrowserCommandUpdater* FindDesignerCommandUpdater() {
  return HTMLDesignerCommands ? HTMLDesignerCommands->CommandUpdater : Updater().get();
}

browser::TWebBrowserEx* DesignerBoundBrowser() {
  const browser::TWebBrowserCommandUpdater* updater = FindDesignerCommandUpdater();
  return updater ? updater->Browser() : nullptr;
}

void FreeDesignerCommandUpdater() {
  Updater().reset();
}

}  // namespace markdesk
