// Input: how mouse and key messages become the controls' events, and the
// simulated input tests send.

#include "platform/pantil/controls.h"
#include "platform/pantil/controls_actionlink.h"
#include "platform/pantil/forms.h"

namespace pantil {

namespace {

// The Shift, Ctrl and Alt keys held while simulated input is delivered, as a
// real message loop reads them from the keyboard state.
TShiftState heldKeys;

// Sets the held keys for one scope and puts the earlier ones back, also when an exception leaves
// it. Simulated input started inside a handler therefore doesn't disturb the keys of the outer
// one.
class HoldKeys {
 public:
  // The product of two sets is their intersection: {ssShift, ssLeft} leaves {ssShift}, since
  // buttons travel in the message.
  explicit HoldKeys(TShiftState Shift) : saved_(heldKeys) { heldKeys = Shift * TShiftState{ssShift, ssCtrl, ssAlt}; }
  ~HoldKeys() { heldKeys = saved_; }
  HoldKeys(const HoldKeys&) = delete;
  HoldKeys& operator=(const HoldKeys&) = delete;

 private:
  TShiftState saved_;
};

// Mouse messages have no bit for Alt, so it comes from heldKeys and the rest from the message.
// With Alt held, MK_SHIFT | MK_LBUTTON gives {ssAlt, ssShift, ssLeft}.
TShiftState MouseShift(WPARAM Keys) {
  TShiftState shift = heldKeys * TShiftState{ssAlt};
  if (Keys & MK_SHIFT) shift.Include(ssShift);
  if (Keys & MK_CONTROL) shift.Include(ssCtrl);
  if (Keys & MK_LBUTTON) shift.Include(ssLeft);
  if (Keys & MK_RBUTTON) shift.Include(ssRight);
  if (Keys & MK_MBUTTON) shift.Include(ssMiddle);
  return shift;
}

// The reverse of MouseShift, except that ssAlt is lost here; callers set up HoldKeys first so that
// it still arrives.
WPARAM MouseKeys(TShiftState Shift) {
  WPARAM keys = 0;
  if (Shift.Contains(ssShift)) keys |= MK_SHIFT;
  if (Shift.Contains(ssCtrl)) keys |= MK_CONTROL;
  if (Shift.Contains(ssLeft)) keys |= MK_LBUTTON;
  if (Shift.Contains(ssRight)) keys |= MK_RBUTTON;
  if (Shift.Contains(ssMiddle)) keys |= MK_MBUTTON;
  return keys;
}

WPARAM ButtonKey(TMouseButton Button) {
  switch (Button) {
    case mbLeft:
      return MK_LBUTTON;
    case mbRight:
      return MK_RBUTTON;
    default:
      return MK_MBUTTON;
  }
}

// The character a key types on a plain keyboard layout; 0 for none.
Char TypedChar(Word Key, TShiftState Shift) {
  // With Ctrl or Alt down no character is typed, and SimulateKey then sends no WM_CHAR.
  if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return 0;
  switch (Key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_BACK:
    case VK_TAB:
    case VK_SPACE:
      return static_cast<Char>(Key);
    default:
      break;
  }
  // What a shifted digit types differs between keyboard layouts, so it counts as no character.
  if (Key >= '0' && Key <= '9') return Shift.Contains(ssShift) ? 0 : static_cast<Char>(Key);
  // Letter keys carry the capital's code: 'A' is 65, and without Shift 65 - 65 + 97 gives 'a'.
  if (Key >= 'A' && Key <= 'Z') return static_cast<Char>(Shift.Contains(ssShift) ? Key : Key - 'A' + 'a');
  return 0;
}

// A user reaches a control only when it and its parents are visible and
// enabled; the form itself need not be shown.
bool AcceptsInput(const TControl* Control) {
  for (const TControl* c = Control; c; c = c->Parent()) {
    if (!c->Enabled()) return false;
    if (c->Parent() && !c->Visible()) return false;
  }
  return true;
}

}  // namespace

// Mouse buttons are not in this set, and it is empty outside simulated input that holds keys.
TShiftState GetShiftState() {
  return heldKeys;
}

// The designer gets the message first. When it takes it, WndProc doesn't run and the result is
// what the designer left in the message.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  if (!OfferToDesigner(*this, message)) WndProc(message);
  return message.Result;
}

