// Page scrollers: a strip that shows part of a wider (or taller) control and
// scroll buttons at its ends to move along it.
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

enum TPageScrollerOrientation { soHorizontal, soVertical };
enum TPageScrollerButton { sbFirst, sbLast };

// Delta: the distance the scroll will move, which the handler may change.
using TPageScrollEvent = rtl::TEvent<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y,
                                          TPageScrollerOrientation Orientation, Integer& Delta)>;

// The scroller places its Control at minus Position along its orientation
// (its other coordinate 0) and keeps Position between 0 and the part of the
// control that does not fit.
class TPageScroller : public TWinControl {
 public:
  // 150 x 45, horizontal, buttons 12 pixels, automatic scrolling on.
  explicit TPageScroller(TComponent* AOwner);

  // Placed in the scroller when set; not owned.
  TWinControl* Control() const { return control_; }
  void SetControl(TWinControl* Value);
  TPageScrollerOrientation Orientation() const { return orientation_; }
  void SetOrientation(TPageScrollerOrientation Value);
  // Whether resting the mouse on a button scrolls (off: only pressing it).
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool Value) { autoScroll_ = Value; }
  Integer ButtonSize() const { return buttonSize_; }
  void SetButtonSize(Integer Value) { buttonSize_ = Value; }
  Integer Position() const { return position_; }
  void SetPosition(Integer Value);

  // A user presses the button at one end: the distance is a page (the
  // scroller's extent less both buttons, at least 1), OnScroll may change
  // it, and Position moves by it towards that end.
  void SimulateScroll(TPageScrollerButton Button);

  TPageScrollEvent OnScroll;

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
  void AlignControls(TRect& Rect) override;

 private:
  // How far the control reaches beyond the scroller.
  Integer Overhang() const;
  void PlaceControl();

  TWinControl* control_ = nullptr;
  TPageScrollerOrientation orientation_ = soHorizontal;
  bool autoScroll_ = true;
  Integer buttonSize_ = 12;
  Integer position_ = 0;
};

}  // namespace pantil
