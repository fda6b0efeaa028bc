// Speed buttons: small buttons without a window, often flat, that a tool
// strip or a collapsing panel is built from.
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

class TSpeedButton : public TGraphicControl {
 public:
  // 23 x 22 pixels, button-face colour, not flat.
  explicit TSpeedButton(TComponent* AOwner);

  // A flat button shows its frame only while the mouse is over it.
  bool Flat() const { return flat_; }
  void SetFlat(bool Value);
  // Whether the mouse is over the button (since CM_MOUSEENTER, until
  // CM_MOUSELEAVE).
  bool MouseInControl() const { return mouseInControl_; }

  void WndProc(TMessage& Message) override;

 protected:
  // The face in the button's colour, the frame unless a flat button is left
  // alone, and the caption centred in the button's font.
  void Paint() override;

 private:
  bool flat_ = false;
  bool mouseInControl_ = false;
};

}  // namespace pantil
