// Bevels: boxes, frames and divider lines that look cut into the surface
// (lowered) or standing out of it (raised).
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
 public:
  // 50 x 50 pixels, a lowered box.
  explicit TBevel(TComponent* AOwner);

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape Value) { shape_ = Value; }
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle Value) { style_ = Value; }

 protected:
  // Draws in the button shadow and highlight colours: a lowered bevel puts
  // the shadow on the top and left of a box and before the highlight in a
  // line (the other way round when raised). A frame is a box one pixel
  // inside a box of the opposite style; a line is two pixels thick along its
  // edge of the control; a spacer draws nothing.
  void Paint() override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

}  // namespace pantil
