// Paint boxes: a rectangle whose owner paints it, whenever it is painted,
// on the box's canvas.
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

class TPaintBox : public TGraphicControl {
 public:
  // 105 x 105 pixels.
  explicit TPaintBox(TComponent* AOwner);

  // Runs on each paint, the canvas in the box's font and with a brush of
  // the box's colour.
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

}  // namespace pantil
