// Controls that paint themselves on a recording canvas.
#include "platform/pantil/controls.h"
#include "platform/pantil/graphics_canvas.h"

namespace pantil {

namespace {

TCanvas* CanvasOf(std::unique_ptr<TCanvas>& Canvas) {
  if (!Canvas) Canvas = std::make_unique<TCanvas>();
  return Canvas.get();
}

}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() {
  return CanvasOf(canvas_);
}

void TCustomControl::Repaint() {
  invalid_ = false;
  // Each paint starts in the control's current font.
  Canvas()->SetFont(*Font());
  Paint();
}

void TCustomControl::Update() {
  if (invalid_) Repaint();
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() {
  return CanvasOf(canvas_);
}

void TGraphicControl::Repaint() {
  Canvas()->SetFont(*Font());
  Paint();
}

}  // namespace pantil
