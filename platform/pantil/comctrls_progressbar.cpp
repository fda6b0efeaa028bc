/*
 * Keeps a position inside a range: the limit setters first restore min_ <= max_, which std::clamp
 * requires, then pass the old position through SetPosition again.
 */
#include "platform/pantil/comctrls_progressbar.h"

#include <algorithm>

namespace pantil {

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 16);
}

void TProgressBar::SetMin(Integer Value) {
  min_ = Value;
  max_ = std::max(max_, min_);
  SetPosition(position_);
}

void TProgressBar::SetMax(Integer Value) {
  max_ = std::max(Value, min_);
  SetPosition(position_);
}

void TProgressBar::SetPosition(Integer Value) {
  position_ = std::clamp(Value, min_, max_);
}

}  // namespace pantil
