// The code tab of an editor window: the code editor control on a module's
// edit buffer, placed in the window's view area, with the edit view that is
// on top while the window shows the tab.
#pragma once

#include "platform/hostkit/ide/codeeditor.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/pantil/menus.h"

namespace hostkit {

// The editor's local menu: "Read Only" makes the buffer read-only, or
// writable again.
inline const String sReadOnlyItemCaption = u"Read Only";

class TCodeEditView : public TCustomEditView {
 public:
  // Module: an open document of the host.
  TCodeEditView(TEditWindow& Window, const ComPtr<IWQEModule>& Module);
  ~TCodeEditView() override;

  // The file's name, without its folder.
  String GetCaption() override;
  TCustomEditView* SelectView(Integer) override;

  const ComPtr<IWQEModule>& Module() const { return module_; }
  TDocModule& Buffer() const { return view_->Buffer(); }
  TCustomEditControl* EditControl() const { return control_; }
  TEditView& EditView() const { return *view_; }

 private:
  const ComPtr<IWQEModule> module_;
  TCustomEditControl* control_;
  pantil::TPopupMenu* localMenu_;
  std::unique_ptr<TEditView> view_;
};

// The code tab of the module FileName in Window; none.
TCodeEditView* FindCodeEditView(const TEditWindow& Window, const String& FileName);
// The module the window shows (the code tab last selected); none.
TCodeEditView* ShownCodeEditView(const TEditWindow& Window);

}  // namespace hostkit
