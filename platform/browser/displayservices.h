// The library's display-services component: display pointers, points moved
// between coordinate systems and the caret (display.h) of the page of the
// browser it is bound to.
#pragma once

#include "platform/browser/display.h"
#include "platform/browser/webbrowser.h"

namespace browser {

class TDisplayServices : public rtl::TComponent {
 public:
  using rtl::TComponent::TComponent;

  TWebBrowserEx* Browser() const { return browser_; }
  void SetBrowser(TWebBrowserEx* Value) { SetLinkedComponent(browser_, Value); }

  // EWebBrowserNotAssigned without a browser, EMarkupError before it holds
  // a page.
  std::unique_ptr<DisplayPointer> CreateDisplayPointer() const { return Services().CreateDisplayPointer(); }
  TPoint TransformPoint(TPoint Point, CoordSystem From, CoordSystem To, Element* E) const {
    return Services().TransformPoint(Point, From, To, E);
  }
  DisplayCaret GetCaret() const { return Services().GetCaret(); }

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  DisplayServices Services() const;

  TWebBrowserEx* browser_ = nullptr;
};

}  // namespace browser
