/*
 * Draws a windowless button from its colour, flat state and caption, and repaints when the flat
 * state changes or, if flat, when the mouse enters or leaves.
 */
#include "platform/pantil/buttons.h"

namespace pantil {

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  SetColor(clBtnFace);
}

void TSpeedButton::SetFlat(bool Value) {
  if (flat_ == Value) return;
  flat_ = Value;
  Repaint();
}

void TSpeedButton::WndProc(TMessage& Message) {
  TGraphicControl::WndProc(Message);
  if (Message.Msg != CM_MOUSEENTER && Message.Msg != CM_MOUSELEAVE) return;
  // Recorded for raised buttons too, so one made flat under the mouse shows its frame at once.
  mouseInControl_ = Message.Msg == CM_MOUSEENTER;
  // A flat button lights up under the mouse.
  if (flat_) Repaint();
}

void TSpeedButton::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  if (!flat_ || mouseInControl_) {
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(ClientRect());
  }
  const TSize text = canvas.TextExtent(Caption());
  // In a 23-pixel button, text 9 wide starts at 7.
  canvas.TextOut((Width() - text.cx) / 2, (Height() - text.cy) / 2, Caption());
}

}  // namespace pantil
