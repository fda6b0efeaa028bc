// The common colour dialog. Execute runs the dialog's window, a
// TColorDialogForm, modally through the answering hook: an answerer picks a
// colour by setting the form's ChosenColor and answering mrOk (see
// SetModalAnswerer); a run nobody answers is cancelled.
#pragma once

#include "platform/pantil/forms.h"
#include "platform/pantil/graphics_colors.h"

namespace pantil {

class TColorDialog;

// The window of a running colour dialog, captioned "Color". ChosenColor
// starts as the dialog's colour.
class TColorDialogForm : public TForm {
 public:
  TColorDialogForm(TComponent* AOwner, TColorDialog& Dialog);

  TColor ChosenColor() const { return chosen_; }
  void SetChosenColor(TColor Value) { chosen_ = Value; }

  String ModalQuestion() const override;

 private:
  TColor chosen_;
};

class TColorDialog : public TComponent {
 public:
  using TComponent::TComponent;

  // Black by default.
  TColor Color() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }

  // Shows the dialog starting at Color. On OK Color takes the chosen colour
  // and the result is true; Cancel leaves it and returns false.
  bool Execute();

 private:
  TColor color_ = clBlack;
};

}  // namespace pantil
