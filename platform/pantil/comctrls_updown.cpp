/*
 * Steps a number kept both in position_ and in the associate's text: a click reads the text first,
 * so a typed number counts, and SetPosition then writes both.
 */
#include "platform/pantil/comctrls_updown.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace pantil {

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {}

void TUpDown::SetAssociate(TWinControl* Value) {
  SetLinkedComponent(associate_, Value);
  if (associate_ != nullptr) associate_->SetText(rtl::IntToStr(position_));
}

void TUpDown::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == associate_) associate_ = nullptr;
}

Integer TUpDown::Position() const {
  Integer value = 0;
  if (associate_ != nullptr && rtl::TryStrToInt(associate_->Text(), value) && value >= min_ && value <= max_) {
    return value;
  }
  return position_;
}

void TUpDown::SetPosition(Integer Value) {
  // std::clamp needs its low bound not above the high one; with Min 10 and Max 5 both bounds
  // become 10.
  position_ = std::clamp(Value, min_, std::max(min_, max_));
  if (associate_ != nullptr) associate_->SetText(rtl::IntToStr(position_));
}

void TUpDown::Click(TUDBtnType Button) {
  // At 100 of 0..100, btNext asks for 101 and stays at 100; OnClick still fires.
  SetPosition(Position() + (Button == btNext ? 1 : -1));
  if (OnClick) OnClick(this, Button);
}

}  // namespace pantil
