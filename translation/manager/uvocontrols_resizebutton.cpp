#include "translation/manager/uvocontrols_small.h"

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
  if (FTargetControl == Parent() && FMinSize == 0) FMinSize = horizontal ? Width() : Height();
  const auto resize = [&](Integer Size) {
    if (horizontal) {
      FTargetControl->SetWidth(Size);
    } else {
      FTargetControl->SetHeight(Size);
    }
  };
  // Only an expanded target has a size worth keeping, and only a kept size
  // is restored: expanding a target that never collapsed, or collapsing one
  // twice, must not shrink it for good.
  if (!Value && FExpanded) FSaveSize = horizontal ? FTargetControl->Width() : FTargetControl->Height();
  if (!Value) {
    resize(FMinSize);
  } else if (FSaveSize > 0) {
    resize(FSaveSize);
  }
  FExpanded = Value;
  ShowStateCaption();
}

void TResizeButton::Click() {
  SetExpanded(!FExpanded);
  TSpeedButton::Click();
}

}  // namespace uvobase
