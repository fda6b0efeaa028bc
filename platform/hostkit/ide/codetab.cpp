#include "platform/hostkit/ide/codetab.h"

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

TCodeEditView::TCodeEditView(TEditWindow& Window, const ComPtr<IWQEModule>& Module)
    : TCustomEditView(&Window, nullptr, nullptr),
      module_(Module),
      control_(new TCustomEditControl(&Window)),
      localMenu_(nullptr) {
  control_->SetParent(Window.ViewArea());
  control_->SetAlign(pantil::alClient);
  control_->SetTabStop(true);
  view_ = std::make_unique<TEditView>(Module, control_);
  control_->SetEditBuffer(&view_->Buffer());
  SetCurrentEditor(control_);
  localMenu_ = new pantil::TPopupMenu(control_);
  auto* readOnly = new pantil::TMenuItem(localMenu_);
  readOnly->SetName(u"ReadOnlyItem");
  readOnly->SetCaption(sReadOnlyItemCaption);
  readOnly->OnClick = [this](rtl::TObject*) { Buffer().SetReadOnly(!Buffer().ReadOnly()); };
  localMenu_->Items()->Add(readOnly);
  localMenu_->OnPopup = [this, readOnly](rtl::TObject*) { readOnly->SetChecked(Buffer().ReadOnly()); };
  control_->SetPopupMenu(localMenu_);
}

TCodeEditView::~TCodeEditView() {
  view_.reset();
  delete control_;
}

String TCodeEditView::GetCaption() {
  return rtl::ExtractFileName(Buffer().FileName());
}

TCustomEditView* TCodeEditView::SelectView(Integer) {
  SetTopEditView(view_.get());
  return this;
}

TCodeEditView* FindCodeEditView(const TEditWindow& Window, const String& FileName) {
  for (Integer i = 0; i < Window.ViewCount(); ++i)
    if (auto* view = dynamic_cast<TCodeEditView*>(Window.Views(i)))
      if (rtl::SameFileName(view->Buffer().FileName(), FileName)) return view;
  return nullptr;
}

TCodeEditView* ShownCodeEditView(const TEditWindow& Window) {
  return dynamic_cast<TCodeEditView*>(Window.ActiveView());
}

}  // namespace hostkit
