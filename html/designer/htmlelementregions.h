// The outline drawn around the editable regions that a page marks as
// selected, for designers of other packages that edit regions of a page.
#pragma once

#include "platform/browser/behaviors.h"

namespace markdesk {

using rtl::String;

inline const String sRegionSelectedAttribute = u"kvw:selected";

class TRegionBehavior : public browser::TCustomPaintedBehavior {
 public:
  // The element's "kvw:selected" is "true".
  virtual bool IsSelected() const;

 protected:
  // A black pen two pixels wide over a clear brush.
  void DoCanvasCreated(pantil::TCanvas& Canvas) override;
  // A selected region's box outlined with the pen.
  void DoDraw(pantil::TCanvas& Canvas, const pantil::TRect& Bounds) override;
};

}  // namespace markdesk
