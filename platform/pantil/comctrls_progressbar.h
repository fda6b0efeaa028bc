// A bar that shows how far an operation has come between Min and Max.
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

class TProgressBar : public TWinControl {
 public:
  // 150 x 16, from 0 to 100 at 0.
  explicit TProgressBar(TComponent* AOwner);

  Integer Min() const { return min_; }
  Integer Max() const { return max_; }
  Integer Position() const { return position_; }
  // The position keeps inside the range: raising Min or lowering Max moves
  // it along, a Max below Min becomes Min.
  void SetMin(Integer Value);
  void SetMax(Integer Value);
  // Clamped to Min..Max.
  void SetPosition(Integer Value);

 private:
  Integer min_ = 0;
  Integer max_ = 100;
  Integer position_ = 0;
};

}  // namespace pantil