// Delivers one message as a message loop would and tells whether the control survived it. An
// exception goes to Application, or on to the caller when there is none. One that was handled
// still gives true if the control lives, so a sequence of messages carries on.
bool TControl::Input(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A handler may destroy the control. The weak pointer lives on the stack and can be asked
  // afterwards, when touching a member would be invalid.
  const std::weak_ptr<TControl*> alive = life_;
  try {
    Perform(Msg, WParam, LParam);
  } catch (...) {
    if (!Application) throw;
    Application->HandleException(alive.expired() ? nullptr : this);
  }
  return !alive.expired();
}

// Guards an arbitrary action the way Input guards a message, but checks first that a user could
// reach the control.
void TControl::SimulateInput(const std::function<void()>& Action) {
  if (!AcceptsInput(this)) return;
  const std::weak_ptr<TControl*> alive = life_;
  try {
    Action();
  } catch (...) {
    if (!Application) throw;
    Application->HandleException(alive.expired() ? nullptr : this);
  }
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      MouseMessage(Message);
      break;
    case WM_CONTEXTMENU:
      WMContextMenu(Message);
      break;
    default:
      break;
  }
}

void TControl::MouseMessage(TMessage& Message) {
  // A disabled control drops mouse messages even when they are sent straight through Perform.
  if (!enabled_) return;
  const Integer x = LParamLoSigned(Message.LParam);
  const Integer y = LParamHiSigned(Message.LParam);
  TShiftState shift = MouseShift(Message.WParam);
  const std::weak_ptr<TControl*> alive = life_;
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      MouseMove(shift, x, y);
      break;
    case WM_LBUTTONDOWN:
      clicking_ = true;
      MouseDown(mbLeft, shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      // The second press counts as a press too, so a full double-click gives UserClick, DblClick
      // and UserClick again.
      clicking_ = true;
      DblClick();
      if (alive.expired()) return;
      MouseDown(mbLeft, shift.Include(ssDouble), x, y);
      break;
    case WM_LBUTTONUP: {
      const bool clicked = clicking_;
      // Cleared before UserClick, which may destroy the control or send it more input. A release
      // without a press, or outside the client area, doesn't click.
      clicking_ = false;
      // The click comes first, as a button reports it when released.
      if (clicked && PtInRect(ClientRect(), Point(x, y))) {
        UserClick();
        if (alive.expired()) return;
      }
      MouseUp(mbLeft, shift, x, y);
      break;
    }
    case WM_RBUTTONDOWN:
      MouseDown(mbRight, shift, x, y);
      break;
    case WM_RBUTTONDBLCLK:
      MouseDown(mbRight, shift.Include(ssDouble), x, y);
      break;
    case WM_RBUTTONUP: {
      MouseUp(mbRight, shift, x, y);
      if (alive.expired()) return;
      // Releasing the right button asks for the context menu, at the
      // screen point.
      const TPoint at = ClientToScreen(Point(x, y));
      Perform(WM_CONTEXTMENU, 0, MakeLParam(at.X, at.Y));
      break;
    }
    case WM_MBUTTONDOWN:
      MouseDown(mbMiddle, shift, x, y);
      break;
    case WM_MBUTTONDBLCLK:
      MouseDown(mbMiddle, shift.Include(ssDouble), x, y);
      break;
    case WM_MBUTTONUP:
      MouseUp(mbMiddle, shift, x, y);
      break;
    default:
      break;
  }
}

void TControl::Click() {
  // A handler takes the place of the action: with both present, the action runs only if the
  // handler executes it.
  if (OnClick)
    OnClick(this);
  else if (actionLink_)
    actionLink_->Execute();
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::SimulateClick() {
  if (!AcceptsInput(this)) return;
  // The middle of the control, rounded down: a width of 75 gives 37.
  const LPARAM at = MakeLParam(width_ / 2, height_ / 2);
  // The release is sent only if the control outlived the press.
  if (Input(WM_LBUTTONDOWN, MK_LBUTTON, at)) Input(WM_LBUTTONUP, 0, at);
}

void TControl::SimulateDblClick() {
  SimulateMouseDblClick({}, width_ / 2, height_ / 2);
}

void TControl::SimulateMouseDblClick(TShiftState Shift, Integer X, Integer Y) {
  if (!AcceptsInput(this)) return;
  // Held for the whole sequence, so handlers of all four messages see the same keys.
  HoldKeys hold(Shift);
  const LPARAM at = MakeLParam(X, Y);
  const WPARAM keys = MouseKeys(Shift);
  // The system's sequence: a click, then the double-click message and a
  // second release.
  if (Input(WM_LBUTTONDOWN, keys | MK_LBUTTON, at) && Input(WM_LBUTTONUP, keys, at) &&
      Input(WM_LBUTTONDBLCLK, keys | MK_LBUTTON, at))
    Input(WM_LBUTTONUP, keys, at);
}

void TControl::SimulateMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!AcceptsInput(this)) return;
  HoldKeys hold(Shift);
  const UINT msg = Button == mbLeft ? WM_LBUTTONDOWN : Button == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  // A press reports its own button as down, while SimulateMouseUp adds no such bit because the
  // button is up by then.
  Input(msg, MouseKeys(Shift) | ButtonKey(Button), MakeLParam(X, Y));
}

