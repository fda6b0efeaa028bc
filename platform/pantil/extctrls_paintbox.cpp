/*
 * Leaves the painting to OnPaint, with the brush already set to the control's colour.
 */
#include "platform/pantil/extctrls_paintbox.h"

namespace pantil {

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  Canvas()->Brush().SetColor(Color());
  if (OnPaint) OnPaint(this);
}

}  // namespace pantil
