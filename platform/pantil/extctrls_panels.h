// Panels, which group controls under a caption and a bevel, and splitters,
// which let the user resize the aligned control beside them by dragging.
#pragma once

#include "platform/pantil/controls.h"
#include "platform/pantil/graphics.h"

namespace pantil {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using TPanelBevel = TBevelCut;

class TCustomPanel : public TCustomControl {
 public:
  // 185 x 41, button-face colour, raised outer bevel, centred caption.
  explicit TCustomPanel(TComponent* AOwner);

  TPanelBevel BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TPanelBevel Value) { bevel_outer_ = Value; }
  // The inner bevel (none by default), the width of each bevel (1) and the
  // border between them (0).
  TPanelBevel BevelInner() const { return bevel_inner_; }
  void SetBevelInner(TPanelBevel Value) { bevel_inner_ = Value; }
  Integer BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(Integer Value) { bevel_width_ = Value; }
  Integer BorderWidth() const { return border_width_; }
  void SetBorderWidth(Integer Value) { border_width_ = Value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value) { alignment_ = Value; }
  // bsSingle draws a thin frame outside the bevels (none by default).
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value) { border_style_ = Value; }

 protected:
  // Fills the client area in the panel's colour, frames it in the window
  // frame colour when it has a single border, then when it has an outer bevel (button highlight for raised, button
  // shadow for lowered) and writes the caption, vertically centred, at its alignment within the bevel.
  void Paint() override;

 private:
  TPanelBevel bevel_outer_ = bvRaised;
  TPanelBevel bevel_inner_ = bvNone;
  Integer bevel_width_ = 1;
  Integer border_width_ = 0;
  TAlignment alignment_ = taCenter;
  TBorderStyle border_style_ = bsNone;
};

class TPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
};

// A bar, aligned like the control it resizes: dragging it with the left
// button resizes the visible sibling that lies against it on the side it
// is aligned to, when the button is released. The new size keeps at least
// MinSize for that control and for the room left to the other controls
// along the same axis; then OnMoved fires.
class TSplitter : public TGraphicControl {
 public:
  // Aligned left, 3 pixels wide, the size-west-east cursor, MinSize 30.
  explicit TSplitter(TComponent* AOwner);

  Integer MinSize() const { return min_size_; }
  void SetMinSize(Integer Value) { min_size_ = Value; }
  // Whether the bar is drawn with a bevel.
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool Value) { beveled_ = Value; }

  TNotifyEvent OnMoved;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Paint() override;

 private:
  // The sibling this splitter resizes; null when none lies against it.
  TControl* FindControl() const;
  // The largest size the control may take.
  Integer MaxSize(const TControl& Control) const;

  Integer min_size_ = 30;
  bool beveled_ = false;
  TControl* control_ = nullptr;
  TPoint down_;
};

}  // namespace pantil
