/*
 * Paints captioned panels and resizes a splitter's neighbour. A drag spans two events: MouseDown
 * keeps the neighbour and the press point in control_ and down_, and MouseUp turns the mouse
 * travel into a size, limits it, offers it to OnCanResize and applies it.
 */
#include "platform/pantil/extctrls_panels.h"

#include <algorithm>
#include <utility>

namespace pantil {

// --- TCustomPanel ---

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::Paint() {
  TCanvas& canvas = *Canvas();
  TRect rect = ClientRect();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(rect);
  if (borderStyle_ == bsSingle) {
    canvas.Brush().SetColor(clWindowFrame);
    canvas.FrameRect(rect);
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  // Each frame drawn takes one pixel off every side of rect, so a raised 185 x 41 panel without a
  // border leaves (1, 1) to (184, 40) for the caption.
  if (bevelOuter_ == bvRaised || bevelOuter_ == bvLowered) {
    canvas.Brush().SetColor(bevelOuter_ == bvRaised ? clBtnHighlight : clBtnShadow);
    canvas.FrameRect(rect);
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  if (Caption().empty()) return;
  const TSize extent = canvas.TextExtent(Caption());
  Integer x = rect.Left;
  if (alignment_ == taCenter) x = rect.Left + (rect.Width() - extent.cx) / 2;
  if (alignment_ == taRightJustify) x = rect.Right - extent.cx;
  // The brush still holds the last colour used above; bsClear keeps it from filling behind the
  // text.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextRect(rect, x, rect.Top + (rect.Height() - extent.cy) / 2, Caption());
}

// --- TSplitter ---

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetAlign(alLeft);
  SetWidth(3);
  SetCursor(crHSplit);
}

// Probes the pixel just beyond the bar. PtInRect excludes right and bottom edges, so a
// left-aligned bar at 100 tests 99, which a sibling spanning 0 to 100 contains.
TControl* TSplitter::FindControl() const {
  if (Parent() == nullptr) return nullptr;
  TPoint p;
  switch (Align()) {
    case alLeft:
      p = {Left() - 1, Top()};
      break;
    case alRight:
      p = {Left() + Width(), Top()};
      break;
    case alTop:
      p = {Left(), Top() - 1};
      break;
    case alBottom:
      p = {Left(), Top() + Height()};
      break;
    default:
      return nullptr;
  }
  for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    if (c != this && c->Visible() && c->Align() == Align() && PtInRect(c->BoundsRect(), p)) return c;
  }
  return nullptr;
}

// The splitter itself counts among the siblings taken off. With a client width of 500, a 3-pixel
// bar, another left-aligned panel of 97 and MinSize 30, the limit is 370.
Integer TSplitter::MaxSize(const TControl& Control) const {
  const bool horizontal = Align() == alLeft || Align() == alRight;
  Integer room = horizontal ? Parent()->ClientWidth() : Parent()->ClientHeight();
  for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
    const TControl* c = Parent()->Controls(i);
    if (c == &Control || !c->Visible()) continue;
    if (horizontal && (c->Align() == alLeft || c->Align() == alRight)) room -= c->Width();
    if (!horizontal && (c->Align() == alTop || c->Align() == alBottom)) room -= c->Height();
  }
  return room - minSize_;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  control_ = FindControl();
  down_ = {X, Y};
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // Cleared before the handlers run; releasing any button ends the drag.
  TControl* control = std::exchange(control_, nullptr);
  if (Button != mbLeft || control == nullptr) return;
  Integer size = 0;
  // Dragging 40 pixels right takes a 100-pixel control to 140 beside a left-aligned bar, to 60
  // beside a right-aligned one.
  switch (Align()) {
    case alLeft:
      size = control->Width() + (X - down_.X);
      break;
    case alRight:
      size = control->Width() - (X - down_.X);
      break;
    case alTop:
      size = control->Height() + (Y - down_.Y);
      break;
    default:
      size = control->Height() - (Y - down_.Y);
      break;
  }
  // MinSize is applied last, so it wins over a smaller MaxSize. A size changed by OnCanResize is
  // not limited again.
  size = std::max(std::min(size, MaxSize(*control)), minSize_);
  bool accept = true;
  if (OnCanResize) OnCanResize(this, size, accept);
  if (!accept) return;
  if (Align() == alLeft || Align() == alRight)
    control->SetWidth(size);
  else
    control->SetHeight(size);
  if (OnMoved) OnMoved(this);
}

void TSplitter::Paint() {
  if (OnPaint) {
    OnPaint(this);
    return;
  }
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  if (!beveled_) return;
  canvas.Brush().SetColor(clBtnShadow);
  canvas.FrameRect(ClientRect());
}

}  // namespace pantil
