/*
 * Implements a button that collapses and restores one target control, at first its owner when that
 * is a control. A click flips FExpanded through SetExpanded, which saves the target's size on
 * collapsing and applies it again on expanding, along the axis FOrientation picks.
 */
#include "translation/model/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

TResizeButton::TResizeButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  SetTargetControl(dynamic_cast<TControl*>(AOwner));
  Font()->SetName(u"Marlett");
  SetHeight(17);
  SetFlat(true);
  SetOrientation(oVertical);
}

void TResizeButton::SetTargetControl(TControl* Value) {
  if (FTargetControl) RemoveFreeNotification(FTargetControl);
  FTargetControl = Value;
  if (Value) FreeNotification(Value);
}

// Forgets the target once it is destroyed; from then on SetExpanded returns early and the caption
// stays as it is.
void TResizeButton::Notification(TComponent* AComponent, TOperation Operation) {
  TSpeedButton::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FTargetControl) FTargetControl = nullptr;
}

void TResizeButton::SetOrientation(TOrientation Value) {
  FOrientation = Value;
  // Marlett's arrows: right and left, up and down.
  FMinimizeChar = Value == oHorizontal ? u'4' : u'5';
  FMaximizeChar = Value == oHorizontal ? u'3' : u'v';
  ShowStateCaption();
}

void TResizeButton::ShowStateCaption() {
  SetCaption(String(1, FExpanded ? FMinimizeChar : FMaximizeChar));
}

void TResizeButton::SetExpanded(bool Value) {
  if (!FTargetControl) return;
  const bool horizontal = FOrientation == oHorizontal;
  // A button lying inside its target must stay visible, so the collapsed size becomes the button's
  // own.
  if (FTargetControl == Parent() && FMinSize == 0) FMinSize = horizontal ? Width() : Height();
  const auto resize = [&](Integer Size) {
    if (horizontal) {
      FTargetControl->SetWidth(Size);
    } else {
      FTargetControl->SetHeight(Size);
    }
  };
  // Must come before resize, which overwrites the size to be saved.
  if (!Value) FSaveSize = horizontal ? FTargetControl->Width() : FTargetControl->Height();
  resize(Value ? FSaveSize : FMinSize);
  FExpanded = Value;
  ShowStateCaption();
}

void TResizeButton::Click() {
  SetExpanded(!FExpanded);
  TSpeedButton::Click();
}

}  // namespace uvobase
