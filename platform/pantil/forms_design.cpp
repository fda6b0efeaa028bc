// A form's designer hook, canvas and system menu.
#include "platform/pantil/forms.h"

namespace pantil {

bool OfferToDesigner(TControl& Sender, TMessage& Message) {
  if (!Sender.ComponentState().Contains(rtl::csDesigning)) return false;
  TCustomForm* form = GetParentForm(&Sender);
  if (!form || !form->Designer()) return false;
  // The designer may be detached while it handles the message.
  const rtl::ComPtr<IDesignerHook> designer(form->Designer());
  return designer->IsDesignMsg(&Sender, Message);
}

bool TSystemMenu::CheckItem(UINT Command, bool Checked) {
  for (TSystemMenuItem& item : items_)
    if (item.Command != 0 && item.Command == Command) {
      item.Checked = Checked;
      return true;
    }
  return false;
}

TCanvas* TCustomForm::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>();
  return canvas_.get();
}

void TCustomForm::Repaint() {
  invalid_ = false;
  Canvas()->SetFont(*Font());
  if (OnPaint) OnPaint(this);
  if (designer_) rtl::ComPtr<IDesignerHook>(designer_)->PaintGrid();
}

}  // namespace pantil
