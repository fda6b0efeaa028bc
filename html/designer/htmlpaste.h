// Paste in the Design view: the clipboard's HTML is parsed apart from the
// page, any main form taken out of it (the page has one), and the fragment
// placed by what is selected (text or caret, a control, a container) and by
// the layout of the container that receives it: positioned on the grid in a
// grid-layout container, in the flow elsewhere. Plain text is left to the
// browser's own paste, at the right place.
#pragma once

#include "html/designer/htmlutil.h"

namespace markdesk {

// One undo unit "PasteFromClipboard". A case that fails once it changed the
// page (deleted the selected text, say) is taken back whole and the failure
// shown; when no case applies the browser's own paste runs.
void PasteFromClipboard(TWebBrowserEx& WebBrowserEx,
                        const TElementSupportsAbsolutePositionProc& ElementSupportsAbsolutePosition,
                        const TIsDropContainerProc& IsDropContainer, const TSnapLeftProc& SnapLeft,
                        const TSnapTopProc& SnapTop);

}  // namespace markdesk
