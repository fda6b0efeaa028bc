/*
 * Runs the save dialog on a form that works directly on the component's file name, so there is
 * nothing to copy back after OK.
 */
#include "platform/pantil/dialogs_save.h"

#include <memory>

#include "platform/rtl/format.h"

namespace pantil {

TSaveDialogForm::TSaveDialogForm(TComponent* AOwner, TSaveDialog& Dialog) : TForm(AOwner), dialog_(Dialog) {
  SetCaption(Dialog.Title().empty() ? String(u"Save As") : Dialog.Title());
  SetBorderStyle(bsDialog);
}

String TSaveDialogForm::ModalQuestion() const {
  return rtl::Format(u"Save dialog \"%s\": %s", {Caption(), dialog_.FileName()});
}

bool TSaveDialog::Execute() {
  const String before = fileName_;
  const std::unique_ptr<TSaveDialogForm> form(CreateForm<TSaveDialogForm>(nullptr, *this));
  if (form->ShowModal() == mrOk && !fileName_.empty()) return true;
  // The name may have been changed during the run, so a cancel or an empty name puts the old one
  // back.
  fileName_ = before;
  return false;
}

}  // namespace pantil
