/*
 * Fills a list with one line per module file of a project, preselects the active module's line,
 * and adds two buttons that end the dialog with their modal results.
 */
#include "platform/hostkit/ide/removemodules.h"

#include "platform/rtl/fileutils.h"

namespace hostkit {

namespace {

pantil::TButton* NewButton(TRemoveModulesDlg* Dialog, const String& Name, const String& Caption,
                           pantil::TModalResult Result) {
  auto* button = new pantil::TButton(Dialog);
  button->SetName(Name);
  button->SetParent(Dialog);
  button->SetCaption(Caption);
  button->SetModalResult(Result);
  return button;
}

}  // namespace

TRemoveModulesDlg::TRemoveModulesDlg(rtl::TComponent* AOwner, const ComPtr<ICustomProject>& Project,
                                     const String& ActiveModule)
    : TForm(AOwner) {
  SetName(u"RemoveModulesDlg");
  SetCaption(u"从工程中移除");
  FileList = new pantil::TListBox(this);
  FileList->SetName(u"FileList");
  FileList->SetParent(this);
  FileList->SetMultiSelect(true);
  OKButton = NewButton(this, u"OKButton", u"确定", pantil::mrOk);
  CancelButton = NewButton(this, u"CancelButton", u"取消", pantil::mrCancel);
  // A project without this face gives none, and the list then stays empty.
  if (const auto group = Project.Query<ICustomProjectGroupProject>()) {
    for (Integer i = 0; i < group->GetModuleCount(); ++i) {
      // Selection uses the line Add answers, not i, so it stays on this file even if the list
      // orders its lines differently.
      const Integer line = FileList->Items().Add(group->GetFileName(i));
      if (!ActiveModule.empty() && rtl::SameFileName(group->GetFileName(i), ActiveModule))
        FileList->SetSelected(line, true);
    }
  }
}

}  // namespace hostkit
