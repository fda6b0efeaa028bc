/*
 * Runs the font dialog on a form with a font of its own, so the user's changes reach the component
 * only after OK. Execute creates the form, forwards its OnShow, publishes the window handle for
 * the length of the run and passes the picked font to TakeChosenFont, which fits it to the
 * options.
 */
#include "platform/pantil/dialogs_font.h"

#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"

namespace pantil {

TFontDialogForm::TFontDialogForm(TComponent* AOwner, TFontDialog& Dialog) : TForm(AOwner), dialog_(Dialog) {
  SetCaption(u"Font");
  SetBorderStyle(bsDialog);
  Font()->Assign(*Dialog.Font());
}

String TFontDialogForm::ModalQuestion() const {
  return rtl::Format(u"Font dialog \"%s\": %s, %d pt", {Caption(), Font()->Name(), Font()->Size()});
}

void TFontDialogForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SETTEXT) {
    SetCaption(reinterpret_cast<const rtl::Char*>(Message.LParam));
    Message.Result = 1;
    return;
  }
  TForm::WndProc(Message);
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {}

void TFontDialog::SetFont(const TFont* Value) {
  font_->Assign(*Value);
}

bool TFontDialog::Execute() {
  const std::unique_ptr<TFontDialogForm> form(CreateForm<TFontDialogForm>(nullptr, *this));
  form->OnShow = [this](TObject*) {
    if (OnShow) OnShow(this);
  };
  // Taken before ShowModal, so an OnShow handler can already send messages to the window.
  handle_ = form->Handle();
  TModalResult result = mrCancel;
  {
    rtl::TScopeExit cleanUp([&] { handle_ = 0; });
    result = form->ShowModal();
  }
  if (result != mrOk) return false;
  TakeChosenFont(*form->Font());
  return true;
}

void TFontDialog::TakeChosenFont(const TFont& Chosen) {
  TFont font;
  font.Assign(Chosen);
  if (!options_.Contains(fdEffects)) {
    const TFontStyles effects{fsUnderline, fsStrikeOut};
    // Picking [bold, underline] while the own font has [strike-out] gives [bold, strike-out].
    font.SetStyle(font.Style() - effects + (font_->Style() * effects));
    font.SetColor(font_->Color());
  }
  if (options_.Contains(fdLimitSize)) {
    if (minFontSize_ > 0 && font.Size() < minFontSize_) font.SetSize(minFontSize_);
    // The maximum comes last and wins if the bounds cross: with minimum 10 and maximum 8, size 9
    // becomes 10, then 8.
    if (maxFontSize_ > 0 && font.Size() > maxFontSize_) font.SetSize(maxFontSize_);
  }
  font_->Assign(font);
}

}  // namespace pantil
