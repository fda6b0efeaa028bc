/*
 * Maps palette items to rows of fixed height and turns mouse presses into selection and OLE drags.
 * MouseDown remembers the item and point, MouseMove starts the drag once the pointer has gone far
 * enough, and MouseUp forgets the press. Rows are worked out from the palette on each call, so a
 * row number holds only until the visible items change.
 */
#include "platform/hostkit/ide/toolpalettewindow.h"

#include <cstdlib>

#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/toolpalette_dragdrop.h"

namespace hostkit {

namespace {

// How far the mouse goes with the button held before a drag begins.
constexpr rtl::Integer kDragDistance = 2;

rtl::ComPtr<IWQEToolPaletteServices> PaletteServices() {
  return QuorvanIDEServices.Query<IWQEToolPaletteServices>();
}

// A group's own items come before those of its sub-groups, at every depth; this order defines the
// row numbers.
void AddVisibleItems(const TPaletteGroup& Group, std::vector<rtl::ComPtr<IWJEPaletteItem>>& Items) {
  for (const auto& item : Group.Items())
    if (item->GetVisible()) Items.push_back(item);
  for (const auto& group : Group.Groups()) AddVisibleItems(*group, Items);
}

}  // namespace

std::vector<rtl::ComPtr<IWJEPaletteItem>> TToolPaletteControl::VisibleItems() const {
  std::vector<rtl::ComPtr<IWJEPaletteItem>> items;
  if (const auto palette = PaletteServices()) AddVisibleItems(palette->BaseGroup(), items);
  return items;
}

rtl::Integer TToolPaletteControl::RowOf(const rtl::String& IDString) const {
  const auto items = VisibleItems();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]->GetIDString() == IDString) return static_cast<rtl::Integer>(i);
  return -1;
}

void TToolPaletteControl::MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, rtl::Integer X,
                                    rtl::Integer Y) {
  pantil::TWinControl::MouseDown(Button, Shift, X, Y);
  // Negative Y must be turned away before the division, which rounds toward zero: -5 / 20 would
  // give row 0.
  if (Button != pantil::mbLeft || Y < 0) return;
  const auto items = VisibleItems();
  // Y 45 falls in row 45 / 20 = 2, the third item.
  const auto row = static_cast<std::size_t>(Y / kRowHeight);
  const auto palette = PaletteServices();
  if (row >= items.size() || !palette) return;
  pressed_ = items[row];
  pressedAt_ = pantil::TPoint{X, Y};
  palette->SetSelectedTool(pressed_);
}

void TToolPaletteControl::MouseMove(pantil::TShiftState Shift, rtl::Integer X, rtl::Integer Y) {
  pantil::TWinControl::MouseMove(Shift, X, Y);
  if (!pressedAt_ || !Shift.Contains(pantil::ssLeft)) return;
  // Both distances must be within 2 to wait; 3 pixels along either axis begin the drag.
  if (std::abs(X - pressedAt_->X) <= kDragDistance && std::abs(Y - pressedAt_->Y) <= kDragDistance) return;
  // The press is given up before DoDragDrop, which returns only when the drag ends, so a later
  // move cannot start a second one.
  pressedAt_.reset();
  const rtl::ComPtr<IWJEPaletteItem> item = std::move(pressed_);
  const auto data = rtl::MakeInterfaced<TPaletteDragDataObject>(this, item);
  const auto source = rtl::MakeInterfaced<TDropSource>(pantil::crDrag, pantil::crNoDrop, pantil::crDrag);
  win::DWORD effect = win::DROPEFFECT_NONE;
  win::DoDragDrop(data.get(), source.get(), win::DROPEFFECT_COPY, effect);
}

void TToolPaletteControl::MouseUp(pantil::TMouseButton Button, pantil::TShiftState Shift, rtl::Integer X,
                                  rtl::Integer Y) {
  if (Button == pantil::mbLeft) {
    pressedAt_.reset();
    pressed_ = nullptr;
  }
  pantil::TWinControl::MouseUp(Button, Shift, X, Y);
}

TToolPaletteWindow::TToolPaletteWindow(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetName(u"ToolPaletteWindow");
  Palette = new TToolPaletteControl(this);
  Palette->SetParent(this);
  Palette->SetAlign(pantil::alClient);
}

}  // namespace hostkit
