/*
 * Gives labels, push buttons, check boxes, radio buttons and group boxes their behaviour on top of
 * the control base classes. A label measures its caption again when its text, font or sizing
 * options change, and when wrapped also on a resize; a flag keeps these recomputations from
 * nesting. Check boxes and radio buttons bring user input and code to one setter, which returns at
 * once for an unchanged value and stores a new one before any Click, so handlers read the new
 * state.
 */
#include "platform/pantil/stdctrls.h"

#include "platform/pantil/forms.h"
#include "platform/rtl/scopeguard.h"

namespace pantil {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 65, 17);
  AdjustBounds();
}

void TLabel::SetAutoSize(bool Value) {
  if (autoSize_ == Value) return;
  autoSize_ = Value;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool Value) {
  if (wordWrap_ == Value) return;
  wordWrap_ = Value;
  AdjustBounds();
}

// The label does not own the control, so it asks for notice of its removal; Notification then
// clears the pointer before it can dangle.
void TLabel::SetFocusControl(TWinControl* Value) {
  if (focusControl_ == Value) return;
  if (focusControl_) RemoveFreeNotification(focusControl_);
  focusControl_ = Value;
  if (Value) FreeNotification(Value);
}

void TLabel::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TLabel::TextChanged() {
  AdjustBounds();
}

void TLabel::FontChanged() {
  AdjustBounds();
}

void TLabel::Resize() {
  // A wrapped label's height follows its width.
  if (wordWrap_) AdjustBounds();
  TGraphicControl::Resize();
}

// Resize comes back here for a wrapped label, so adjusting_ turns nested calls away. A wrapped
// label keeps its width and changes only its height; otherwise the limit of 0 means no wrapping
// and the text sets both.
void TLabel::AdjustBounds() {
  if (!autoSize_ || adjusting_) return;
  adjusting_ = true;
  rtl::TScopeExit cleanUp([&] { adjusting_ = false; });
  // An empty caption still takes the height of a line.
  const String& text = Caption().empty() ? String(u" ") : Caption();
  const TSize extent = TextBlockExtent(Font()->Data(), text, wordWrap_ ? Width() : 0);
  SetBounds(Left(), Top(), wordWrap_ ? Width() : extent.cx, extent.cy);
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
  // Set before the base Click, so code run from there can still replace the form's result.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

void TButton::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY) {
    const bool mine = (Message.WParam == VK_RETURN && default_) || (Message.WParam == VK_ESCAPE && cancel_);
    if (mine && Enabled() && Visible()) {
      Message.Result = 1;
      Click();
    }
    // Dialog keys stop here even when this button does not take them; Result then stays as it
    // came.
    return;
  }
  TWinControl::WndProc(Message);
}

void TButton::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if ((Key == VK_RETURN || Key == VK_SPACE) && Shift.Empty()) {
    Key = 0;
    Click();
  }
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetState(TCheckBoxState Value) {
  if (state_ == Value) return;
  state_ = Value;
  Click();
}

void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked:
      SetState(allowGrayed_ ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCheckBox::KeyPress(Char& Key) {
  TWinControl::KeyPress(Key);
  if (Key == u' ') Toggle();
}

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool Value) {
  if (checked_ == Value) return;
  checked_ = Value;
  // Tab reaches a group of radio buttons at its checked one.
  SetTabStop(Value);
  if (!Value) return;
  if (TWinControl* parent = Parent()) {
    // With A checked, checking B calls A's SetChecked(false), which returns before this loop: A
    // loses its tab stop without a Click, and only B clicks.
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
      if (sibling && sibling != this) sibling->SetChecked(false);
    }
  }
  Click();
}

void TRadioButton::KeyPress(Char& Key) {
  TWinControl::KeyPress(Key);
  if (Key == u' ') SetChecked(true);
}

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 105);
}

}  // namespace pantil
