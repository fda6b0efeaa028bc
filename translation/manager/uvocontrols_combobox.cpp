// The grid's in-place combo box: the list fitted to its items, the close-up
// it reports itself, and the keys it hands to the grid.
#include <algorithm>

#include "platform/pantil/forms.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

namespace {

// The keys that move between cells or end the editing.
bool IsGridKey(Word Key) {
  switch (Key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

// ComboKeyForwarding is set for the duration of one handed-over key.
class TForwardingKey {
 public:
  // The destructor clears the flag even when the grid's key handler throws.
  TForwardingKey() { ComboKeyForwarding = true; }
  ~TForwardingKey() { ComboKeyForwarding = false; }
  TForwardingKey(const TForwardingKey&) = delete;
  TForwardingKey& operator=(const TForwardingKey&) = delete;
};

}  // namespace

TUVOComboBox::TUVOComboBox(TComponent* AOwner) : TComboBox(AOwner) {}

// The free notification lets the box forget a grid that is destroyed first; the old grid's
// registration is dropped before the new one is made.
void TUVOComboBox::SetGridControl(TUVOGrid* Value) {
  if (FGridControl) RemoveFreeNotification(FGridControl);
  FGridControl = Value;
  if (Value) FreeNotification(Value);
}

void TUVOComboBox::Notification(TComponent* AComponent, TOperation Operation) {
  TComboBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FGridControl) FGridControl = nullptr;
}

void TUVOComboBox::SetReadOnly(bool Value) {
  if (FReadOnly == Value) return;
  FReadOnly = Value;
  // Without a window handle the value is only stored, so setting it does not force the window into
  // existence.
  if (HandleAllocated() && !ComponentState().Contains(csDesigning)) SendMessage(Handle(), EM_SETREADONLY, Value, 0);
}

void TUVOComboBox::WndProc(TMessage& Message) {
  const bool notification = Message.Msg == CN_COMMAND;
  // The close-up is reported here and kept from the base class. A drop-down goes to the base class
  // first, so the list is measured after that handling has run.
  if (notification && HiWord(Message.WParam) == CBN_CLOSEUP) {
    if (OnCloseUp) OnCloseUp(this);
    return;
  }
  TComboBox::WndProc(Message);
  if (notification && HiWord(Message.WParam) == CBN_DROPDOWN) FitDroppedWidth();
}

void TUVOComboBox::FitDroppedWidth() {
  if (!FAdjustDroppedWidth) return;
  // Measured as the parent form's canvas measures: in the form's font.
  const TCustomForm* form = GetParentForm(this);
  const TFont& font = form ? *form->Font() : *Font();
  // The width is the widest text plus 2, a scroll bar if the list is longer than the drop-down,
  // and 4 pixels scaled from 96 dpi. At 96 dpi, a widest text of 100 with a 17-pixel scroll bar
  // gives 100 + 2 + 17 + 4 = 123; an empty list gives 6.
  Integer widest = 0;
  for (Integer i = 0; i < Items().Count(); ++i) widest = std::max(widest, MeasureText(font, Items().Strings(i)).cx);
  Integer width = widest + 2;
  if (Items().Count() > DropDownCount()) width += GetSystemMetrics(SM_CXVSCROLL);
  width += PPI96(4, 96);
  Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void TUVOComboBox::KeyDown(Word& Key, TShiftState Shift) {
  // While the list is down, the arrows, Enter and Escape must work on the list, and Alt
  // combinations such as Alt+Down belong to the box, so neither is forwarded. A forwarded key is
  // zeroed afterwards, whatever the grid did with it.
  if (FGridControl && IsGridKey(Key) && !DroppedDown() && !Shift.Contains(ssAlt)) {
    TForwardingKey forwarding;
    FGridControl->KeyDown(Key, Shift);
    Key = 0;
    return;
  }
  TComboBox::KeyDown(Key, Shift);
}

void TUVOComboBox::KeyPress(Char& Key) {
  if (FGridControl) {
    // With a grid attached, characters bypass the base class entirely; key releases are treated
    // the same way, without the filter KeyDown applies.
    FGridControl->KeyPress(Key);
  } else {
    TComboBox::KeyPress(Key);
  }
}

void TUVOComboBox::KeyUp(Word& Key, TShiftState Shift) {
  if (FGridControl) {
    FGridControl->KeyUp(Key, Shift);
  } else {
    TComboBox::KeyUp(Key, Shift);
  }
}

}  // namespace uvobase
