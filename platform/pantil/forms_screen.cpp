/*
 * Tracks the program's forms, which of them is active, and the installed font names. Activated
 * forms are kept in order with the latest at the back, so when the active form is removed, the
 * most recently activated one still visible takes over.
 */
#include <algorithm>

#include "platform/pantil/consts.h"
#include "platform/pantil/fonttable.h"
#include "platform/pantil/forms.h"

namespace pantil {

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

TCustomForm* TScreen::Forms(Integer Index) const {
  if (Index < 0 || Index >= FormCount()) throw rtl::EListError(SListIndexError, {Index});
  return forms_[static_cast<size_t>(Index)];
}

TWinControl* TScreen::ActiveControl() const {
  return activeForm_ ? activeForm_->ActiveControl() : nullptr;
}

rtl::TStrings* TScreen::Fonts() {
  // The list is built and sorted on the first call and then reused.
  if (!fonts_) {
    fonts_ = std::make_unique<rtl::TStringList>();
    for (const TInstalledFont& font : InstalledFonts()) fonts_->Add(font.Name);
    fonts_->Sort();
  }
  return fonts_.get();
}

void TScreen::AddForm(TCustomForm* Form) {
  forms_.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
  std::erase(forms_, Form);
  std::erase(activations_, Form);
  if (activeForm_ == Form) {
    // Cleared first so that SetActiveForm does not call SetActive(false) on the form being
    // removed.
    activeForm_ = nullptr;
    SetActiveForm(LastVisibleForm(Form));
  }
}

void TScreen::SetActiveForm(TCustomForm* Form) {
  if (Form) {
    std::erase(activations_, Form);
    activations_.push_back(Form);
  }
  if (activeForm_ == Form) return;
  TCustomForm* previous = activeForm_;
  activeForm_ = Form;
  if (previous) previous->SetActive(false);
  // Deactivating the previous form may have activated yet another one; in that case Form is no
  // longer current and must not be told it is active.
  if (Form && activeForm_ == Form) Form->SetActive(true);
  ActiveControlMayHaveChanged();
}

void TScreen::ActiveControlMayHaveChanged() {
  TWinControl* control = ActiveControl();
  if (control == reportedActiveControl_) return;
  // Stored before the event runs, so a handler that leads back here without a further change does
  // not fire it again.
  reportedActiveControl_ = control;
  if (OnActiveControlChange) OnActiveControlChange(this);
}

TCustomForm* TScreen::LastVisibleForm(const TCustomForm* Except) const {
  for (auto it = activations_.rbegin(); it != activations_.rend(); ++it) {
    if (*it != Except && (*it)->Visible()) return *it;
  }
  return nullptr;
}

}  // namespace pantil
