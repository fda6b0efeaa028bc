// The host's tool palette window: the palette's visible items, one row each,
// group after group as the palette holds them. A press on a row selects its
// item; a drag from there carries the item (its OLE data with it) to where
// the mouse lets go, through the drop target of the window under it.
#pragma once

#include <optional>
#include <vector>

#include "platform/hostkit/core/toolpalette.h"
#include "platform/pantil/forms.h"

namespace hostkit {

class TToolPaletteControl : public pantil::TWinControl {
 public:
  static constexpr rtl::Integer kRowHeight = 20;

  explicit TToolPaletteControl(rtl::TComponent* AOwner) : pantil::TWinControl(AOwner) {}

  // The items shown, in the rows' order.
  std::vector<rtl::ComPtr<IWJEPaletteItem>> VisibleItems() const;
  // The row of the item of that identifier; -1 when it is not shown.
  rtl::Integer RowOf(const rtl::String& IDString) const;

 protected:
  void MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) override;
  void MouseMove(pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) override;
  void MouseUp(pantil::TMouseButton Button, pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) override;

 private:
  // The item pressed and where; none once the button is up or a drag began.
  rtl::ComPtr<IWJEPaletteItem> pressed_;
  std::optional<pantil::TPoint> pressedAt_;
};

class TToolPaletteWindow : public pantil::TForm {
 public:
  explicit TToolPaletteWindow(rtl::TComponent* AOwner);
  TToolPaletteControl* Palette;
};

}  // namespace hostkit
