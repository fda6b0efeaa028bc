/*
 * Shows one part of a hosted control at a time by shifting it to a negative offset along the
 * scrolling axis. Changes of control, orientation or position end in SetPosition, which clamps to
 * the current Overhang before PlaceControl moves the child. SimulateScroll feeds the same path,
 * and AlignControls repeats it after a resize.
 */
#include "platform/pantil/comctrls_pagescroller.h"

#include <algorithm>

namespace pantil {

TPageScroller::TPageScroller(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 45);
}

void TPageScroller::SetControl(TWinControl* Value) {
  if (control_) RemoveFreeNotification(control_);
  control_ = Value;
  if (Value) {
    FreeNotification(Value);
    Value->SetParent(this);
  }
  SetPosition(0);
}

void TPageScroller::SetOrientation(TPageScrollerOrientation Value) {
  orientation_ = Value;
  SetPosition(0);
}

void TPageScroller::SetPosition(Integer Value) {
  position_ = std::clamp(Value, 0, Overhang());
  PlaceControl();
}

Integer TPageScroller::Overhang() const {
  if (!control_) return 0;
  return orientation_ == soHorizontal ? std::max(0, control_->Width() - ClientWidth())
                                      : std::max(0, control_->Height() - ClientHeight());
}

void TPageScroller::PlaceControl() {
  if (!control_) return;
  if (orientation_ == soHorizontal) {
    control_->SetBounds(-position_, 0, control_->Width(), control_->Height());
  } else {
    control_->SetBounds(0, -position_, control_->Width(), control_->Height());
  }
}

void TPageScroller::SimulateScroll(TPageScrollerButton Button) {
  SimulateInput([this, Button] {
    const Integer extent = orientation_ == soHorizontal ? ClientWidth() : ClientHeight();
    // With an extent of 150 and 12-pixel buttons a page is 150 - 24 = 126. The minimum of 1 keeps
    // a scroller smaller than its two buttons moving.
    Integer delta = std::max(1, extent - 2 * buttonSize_);
    if (OnScroll) OnScroll(this, {ssLeft}, 0, 0, orientation_, delta);
    // An overshoot, also one set by the handler, is cut off by the clamp in SetPosition.
    SetPosition(Button == sbFirst ? position_ - delta : position_ + delta);
  });
}

void TPageScroller::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == control_) control_ = nullptr;
}

void TPageScroller::AlignControls(TRect& Rect) {
  TWinControl::AlignControls(Rect);
  // A resize may show more of the control, so the position may shrink.
  if (control_) SetPosition(position_);
}

}  // namespace pantil
