// The edit host: holds the body's grid behaviour and snaps places and sizes
// that the user drags to the grid when asked to.
#pragma once

#include "platform/browser/behaviors.h"
#include "platform/pantil/graphics_geometry.h"

namespace browser {

class TWebBrowserEx;

class THTMLEditHost : public rtl::TComponent {
 public:
  using rtl::TComponent::TComponent;

  TWebBrowserEx* Browser() const { return browser_; }
  void SetBrowser(TWebBrowserEx* Value);

  // The grid behaviour of the bound page, or null. Setting one gives it the
  // host's grid sizes.
  TBodyGridBehavior* GetGridBehavior() const { return grid_; }
  void SetGridBehavior(TBodyGridBehavior* Value);

  rtl::Integer GridSizeX() const { return gridSizeX_; }
  void SetGridSizeX(rtl::Integer Value);
  rtl::Integer GridSizeY() const { return gridSizeY_; }
  void SetGridSizeY(rtl::Integer Value);
  bool SnapToGrid() const { return snapToGrid_; }
  void SetSnapToGrid(bool Value) { snapToGrid_ = Value; }

  // A point, or a rectangle's corners, on the nearest grid line when snapping
  // is on (halfway goes to the larger); unchanged when it is off.
  pantil::TPoint SnapPoint(pantil::TPoint P) const;
  pantil::TRect SnapRect(const pantil::TRect& R) const;

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TWebBrowserEx* browser_ = nullptr;
  TBodyGridBehavior* grid_ = nullptr;
  rtl::Integer gridSizeX_ = 8;
  rtl::Integer gridSizeY_ = 8;
  bool snapToGrid_ = false;
};

}  // namespace browser
