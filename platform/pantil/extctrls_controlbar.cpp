/*
 * Sizes the control bar to its bands and draws their frames, letting a handler adjust each band
 * first.
 */
#include "platform/pantil/extctrls_controlbar.h"

#include <algorithm>

namespace pantil {

TControlBar::TControlBar(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetBevelOuter(bvNone);
}

void TControlBar::SetAutoSize(bool Value) {
  autoSize_ = Value;
  AdjustSize();
}

void TControlBar::AdjustSize() {
  if (!autoSize_) return;
  // Visible bands ending at 26 and 54 give a height of 54; without a visible band the height
  // becomes 0.
  Integer bottom = 0;
  for (Integer i = 0; i < ControlCount(); ++i)
    if (const TControl* band = Controls(i); band->Visible()) bottom = std::max(bottom, band->Top() + band->Height());
  SetHeight(bottom);
}

void TControlBar::Paint() {
  TCustomPanel::Paint();
  painted_.clear();
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* band = Controls(i);
    if (!band->Visible()) continue;
    TRect rect = band->BoundsRect();
    TBandPaintOptions options{bpoGrabber, bpoFrame};
    // The handler gets rect and options by reference, so its changes decide whether and where the
    // frame is drawn.
    if (OnBandPaint) OnBandPaint(this, band, Canvas(), rect, options);
    if (options.Contains(bpoFrame)) Canvas()->FrameRect(rect);
    painted_.push_back(options);
  }
}

}  // namespace pantil
