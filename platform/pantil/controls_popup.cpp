// Controls' context menus.
#include "platform/pantil/controls.h"
#include "platform/pantil/menus.h"

namespace pantil {

void TControl::SetPopupMenu(TPopupMenu* Value) {
  SetLinkedComponent(popupMenu_, Value);
}

void TControl::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

void TControl::WMContextMenu(TMessage& Message) {
  // A control without a menu of its own leaves the question to its parent.
  if (popupMenu_ == nullptr || !popupMenu_->AutoPopup()) {
    if (Parent()) Message.Result = Parent()->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
    return;
  }
  TPoint at{LParamLoSigned(Message.LParam), LParamHiSigned(Message.LParam)};
  if (at.X == -1 && at.Y == -1) at = ClientOrigin();
  popupMenu_->SetPopupComponent(this);
  popupMenu_->Popup(at.X, at.Y);
  Message.Result = 1;
}

}  // namespace pantil
