/*
 * Draws an outline around regions marked as selected and passes a region designer's click events
 * on to overridable methods. Wire binds three event methods to the designer, and each forwards its
 * arguments, without the sender, to a virtual that a subclass can override.
 */
#include "html/designer/htmlelementregions.h"

namespace markdesk {

bool TRegionBehavior::IsSelected() const {
  const browser::Element* element = GetElement();
  return element && element->getAttribute(sRegionSelectedAttribute) == u"true";
}

void TRegionBehavior::DoCanvasCreated(pantil::TCanvas& Canvas) {
  browser::TCustomPaintedBehavior::DoCanvasCreated(Canvas);
  // With a clear brush, Rectangle in DoDraw paints only the border, so the region's content stays
  // visible.
  Canvas.Brush().SetStyle(pantil::bsClear);
  Canvas.Pen().SetStyle(pantil::psSolid);
  Canvas.Pen().SetWidth(2);
  Canvas.Pen().SetColor(pantil::clBlack);
}

void TRegionBehavior::DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) {
  if (IsSelected()) Canvas.Rectangle(Bounds);
}

void THTMLRegionHandler::RegionClick(rtl::TObject*, const browser::THTMLEventObj& Event, browser::Element* Region) {
  HandleRegionClick(Event, Region);
}

void THTMLRegionHandler::NonEditableClick(rtl::TObject*, const browser::THTMLEventObj& Event, bool& Handled) {
  HandleNonEditableClick(Event, Handled);
}

void THTMLRegionHandler::RegionCanClick(rtl::TObject*, const browser::THTMLEventObj& Event, bool& CanClick,
                                        browser::Element* Region) {
  CanClick = CanClickRegion(Event, Region);
}

void THTMLRegionHandler::Wire(browser::THTMLRegionDesigner& Designer, bool On) {
  using Designers = browser::THTMLRegionDesigner;
  const Designers::TRegionClickEvent click(this, &THTMLRegionHandler::RegionClick);
  // Unwiring tests only the click event: once another handler has taken it, all three events stay
  // as they are, so a late Wire(false) can't cut off the newer handler. Wiring skips this test and
  // replaces whatever was bound.
  if (!On && !(Designer.OnRegionClick == click)) return;
  Designer.OnRegionClick = On ? click : nullptr;
  Designer.OnRegionCanClick = On ? Designers::TRegionCanClickEvent(this, &THTMLRegionHandler::RegionCanClick) : nullptr;
  Designer.OnNonEditableClick =
      On ? Designers::TNonEditableClickEvent(this, &THTMLRegionHandler::NonEditableClick) : nullptr;
}

}  // namespace markdesk
