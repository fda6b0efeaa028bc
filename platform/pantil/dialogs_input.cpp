// Input boxes: a prompt, a one-line edit and OK/Cancel, laid out in dialog
// units of the form's font.
#include <memory>

#include "platform/pantil/consts.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/dialogunits.h"

namespace pantil {

// Builds the controls from top to bottom, each placed from the measured bounds of the one above,
// so the order of the blocks matters. Widths are in dialog units: the edit takes 164 of the 180
// units, which leaves a margin of 8 on both sides.
TInputQueryForm::TInputQueryForm(TComponent* AOwner, const String& ACaption, const String& APrompt, const String& Value)
    : TForm(AOwner), prompt_(APrompt) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(ACaption);

  const TDialogUnits units = DialogUnits(*Font());
  SetClientWidth(units.Horz(180));

  auto* label = new TLabel(this);
  label->SetName(u"Prompt");
  label->SetParent(this);
  label->SetCaption(APrompt);
  // Only the position is new; the label keeps its size, and its height decides where the edit
  // goes.
  label->SetBounds(units.Horz(8), units.Vert(8), label->Width(), label->Height());

  edit_ = new TEdit(this);
  edit_->SetName(u"Value");
  edit_->SetParent(this);
  edit_->SetBounds(label->Left(), label->Top() + label->Height() + 5, units.Horz(164), edit_->Height());
  edit_->SetText(Value);

  const Integer buttonTop = edit_->Top() + edit_->Height() + 15;
  const Integer buttonWidth = units.Horz(50);
  const Integer buttonHeight = units.Vert(14);
  // The button row is centred: 38 units of margin, 50 for OK, a gap of 4, 50 for Cancel from 92 to
  // 142, and 38 left over.
  struct {
    const char16_t* Name;
    const String& Caption;
    TModalResult Result;
    Integer Left;
  } const buttons[] = {{u"OK", SMsgDlgOK, mrOk, units.Horz(38)}, {u"Cancel", SMsgDlgCancel, mrCancel, units.Horz(92)}};
  for (const auto& b : buttons) {
    auto* button = new TButton(this);
    button->SetName(b.Name);
    button->SetParent(this);
    button->SetCaption(b.Caption);
    button->SetModalResult(b.Result);
    button->SetDefault(b.Result == mrOk);
    button->SetCancel(b.Result == mrCancel);
    button->SetBounds(b.Left, buttonTop, buttonWidth, buttonHeight);
  }
  // The height can be set only now, as it depends on the heights of the label and the edit.
  SetClientHeight(buttonTop + buttonHeight + 13);
  SetActiveControl(edit_);
}

String TInputQueryForm::ModalQuestion() const {
  return Caption() + u" \"" + prompt_ + u"\" [" + edit_->Text() + u"]";
}

// Value changes only on OK. An emptied edit counts as an answer too: the result is true and Value
// becomes empty.
bool InputQuery(const String& ACaption, const String& APrompt, String& Value) {
  if (!Application) throw rtl::EInvalidOperation(SNotStarted);
  const std::unique_ptr<TInputQueryForm> form(new TInputQueryForm(Application, ACaption, APrompt, Value));
  if (form->ShowModal() != mrOk) return false;
  Value = form->Edit()->Text();
  return true;
}

String InputBox(const String& ACaption, const String& APrompt, const String& ADefault) {
  String value = ADefault;
  return InputQuery(ACaption, APrompt, value) ? value : ADefault;
}

}  // namespace pantil
