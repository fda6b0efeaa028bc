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

  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel Value) { bevelOuter_ = Value; }
  // The inner bevel (none by default), the width of each bevel (1) and the
  // border between them (0).
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel Value) { bevelInner_ = Value; }
  Integer BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(Integer Value) { bevelWidth_ = Value; }
  Integer BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(Integer Value) { borderWidth_ = Value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value) { alignment_ = Value; }
  // bsSingle draws a thin frame outside the bevels (none by default).
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value) { borderStyle_ = Value; }

 protected:
  // Fills the client area in the panel's colour, frames it in the window
  // frame colour when it has a single border, then when it has an outer bevel (button highlight for raised, button
  // shadow for lowered) and writes the caption, vertically centred, at its alignment within the bevel.
  void Paint() override;

 private:
  TPanelBevel bevelOuter_ = bvRaised;
  TPanelBevel bevelInner_ = bvNone;
  Integer bevelWidth_ = 1;
  Integer borderWidth_ = 0;
  TAlignment alignment_ = taCenter;
  TBorderStyle borderStyle_ = bsNone;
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

  Integer MinSize() const { return minSize_; }
  void SetMinSize(Integer Value) { minSize_ = Value; }
  // Whether the bar is drawn with a bevel.
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool Value) { beveled_ = Value; }

  TNotifyEvent OnMoved;
  // Asked with the size a drag would give the control; refused, the drag
  // leaves it as it was.
  rtl::TEvent<void(TObject* Sender, Integer& NewSize, bool& Accept)> OnCanResize;
  // Paints the bar in place of its own drawing, on its Canvas.
  TNotifyEvent OnPaint;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Paint() override;

 private:
  // The sibling this splitter resizes; null when none lies against it.
  TControl* FindControl() const;
  // The largest size the control may take.
  Integer MaxSize(const TControl& Control) const;

  Integer minSize_ = 30;
  bool beveled_ = false;
  TControl* control_ = nullptr;
  TPoint down_;
};

}  // namespace pantil
