#include "platform/pantil/extctrls_timer.h"

#include "platform/pantil/consts.h"
#include "platform/pantil/forms.h"

namespace pantil {

TTimer::TTimer(rtl::TComponent* AOwner) : TComponent(AOwner) {
  if (!Application) throw rtl::EInvalidOperation(SNotStarted);
  Application->RegisterTimer(this);
}

TTimer::~TTimer() {
  if (Application) Application->UnregisterTimer(this);
}

void TTimer::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  Rearm();
}

void TTimer::SetInterval(rtl::Cardinal Value) {
  if (interval_ == Value) return;
  interval_ = Value;
  Rearm();
}

void TTimer::Rearm() {
  if (Application) Application->ArmTimer(this);
}

void TTimer::Timer() {
  // A copy, so a handler that frees its own timer returns through a live
  // handler.
  const rtl::TNotifyEvent handler = OnTimer;
  if (handler) handler(this);
}

}  // namespace pantil
