#include "html/designer/htmldesignerupdater.h"

#include <memory>

namespace markdesk {

namespace {

std::unique_ptr<browser::TWebBrowserCommandUpdater>& Updater() {
  static std::unique_ptr<browser::TWebBrowserCommandUpdater> updater;
  return updater;
}

}  // namespace

browser::TWebBrowserCommandUpdater& DesignerCommandUpdater() {
  if (!Updater()) Updater() = std::make_unique<browser::TWebBrowserCommandUpdater>(nullptr);
  return *Updater();
}

browser::TWebBrowserCommandUpdater* FindDesignerCommandUpdater() {
  return Updater().get();
}

browser::TWebBrowserEx* DesignerBoundBrowser() {
  return Updater() ? Updater()->Browser() : nullptr;
}

void FreeDesignerCommandUpdater() {
  Updater().reset();
}

}  // namespace markdesk
