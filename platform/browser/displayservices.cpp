/*
 * Looks up the page of the bound browser afresh for each call, and lets go of the browser when it
 * is removed.
 */
#include "platform/browser/displayservices.h"

namespace browser {

DisplayServices TDisplayServices::Services() const {
  if (browser_ == nullptr) throw EWebBrowserNotAssigned(sWebBrowserNotAssigned);
  Document* doc = browser_->GetActiveDocument();
  if (doc == nullptr) throw EMarkupError(u"The browser holds no document");
  // The result refers to the document without owning it.
  return DisplayServices(*doc);
}

void TDisplayServices::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == browser_) browser_ = nullptr;
}

}  // namespace browser
