#include "html/designer/htmltageditorform.h"

#include "html/designer/htmldesignercmds.h"

namespace markdesk {

namespace {

pantil::TAction* NewZoomAction(rtl::TComponent* Owner, const String& Caption) {
  auto* action = new pantil::TAction(Owner);
  action->SetCaption(Caption);
  action->SetHint(Caption);
  return action;
}

}  // namespace

TTagEditorFrm::TTagEditorFrm(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(originalCaption_);
  ZoomOutAction = NewZoomAction(this, sZoomOutCaption);
  ZoomOutAction->OnUpdate = rtl::TNotifyEvent(this, &TTagEditorFrm::ZoomOutActionUpdate);
  ZoomOutAction->OnExecute = rtl::TNotifyEvent(this, &TTagEditorFrm::ZoomOutActionExecute);
  ZoomInAction = NewZoomAction(this, sZoomInCaption);
  ZoomInAction->OnUpdate = rtl::TNotifyEvent(this, &TTagEditorFrm::ZoomInActionUpdate);
  ZoomInAction->OnExecute = rtl::TNotifyEvent(this, &TTagEditorFrm::ZoomInActionExecute);
}

void TTagEditorFrm::SetActiveTagEditor(TTagEditorPanel* Panel) {
  if (Panel == activeTagEditor_) return;
  if (activeTagEditor_ != nullptr) {
    // The panel belongs to its designer frame, which frees it: the window
    // only shows it.
    activeTagEditor_->RemoveFreeNotification(this);
    activeTagEditor_->RestoreStatus();
    activeTagEditor_->SetVisible(false);
    activeTagEditor_->SetParent(nullptr);
  }
  activeTagEditor_ = Panel;
  if (Panel != nullptr) {
    Panel->FreeNotification(this);
    Panel->SetParent(this);
    Panel->Setup();
    Panel->SetFileName(fileName_);
    Panel->HookEditWindow(editWindow_);
    Panel->SetVisible(true);
  }
  SetCaption(Panel != nullptr ? Panel->Caption() : originalCaption_);
}

TTagEditorFrm::~TTagEditorFrm() {
  SetActiveTagEditor(nullptr);
}

void TTagEditorFrm::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  pantil::TForm::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == activeTagEditor_) activeTagEditor_ = nullptr;
}

void TTagEditorFrm::DoHide() {
  if (activeTagEditor_ != nullptr) activeTagEditor_->RestoreStatus();
  pantil::TForm::DoHide();
}

void TTagEditorFrm::SetEditWindow(hostkit::TEditWindow* Window) {
  editWindow_ = Window;
}

void TTagEditorFrm::SetFileName(const String& FileName) {
  fileName_ = FileName;
  if (activeTagEditor_ != nullptr) activeTagEditor_->SetFileName(FileName);
}

void TTagEditorFrm::ZoomOutActionUpdate(rtl::TObject*) {
  ZoomOutAction->SetEnabled(activeTagEditor_ != nullptr && activeTagEditor_->CanZoomOut());
}

void TTagEditorFrm::ZoomOutActionExecute(rtl::TObject*) {
  if (activeTagEditor_ != nullptr) activeTagEditor_->ZoomOut();
  SetCaption(activeTagEditor_ != nullptr ? activeTagEditor_->Caption() : originalCaption_);
}

void TTagEditorFrm::ZoomInActionUpdate(rtl::TObject*) {
  ZoomInAction->SetEnabled(activeTagEditor_ != nullptr && activeTagEditor_->CanZoomIn());
}

void TTagEditorFrm::ZoomInActionExecute(rtl::TObject*) {
  if (activeTagEditor_ != nullptr) activeTagEditor_->ZoomIn();
  SetCaption(activeTagEditor_ != nullptr ? activeTagEditor_->Caption() : originalCaption_);
  // The inspector shows the element zoomed into.
  if (THTMLDesignerCommands* commands = HTMLDesignerCommands)
    commands->GetHTMLSelectionManager()->UpdatePropertyInspector(commands->PropInspServices());
}

}  // namespace markdesk
