// Combo boxes: the chosen item, the text it shows, and the user's choices
// and typing.
#include <algorithm>

#include "platform/pantil/stdctrls.h"
#include "platform/rtl/scopeguard.h"

namespace pantil {

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), items_(*this) {
  SetTabStop(true);
  SetBounds(0, 0, 145, 0);
}

TComboBox::~TComboBox() = default;

// The requested height is dropped in favour of the one the font needs, which is why the
// constructor can pass 0 and FontChanged can pass the old height.
void TComboBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, EditHeight(*Font()));
}

void TComboBox::FontChanged() {
  SetBounds(Left(), Top(), Width(), Height());
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  // A drop-down list may show only an item's string, so typed text gives way to the chosen item,
  // or to nothing at index -1.
  if (style_ == csDropDownList) ChooseItem(itemIndex_);
}

void TComboBox::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  sorted_ = Value;
  if (sorted_) items_.Sort();
}

void TComboBox::SetItemIndex(Integer Value) {
  ChooseItem(Value >= 0 && Value < items_.Count() ? Value : -1);
}

void TComboBox::ChooseItem(Integer Index) {
  itemIndex_ = Index;
  ShowText(Index >= 0 ? items_.Strings(Index) : String(), false);
}

// showing_ tells TextChanged that the index is already settled; looking the text up again could
// land on another item with the same string. Both flags return to their earlier values, not to
// false, so nested calls work.
void TComboBox::ShowText(const String& Value, bool KeepCaret) {
  const bool showing = std::exchange(showing_, true);
  const bool keepCaret = std::exchange(keepCaret_, KeepCaret);
  rtl::TScopeExit cleanUp([&] {
    showing_ = showing;
    keepCaret_ = keepCaret;
  });
  SetText(Value);
}

// Text that did not come from ShowText picks the matching item, or -1. An editable box keeps
// unmatched text, while a drop-down list goes through ChooseItem, which empties it; the nested
// call ends at the showing_ test.
void TComboBox::TextChanged() {
  if (!keepCaret_) editing_.CaretToEnd(Text());
  if (showing_) return;
  const Integer index = items_.IndexOf(Text());
  if (style_ == csDropDownList) {
    ChooseItem(index);
  } else {
    itemIndex_ = index;
  }
}

void TComboBox::SetSelStart(Integer Value) {
  editing_.Select(Text(), Value, 0);
}

void TComboBox::SetSelLength(Integer Value) {
  editing_.Select(Text(), editing_.SelStart(), Value);
}

void TComboBox::SelectAll() {
  editing_.Select(Text(), 0, static_cast<Integer>(Text().size()));
}

void TComboBox::ItemInserted(Integer Index) {
  // With item 2 chosen, an insertion at 2 pushes it to 3. An index of -1 stays, as Index is at
  // least 0.
  if (itemIndex_ >= Index) ++itemIndex_;
}

void TComboBox::ItemDeleted(Integer Index) {
  if (itemIndex_ > Index) {
    --itemIndex_;
  } else if (itemIndex_ == Index) {
    // A drop-down list shows no text without a chosen item; a typed text stays.
    if (style_ == csDropDownList) {
      ChooseItem(-1);
    } else {
      itemIndex_ = -1;
    }
  }
}

void TComboBox::ItemsCleared() {
  // Emptying the list empties the text box too.
  ChooseItem(-1);
}

void TComboBox::ItemsChanged() {
  // The chosen string itself may have been replaced, so a drop-down list shows it afresh.
  if (style_ == csDropDownList) ChooseItem(itemIndex_);
}

void TComboBox::SimulateSelect(Integer Index) {
  SimulateInput([this, Index] {
    UserSelect(Index);
    SetDroppedDown(false);
  });
}

void TComboBox::SetDroppedDown(bool Value) {
  if (droppedDown_ == Value) return;
  droppedDown_ = Value;
  // The notice passes through WndProc, which calls DropDown or CloseUp; droppedDown_ already holds
  // the new state by then.
  Perform(CN_COMMAND, MakeWParam(0, Value ? CBN_DROPDOWN : CBN_CLOSEUP), 0);
}

void TComboBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      if (HiWord(Message.WParam) == CBN_DROPDOWN) DropDown();
      if (HiWord(Message.WParam) == CBN_CLOSEUP) CloseUp();
      break;
    case CB_GETDROPPEDWIDTH:
      // The list is never reported narrower than the box: at a width of 145, a stored 100 gives
      // 145 and a stored 200 gives 200.
      Message.Result = std::max(droppedWidth_, Width());
      break;
    case CB_SETDROPPEDWIDTH:
      droppedWidth_ = static_cast<Integer>(Message.WParam);
      Message.Result = std::max(droppedWidth_, Width());
      break;
    case EM_SETREADONLY:
      editReadOnly_ = Message.WParam != 0;
      Message.Result = 1;
      break;
    default:
      TWinControl::WndProc(Message);
      break;
  }
}

void TComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TComboBox::UserSelect(Integer Index) {
  SetItemIndex(Index);
  Click();
  Select();
}

// OnSelect takes the place of OnChange: Change runs only when no OnSelect is set.
void TComboBox::Select() {
  if (OnSelect) {
    OnSelect(this);
  } else {
    Change();
  }
}

void TComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TComboBox::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (!Shift.Empty() || (Key != VK_UP && Key != VK_DOWN)) return;
  const Integer next = Key == VK_UP ? itemIndex_ - 1 : itemIndex_ + 1;
  // The key is taken even when there is nowhere to go. From -1, Down leads to 0, while Up gives -2
  // and chooses nothing.
  Key = 0;
  if (next >= 0 && next < items_.Count()) UserSelect(next);
}

void TComboBox::KeyPress(Char& Key) {
  TWinControl::KeyPress(Key);
  if (style_ == csDropDownList || editReadOnly_ || Key == 0) return;
  String text = Text();
  if (!editing_.Type(text, Key, maxLength_)) return;
  // Type has already placed the caret for the new text, so TextChanged must not send it to the
  // end. The flag is restored before Change, so Text set by a handler gets the usual caret at its
  // end.
  const bool keepCaret = std::exchange(keepCaret_, true);
  {
    rtl::TScopeExit cleanUp([&] { keepCaret_ = keepCaret; });
    SetText(text);
  }
  Change();
}

}  // namespace pantil
