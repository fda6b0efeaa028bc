/*
 * Shows a picture at its own size or stretched, and skips drawing when there is no graphic or an
 * empty one.
 */
#include "platform/pantil/extctrls_image.h"

namespace pantil {

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 105, 105);
}

void TImage::Paint() {
  const TGraphic* graphic = picture_.Graphic();
  if (!graphic || graphic->Empty()) return;
  if (stretch_)
    Canvas()->StretchDraw(ClientRect(), *graphic);
  else
    Canvas()->Draw(0, 0, *graphic);
}

}  // namespace pantil
