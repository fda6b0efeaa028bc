// The tool palette's contexts the designer sets and reads: the palette offers
// its markup items by whether a page's code or its Design view is active,
// and whether the page shown may be changed.
#pragma once

#include "platform/rtl/system.h"

namespace markdesk {

// A markup module's code editor is active.
inline const rtl::String sHTMLEditorActiveContext = u"HTMLEditorActive";
// A Design view's page has the focus.
inline const rtl::String sHTMLDesignerActiveContext = u"HTMLDesignerActive";
// A Design view shows, focused or not.
inline const rtl::String sHTMLDesignerViewFrameShowingContext = u"HTMLDesignerViewFrameShowing";
// The page the Design view shows is read-only, or the designer commands
// have no page to act on.
inline const rtl::String sHTMLDesignerReadOnlyContext = u"HTMLDesignerReadOnly";

}  // namespace markdesk
