#include "platform/pantil/dialogs_file.h"

#include <memory>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"

namespace pantil {

TFileDialogForm::TFileDialogForm(TComponent* AOwner, TOpenDialog& Dialog, const String& DefaultTitle)
    : TForm(AOwner), dialog_(Dialog), fileName_(Dialog.FileName()) {
  SetCaption(Dialog.Title().empty() ? DefaultTitle : Dialog.Title());
  SetBorderStyle(bsDialog);
}

String TFileDialogForm::ModalQuestion() const {
  return rtl::Format(u"File dialog \"%s\": %s", {Caption(), fileName_});
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

String TOpenDialog::DefaultTitle() const {
  return u"Open";
}

bool TOpenDialog::Execute() {
  const std::unique_ptr<TFileDialogForm> form(CreateForm<TFileDialogForm>(nullptr, *this, DefaultTitle()));
  if (form->ShowModal() != mrOk || form->FileName().empty()) return false;
  String name = form->FileName();
  if (!defaultExt_.empty() && rtl::ExtractFileExt(name).empty()) name += u"." + defaultExt_;
  fileName_ = name;
  return true;
}

String TSaveDialog::DefaultTitle() const {
  return u"Save As";
}

}  // namespace pantil
