// Images: a control that shows a picture (a message dialog's icon, a
// program's icon).
#pragma once

#include "platform/pantil/controls.h"
#include "platform/pantil/graphics_images.h"

namespace pantil {

class TImage : public TGraphicControl {
 public:
  // 105 x 105 pixels, an empty picture.
  explicit TImage(TComponent* AOwner);

  TPicture* Picture() { return &picture_; }
  const TPicture* Picture() const { return &picture_; }
  void SetPicture(const TPicture& Value) { picture_.Assign(Value); }
  // Whether the graphic fills the control's client area; otherwise it keeps
  // its own size, at the top left corner.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value) { stretch_ = Value; }

 protected:
  // Draws the picture's graphic; an empty picture draws nothing.
  void Paint() override;

 private:
  TPicture picture_;
  bool stretch_ = false;
};

}  // namespace pantil
