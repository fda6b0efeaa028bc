/*
 * Keeps a control's place in its parent, its bounds and its basic properties. The setters of a
 * single side or size go through SetBounds, which lets UpdateBounds constrain and store the
 * numbers and then asks the parent to realign. SetParent changes parent_ and the parent's child
 * list together. Visibility, enabled state and text are stored before their change hook runs, so a
 * hook reads the new state.
 */
#include "platform/pantil/controls.h"

#include <algorithm>

#include "platform/pantil/consts.h"
#include "platform/pantil/controls_actionlink.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/graphics_fonts.h"

namespace pantil {

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), font_(std::make_unique<TFont>()), color_(clWindow), life_(std::make_shared<TControl*>(this)) {
  font_->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  // Expires before the unparenting below, which can realign the siblings and so run their OnResize
  // handlers.
  life_.reset();
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* AParent) {
  if (parent_ == AParent) return;
  // Walks up from the new parent, so a descendant is refused as well as the control itself; it
  // runs before anything changes, and a refusal leaves the old parent in place.
  for (const TControl* p = AParent; p; p = p->parent_) {
    if (p == this) throw rtl::EInvalidOperation(SControlParentSetToSelf);
  }
  if (parent_) {
    TWinControl* old = parent_;
    if (TCustomForm* form = GetParentForm(old)) form->ControlRemoved(this);
    std::erase(old->controls_, this);
    parent_ = nullptr;
    // A parent being destroyed is not laid out again for each child it loses.
    if (align_ != alNone && visible_ && !old->ComponentState().Contains(rtl::csDestroying)) old->Realign();
  }
  if (AParent) {
    AParent->controls_.push_back(this);
    parent_ = AParent;
    if (align_ != alNone && visible_) AParent->Realign();
  }
}

void TControl::SetLeft(Integer Value) {
  SetBounds(Value, top_, width_, height_);
}
void TControl::SetTop(Integer Value) {
  SetBounds(left_, Value, width_, height_);
}
void TControl::SetWidth(Integer Value) {
  SetBounds(left_, top_, Value, height_);
}
void TControl::SetHeight(Integer Value) {
  SetBounds(left_, top_, width_, Value);
}
void TControl::SetClientWidth(Integer Value) {
  SetWidth(Value);
}
void TControl::SetClientHeight(Integer Value) {
  SetHeight(Value);
}
void TControl::SetBoundsRect(const TRect& Value) {
  SetBounds(Value.Left, Value.Top, Value.Width(), Value.Height());
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  UpdateBounds(ALeft, ATop, AWidth, AHeight);
  RequestAlign();
}

void TControl::UpdateBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  AWidth = std::max(constraints_.ConstrainWidth(AWidth), 0);
  AHeight = std::max(constraints_.ConstrainHeight(AHeight), 0);
  // Compared after constraining: at width 100 with a maximum of 100, asking for 150 changes
  // nothing and Resize does not run.
  const bool resized = AWidth != width_ || AHeight != height_;
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  if (resized) Resize();
}

void TControl::RequestAlign() {
  if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

TPoint TControl::ClientOrigin() const {
  TPoint origin{left_, top_};
  // A control at (10, 5) on a panel at (20, 30) on a form at (100, 200) gives (130, 235).
  for (const TControl* p = parent_; p; p = p->parent_) {
    origin.X += p->left_;
    origin.Y += p->top_;
  }
  return origin;
}

TPoint TControl::ClientToScreen(const TPoint& Point) const {
  const TPoint origin = ClientOrigin();
  return {Point.X + origin.X, Point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& Point) const {
  const TPoint origin = ClientOrigin();
  return {Point.X - origin.X, Point.Y - origin.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (align_ == Value) return;
  const TAlign old = align_;
  align_ = Value;
  // RequestAlign would not do here: it tests the new alignment, and a change to alNone must also
  // give the freed strip back to the siblings.
  if (parent_ && (old != alNone || Value != alNone) && visible_) parent_->Realign();
}

void TControl::SetVisible(bool Value) {
  if (visible_ == Value) return;
  visible_ = Value;
  VisibleChanged();
  RequestAlign();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void TControl::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  EnabledChanged();
}

void TControl::SetText(const String& Value) {
  if (text_ == Value) return;
  text_ = Value;
  TextChanged();
}

void TControl::SetFont(const TFont& Value) {
  // Copies into the existing font object, so pointers handed out by Font() stay valid.
  font_->Assign(Value);
}

void TControl::SetColor(TColor Value) {
  color_ = Value;
}

void TSizeConstraints::SetMinWidth(Integer Value) {
  minWidth_ = Value;
  Apply();
}
void TSizeConstraints::SetMinHeight(Integer Value) {
  minHeight_ = Value;
  Apply();
}
void TSizeConstraints::SetMaxWidth(Integer Value) {
  maxWidth_ = Value;
  Apply();
}
void TSizeConstraints::SetMaxHeight(Integer Value) {
  maxHeight_ = Value;
  Apply();
}

Integer TSizeConstraints::ConstrainWidth(Integer Width) const {
  // The maximum goes first so that the minimum wins a conflict: with minimum 80 and maximum 50, a
  // width of 60 becomes 50 and then 80.
  if (maxWidth_ > 0) Width = std::min(Width, maxWidth_);
  return std::max(Width, minWidth_);
}

Integer TSizeConstraints::ConstrainHeight(Integer Height) const {
  if (maxHeight_ > 0) Height = std::min(Height, maxHeight_);
  return std::max(Height, minHeight_);
}

void TSizeConstraints::Apply() {
  // When the size already fits, SetBounds sees equal bounds and returns without a resize or
  // realignment.
  control_.SetBounds(control_.Left(), control_.Top(), ConstrainWidth(control_.Width()),
                     ConstrainHeight(control_.Height()));
}

TCustomForm* GetParentForm(const TControl* Control) {
  if (!Control) return nullptr;
  while (Control->Parent()) Control = Control->Parent();
  // The top of the parent chain need not be a form; the cast then gives null, as for a control not
  // placed yet.
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

}  // namespace pantil
