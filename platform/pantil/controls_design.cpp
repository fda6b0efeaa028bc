// The designing state of controls and the mouse capture.
#include "platform/pantil/controls.h"

namespace pantil {

namespace {

// Null while no control has the capture; the pointer doesn't own the control.
TControl* captureControl = nullptr;

}  // namespace

void TControl::SetDesigning(bool Value, bool SetChildren) {
  rtl::TComponentState state = ComponentState();
  if (Value)
    state.Include(rtl::csDesigning);
  else
    state.Exclude(rtl::csDesigning);
  SetComponentState(state);
  if (!SetChildren) return;
  // Walks the component list rather than the visual children. A component that is not a TControl
  // is passed over, together with whatever it holds.
  for (Integer i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(Components(i))) control->SetDesigning(Value, true);
}

TControl* GetCaptureControl() {
  return captureControl;
}

void SetCaptureControl(TControl* Control) {
  captureControl = Control;
}

}  // namespace pantil
