/*
 * Gives a scroll box its initial size and measures how far down its visible controls reach.
 */
#include "platform/pantil/forms_scrollbox.h"

#include <algorithm>

namespace pantil {

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
}

Integer TScrollBox::VertScrollRange() const {
  // Visible controls ending at 30 and 75 give 75; with none visible the range stays 0.
  Integer Range = 0;
  for (Integer i = 0; i < ControlCount(); ++i) {
    const TControl& Control = *Controls(i);
    if (Control.Visible()) Range = std::max(Range, Control.Top() + Control.Height());
  }
  return Range;
}

}  // namespace pantil
