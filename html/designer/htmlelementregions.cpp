#include "html/designer/htmlelementregions.h"

namespace markdesk {

bool TRegionBehavior::IsSelected() const {
  const browser::Element* element = GetElement();
  return element && element->getAttribute(sRegionSelectedAttribute) == u"true";
}

void TRegionBehavior::DoCanvasCreated(pantil::TCanvas& Canvas) {
  browser::TCustomPaintedBehavior::DoCanvasCreated(Canvas);
  Canvas.Brush().SetStyle(pantil::bsClear);
  Canvas.Pen().SetStyle(pantil::psSolid);
  Canvas.Pen().SetWidth(2);
  Canvas.Pen().SetColor(pantil::clBlack);
}

void TRegionBehavior::DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) {
  if (IsSelected()) Canvas.Rectangle(Bounds);
}

}  // namespace markdesk
