/*
 * Runs a colour choice as a modal form: Execute builds the form, which starts at the dialog's
 * colour, and copies the form's choice back only when it ends with mrOk.
 */
#include "platform/pantil/dialogs_color.h"

#include <memory>

#include "platform/rtl/format.h"

namespace pantil {

TColorDialogForm::TColorDialogForm(TComponent* AOwner, TColorDialog& Dialog) : TForm(AOwner), chosen_(Dialog.Color()) {
  SetCaption(u"Color");
  SetBorderStyle(bsDialog);
}

String TColorDialogForm::ModalQuestion() const {
  // Padded to six hex digits, so black reads $000000.
  return rtl::Format(u"Color dialog \"%s\": $%.6x", {Caption(), chosen_});
}

bool TColorDialog::Execute() {
  const std::unique_ptr<TColorDialogForm> form(CreateForm<TColorDialogForm>(nullptr, *this));
  if (form->ShowModal() != mrOk) return false;
  color_ = form->ChosenColor();
  return true;
}

}  // namespace pantil
