// Hints: whether a control shows them, what the hint window would show when
// the mouse rests on a control, and the mouse entering and leaving it.
#include "platform/pantil/controls.h"
#include "platform/pantil/forms.h"

namespace pantil {

namespace {

// How far below the mouse the hint window starts, clear of the cursor.
constexpr Integer kCursorHeight = 20;

}  // namespace

String GetShortHint(const String& Hint) {
  const auto bar = Hint.find(u'|');
  return bar == String::npos ? Hint : Hint.substr(0, bar);
}

String GetLongHint(const String& Hint) {
  const auto bar = Hint.find(u'|');
  return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

bool TControl::ShowHint() const {
  return parentShowHint_ && parent_ ? parent_->ShowHint() : showHint_;
}

void TControl::SetShowHint(bool Value) {
  showHint_ = Value;
  parentShowHint_ = false;
}

void TControl::SimulateMouseEnter() {
  SimulateInput([this] { Perform(CM_MOUSEENTER, 0, 0); });
}

void TControl::SimulateMouseLeave() {
  SimulateInput([this] { Perform(CM_MOUSELEAVE, 0, 0); });
}

std::optional<THintInfo> TControl::SimulateHint(TPoint Pos) {
  TControl* control = this;
  while (control && !control->ShowHint()) control = control->parent_;
  if (!control) return std::nullopt;
  const TPoint screen = ClientToScreen(Pos);
  THintInfo info;
  info.HintControl = control;
  info.CursorPos = control->ScreenToClient(screen);
  info.CursorRect = control->ClientRect();
  info.HintPos = {screen.X, screen.Y + kCursorHeight};
  info.HideTimeout = Application ? Application->HintHidePause() : 0;
  const TControl* hinted = control;
  while (hinted->parent_ && hinted->hint_.empty()) hinted = hinted->parent_;
  info.HintStr = GetShortHint(hinted->hint_);
  if (control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0 || info.HintStr.empty())
    return std::nullopt;
  return info;
}

}  // namespace pantil
