// Tool bars of the environment's windows that show their buttons' captions
// ("text labels") on request, or pictures only.
#pragma once

#include "platform/pantil/comctrls.h"

namespace uvobase {

// Shows or hides the captions of Bar's buttons. With captions the buttons
// are as wide as the widest caption and HeightHold keeps the height to come
// back to; without them the buttons are square again at that height. The
// bar fits its buttons, and shows hints only without captions.
void ShowTextLabels(pantil::TToolBar& Bar, bool Labels, rtl::Integer& HeightHold);

}  // namespace uvobase
