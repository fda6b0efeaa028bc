/*
 * Keeps a list of panels and paints them side by side from the left, or one text across the whole
 * bar. A changed panel property goes up from the panel to its collection and on to the bar's
 * Invalidate, while setters given the value already held stop early and cause no repaint. Painting
 * reads everything afresh: PanelRect adds up the widths, so no panel stores its own place.
 */
#include "platform/pantil/comctrls_statusbar.h"

#include <algorithm>

namespace pantil {

namespace {

// Text starts this far inside a panel's edge.
constexpr Integer kPanelTextMargin = 2;

}  // namespace

// --- TStatusPanel ---

void TStatusPanel::Changed() {
  collection_.Changed();
}

void TStatusPanel::SetText(const String& Value) {
  if (text_ == Value) return;
  text_ = Value;
  Changed();
}
void TStatusPanel::SetWidth(Integer Value) {
  if (width_ == Value) return;
  width_ = Value;
  Changed();
}
void TStatusPanel::SetAlignment(TAlignment Value) {
  if (alignment_ == Value) return;
  alignment_ = Value;
  Changed();
}
void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  Changed();
}
void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  if (bevel_ == Value) return;
  bevel_ = Value;
  Changed();
}

Integer TStatusPanel::Index() const {
  const auto& panels = collection_.panels_;
  // Compares addresses, since panels do not store their index; it therefore stays right after a
  // Delete shifts the later panels.
  const auto found =
      std::find_if(panels.begin(), panels.end(), [this](const auto& panel) { return panel.get() == this; });
  return static_cast<Integer>(found - panels.begin());
}

void TStatusPanel::Assign(const rtl::TPersistent& Source) {
  const auto* panel = dynamic_cast<const TStatusPanel*>(&Source);
  if (panel == nullptr) return TPersistent::Assign(Source);
  // The fields are written directly rather than through the setters, so the copy ends in a single
  // Changed.
  text_ = panel->text_;
  width_ = panel->width_;
  alignment_ = panel->alignment_;
  style_ = panel->style_;
  bevel_ = panel->bevel_;
  Changed();
}

// --- TStatusPanels ---

TStatusPanels::~TStatusPanels() = default;

void TStatusPanels::Changed() {
  statusBar_.Invalidate();
}

TStatusPanel* TStatusPanels::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return panels_[static_cast<std::size_t>(Index)].get();
}

TStatusPanel* TStatusPanels::Add() {
  // The vector holds pointers, so a panel handed out earlier keeps its address when the vector
  // grows.
  panels_.push_back(std::make_unique<TStatusPanel>(*this));
  Changed();
  return panels_.back().get();
}

void TStatusPanels::Delete(Integer Index) {
  // Called only for its range check, which throws before erase could get a position outside the
  // vector.
  Items(Index);
  panels_.erase(panels_.begin() + Index);
  Changed();
}

void TStatusPanels::Clear() {
  panels_.clear();
  Changed();
}

void TStatusPanels::Assign(const rtl::TPersistent& Source) {
  const auto* other = dynamic_cast<const TStatusPanels*>(&Source);
  if (other == nullptr) return TPersistent::Assign(Source);
  // Without this test, clearing the panels would empty the source before it is copied.
  if (other == this) return;
  panels_.clear();
  for (const auto& panel : other->panels_) Add()->Assign(*panel);
  Changed();
}

// --- TStatusBar ---

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), panels_(std::make_unique<TStatusPanels>(*this)) {
  SetHeight(19);
  SetAlign(alBottom);
  SetColor(clBtnFace);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool Value) {
  if (simplePanel_ == Value) return;
  simplePanel_ = Value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const String& Value) {
  if (simpleText_ == Value) return;
  simpleText_ = Value;
  Invalidate();
}

TRect TStatusBar::PanelRect(Integer Index) const {
  Integer left = 0;
  // With widths 50, 80 and 40 in a bar 300 wide, panel 1 spans 50 to 130, and panel 2, the last,
  // spans 130 to 300.
  for (Integer i = 0; i < Index; ++i) left += panels_->Items(i)->Width();
  const bool last = Index == panels_->Count() - 1;
  // When the earlier panels already fill the bar, max gives the last one an empty rectangle
  // instead of a negative width.
  const Integer right = last ? std::max(left, ClientWidth()) : left + panels_->Items(Index)->Width();
  return {left, 0, right, ClientHeight()};
}

void TStatusBar::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  auto write = [&canvas](const TRect& rect, const String& text, TAlignment alignment) {
    const TSize extent = canvas.TextExtent(text);
    Integer x = rect.Left + kPanelTextMargin;
    // A text 40 wide in a panel 100 wide starts (100 - 40) / 2 = 30 pixels from the panel's left
    // edge.
    if (alignment == taCenter) x = rect.Left + (rect.Width() - extent.cx) / 2;
    if (alignment == taRightJustify) x = rect.Right - kPanelTextMargin - extent.cx;
    canvas.TextRect(rect, x, rect.Top + (rect.Height() - extent.cy) / 2, text);
  };
  if (simplePanel_) return write(ClientRect(), simpleText_, taLeftJustify);
  for (Integer i = 0; i < panels_->Count(); ++i) {
    TStatusPanel* panel = panels_->Items(i);
    const TRect rect = PanelRect(i);
    if (panel->Style() == psOwnerDraw) {
      // Without a handler an owner-drawn panel shows just the background filled above.
      if (OnDrawPanel) OnDrawPanel(this, panel, rect);
    } else {
      write(rect, panel->Text(), panel->Alignment());
    }
  }
}

}  // namespace pantil
