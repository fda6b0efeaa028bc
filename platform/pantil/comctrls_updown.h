// Up and down arrows beside an edit (its associate) that step a whole number
// between Min and Max and show it as the associate's text.
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = rtl::TEvent<void(TObject* Sender, TUDBtnType Button)>;

class TUpDown : public TWinControl {
 public:
  // From 0 to 100 at 0, stepping by 1.
  explicit TUpDown(TComponent* AOwner);

  TWinControl* Associate() const { return associate_; }
  // The associate shows the position from now on.
  void SetAssociate(TWinControl* Value);
  Integer Min() const { return min_; }
  void SetMin(Integer Value) { min_ = Value; }
  Integer Max() const { return max_; }
  void SetMax(Integer Value) { max_ = Value; }
  // With an associate, the whole number its text holds when that lies in
  // the range (as the arrows read it before stepping); else the last set.
  Integer Position() const;
  // Clamped to Min..Max; written into the associate's text.
  void SetPosition(Integer Value);
  // A click on an arrow: one step, then OnClick.
  void Click(TUDBtnType Button);

  TUDClickEvent OnClick;

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TWinControl* associate_ = nullptr;
  Integer min_ = 0;
  Integer max_ = 100;
  Integer position_ = 0;
};

}  // namespace pantil