void TControl::SimulateMouseMove(TShiftState Shift, Integer X, Integer Y) {
  // The control that captured the mouse hears it even while it is hidden.
  if (GetCaptureControl() != this && !AcceptsInput(this)) return;
  HoldKeys hold(Shift);
  Input(WM_MOUSEMOVE, MouseKeys(Shift), MakeLParam(X, Y));
}

void TControl::SimulateMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // As with moves, the capturing control hears the release even when hidden. If it is itself
  // disabled, MouseMessage still drops it.
  if (GetCaptureControl() != this && !AcceptsInput(this)) return;
  HoldKeys hold(Shift);
  const UINT msg = Button == mbLeft ? WM_LBUTTONUP : Button == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP;
  Input(msg, MouseKeys(Shift), MakeLParam(X, Y));
}

// Key messages end here; everything else falls through to the mouse and context menu handling of
// TControl.
void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      KeyMessage(Message);
      break;
    default:
      TControl::WndProc(Message);
      break;
  }
}

void TWinControl::KeyMessage(TMessage& Message) {
  TCustomForm* form = GetParentForm(this);
  // Null when the form itself is the receiver, which would otherwise hear each key twice.
  TWinControl* preview = form && form != this && form->KeyPreview() ? form : nullptr;
  const std::weak_ptr<TControl*> alive = life_;
  const TShiftState shift = heldKeys;
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      Word key = static_cast<Word>(Message.WParam);
      if (preview) {
        preview->KeyDown(key, shift);
        // Handlers get the key by reference and swallow it by setting it to 0. The control may
        // also be gone by now, so both are checked before going on.
        if (key == 0 || alive.expired()) return;
      }
      KeyDown(key, shift);
      if (key == 0 || alive.expired()) return;
      // Runs last, so a handler that zeroes Return or Escape keeps it from the form's dialog
      // handling. The key tested is the one the handlers left, and with Shift, Ctrl or Alt held it
      // is not offered.
      if (form && (key == VK_RETURN || key == VK_ESCAPE) && shift.Empty()) form->DialogKey(key);
      break;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      Char ch = static_cast<Char>(Message.WParam);
      if (preview) {
        preview->KeyPress(ch);
        if (ch == 0 || alive.expired()) return;
      }
      KeyPress(ch);
      break;
    }
    default: {
      Word key = static_cast<Word>(Message.WParam);
      if (preview) {
        preview->KeyUp(key, shift);
        if (key == 0 || alive.expired()) return;
      }
      KeyUp(key, shift);
      break;
    }
  }
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// Sends key down, the typed character if there is one, then key up, stopping once the control is
// destroyed. Shift with 'A' gives WM_KEYDOWN, WM_CHAR 'A' and WM_KEYUP; Alt with 'A' gives only
// the two WM_SYSKEY messages.
void TWinControl::SimulateKey(Word Key, TShiftState Shift) {
  if (!AcceptsInput(this)) return;
  HoldKeys hold(Shift);
  const bool alt = Shift.Contains(ssAlt);
  if (!Input(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, Key, 0)) return;
  if (const Char ch = TypedChar(Key, Shift); ch != 0 && !Input(WM_CHAR, ch, 0)) return;
  Input(alt ? WM_SYSKEYUP : WM_KEYUP, Key, 0);
}

// Sends the character alone, without key down or up, so it can also deliver characters that
// TypedChar doesn't produce.
void TWinControl::SimulateKeyPress(Char Key) {
  if (!AcceptsInput(this)) return;
  Input(WM_CHAR, Key, 0);
}

}  // namespace pantil
