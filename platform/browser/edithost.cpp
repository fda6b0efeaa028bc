#include "platform/browser/edithost.h"

#include <cstdint>
#include <limits>

#include "platform/browser/webbrowser.h"

namespace browser {

// Defined here, where the browser's class is whole: the link needs it as a
// component.
void THTMLEditHost::SetBrowser(TWebBrowserEx* Value) { SetLinkedComponent(browser_, Value); }

namespace {

// Value to the nearest multiple of Step, halfway up; at the ends of the
// range of places, the nearest multiple within it.
rtl::Integer Snap(rtl::Integer Value, rtl::Integer Step) {
  const std::int64_t value = Value;
  const std::int64_t below = value - ((value % Step) + Step) % Step;
  std::int64_t snapped = value - below >= Step - (value - below) ? below + Step : below;
  if (snapped > std::numeric_limits<rtl::Integer>::max()) snapped = below;
  if (snapped < std::numeric_limits<rtl::Integer>::min()) snapped = below + Step;
  return static_cast<rtl::Integer>(snapped);
}

}  // namespace

void THTMLEditHost::SetGridBehavior(TBodyGridBehavior* Value) {
  grid_ = Value;
  if (grid_ == nullptr) return;
  grid_->SetGridSizeX(gridSizeX_);
  grid_->SetGridSizeY(gridSizeY_);
}

void THTMLEditHost::SetGridSizeX(rtl::Integer Value) {
  gridSizeX_ = std::max<rtl::Integer>(Value, 1);
  if (grid_ != nullptr) grid_->SetGridSizeX(gridSizeX_);
}

void THTMLEditHost::SetGridSizeY(rtl::Integer Value) {
  gridSizeY_ = std::max<rtl::Integer>(Value, 1);
  if (grid_ != nullptr) grid_->SetGridSizeY(gridSizeY_);
}

pantil::TPoint THTMLEditHost::SnapPoint(pantil::TPoint P) const {
  if (!snapToGrid_) return P;
  return {Snap(P.X, gridSizeX_), Snap(P.Y, gridSizeY_)};
}

pantil::TRect THTMLEditHost::SnapRect(const pantil::TRect& R) const {
  const pantil::TPoint topLeft = SnapPoint(R.TopLeft());
  const pantil::TPoint bottomRight = SnapPoint(R.BottomRight());
  return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

void THTMLEditHost::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == browser_) browser_ = nullptr;
}

}  // namespace browser
