/*
 * Lets the edit actions fall back on the focused edit control when no handler has taken the call.
 * Update asks the concrete action whether it can work and keeps the answer in Enabled, which
 * Execute tests before letting it work.
 */
#include "platform/pantil/stdactns.h"

#include "platform/pantil/clipbrd.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"

namespace pantil {

TEdit* TEditAction::Target() {
  return Screen != nullptr ? dynamic_cast<TEdit*>(Screen->ActiveControl()) : nullptr;
}

bool TEditAction::Update() {
  if (TAction::Update()) return true;
  TEdit* edit = Target();
  SetEnabled(edit != nullptr && CanWork(*edit));
  return true;
}

bool TEditAction::Execute() {
  if (TAction::Execute()) return true;
  TEdit* edit = Target();
  if (!Enabled() || edit == nullptr) return false;
  Work(*edit);
  return true;
}

bool TEditCopy::CanWork(TEdit& Edit) const {
  return Edit.SelLength() > 0;
}

void TEditCopy::Work(TEdit& Edit) {
  Clipboard().SetAsText(Edit.SelText());
}

bool TEditCut::CanWork(TEdit& Edit) const {
  return Edit.SelLength() > 0 && !Edit.ReadOnly();
}

void TEditCut::Work(TEdit& Edit) {
  // The selection has to be read before the next line replaces it with nothing.
  Clipboard().SetAsText(Edit.SelText());
  Edit.SetSelText(rtl::String());
}

bool TEditPaste::CanWork(TEdit& Edit) const {
  return !Edit.ReadOnly() && Clipboard().HasFormat(CF_UNICODETEXT);
}

void TEditPaste::Work(TEdit& Edit) {
  Edit.SetSelText(Clipboard().AsText());
}

}  // namespace pantil
