/*
 * Finds a Design view by walking up the parent chain, for a control directly or for a browser
 * through its owner.
 */
#include "html/designer/htmldesignview.h"

#include "platform/browser/webbrowser.h"
#include "platform/pantil/controls.h"

namespace markdesk {

IHTMLDesignView* FindDesignView(const pantil::TControl* Control) {
  for (const pantil::TControl* control = Control ? Control->Parent() : nullptr; control; control = control->Parent())
    if (auto* view = dynamic_cast<const IHTMLDesignView*>(control)) return const_cast<IHTMLDesignView*>(view);
  return nullptr;
}

IHTMLDesignView* FindDesignView(const browser::TWebBrowserEx* Browser) {
  // An owner that is no control casts to null, and the walk then answers none.
  return Browser ? FindDesignView(dynamic_cast<const pantil::TControl*>(Browser->Owner())) : nullptr;
}

}  // namespace markdesk
