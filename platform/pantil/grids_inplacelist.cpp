// The in-place editor with an ellipsis button or a drop-down pick list.
#include "platform/pantil/consts.h"
#include "platform/pantil/grids_customgrid.h"

namespace pantil {

// Runs the button and the drop-down list of the in-place editor. Filling the editor for a cell
// closes the list, forgets its loaded items and asks the grid for the style; that style then
// decides whether a key or a click opens the list or runs the ellipsis handler. Items are loaded
// as the list opens, and a chosen item becomes the text in CloseUp. Keys not taken here go on to
// TInplaceEdit, while mouse events go on in either case.
TInplaceEditList::TInplaceEditList(TComponent* AOwner) : TInplaceEdit(AOwner), pickList_(new TListBox(this)) {}

TInplaceEditList::~TInplaceEditList() = default;

TRect TInplaceEditList::ButtonRect() const {
  if (editStyle_ == esSimple) return {};
  return Rect(Width() - buttonWidth_, 0, Width(), Height());
}

bool TInplaceEditList::OverButton(Integer X, Integer Y) const {
  return editStyle_ != esSimple && PtInRect(ButtonRect(), Point(X, Y));
}

void TInplaceEditList::UpdateContents() {
  // The list closes before the text is refilled, so an item chosen for the previous cell is not
  // taken over.
  CloseUp(false);
  pickListLoaded_ = false;
  editStyle_ = Grid() ? Grid()->GetEditStyle(Grid()->Col(), Grid()->Row()) : esSimple;
  TInplaceEdit::UpdateContents();
}

void TInplaceEditList::DoEditButtonClick() {
  if (OnEditButtonClick) OnEditButtonClick(Grid());
}

void TInplaceEditList::DoGetPickListItems() {
  if (pickListLoaded_) return;
  if (OnGetPickListItems && Grid()) {
    pickList_->Items().Clear();
    OnGetPickListItems(Grid()->Col(), Grid()->Row(), &pickList_->Items());
  }
  // An empty list does not count as loaded, so the next DropDown asks the handler again.
  pickListLoaded_ = pickList_->Items().Count() > 0;
}

void TInplaceEditList::DropDown() {
  if (editStyle_ != esPickList || listVisible_) return;
  DoGetPickListItems();
  // IndexOf gives -1 when no item equals the text; CloseUp(true) then keeps the text unless an
  // item has been chosen since.
  pickList_->SetItemIndex(pickList_->Items().IndexOf(Text()));
  listVisible_ = true;
}

void TInplaceEditList::CloseUp(bool Accept) {
  if (!listVisible_) return;
  listVisible_ = false;
  const Integer chosen = pickList_->ItemIndex();
  if (!Accept || chosen < 0) return;
  SetText(pickList_->Items().Strings(chosen));
  SelectAll();
}

void TInplaceEditList::SimulatePickListSelect(Integer Index) {
  SimulateInput([this, Index] {
    DropDown();
    // DropDown does nothing for the other styles, and the pick then ends without checking Index.
    if (!listVisible_) return;
    if (Index < 0 || Index >= pickList_->Items().Count()) throw rtl::EListError(SListIndexError, {Index});
    pickList_->SetItemIndex(Index);
    CloseUp(true);
  });
}

void TInplaceEditList::KeyDown(Word& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  if (listVisible_) {
    switch (Key) {
      case VK_UP:
      case VK_DOWN:
        if (alt) {
          CloseUp(false);
        } else {
          // With nothing chosen the index is -1: Down gives item 0, Up gives -2 and is ignored. At
          // either end of the list the choice stays put.
          const Integer index = pickList_->ItemIndex() + (Key == VK_DOWN ? 1 : -1);
          if (index >= 0 && index < pickList_->Items().Count()) pickList_->SetItemIndex(index);
        }
        Key = 0;
        return;
      case VK_F4:
      case VK_ESCAPE:
      case VK_RETURN:
        CloseUp(Key == VK_RETURN);
        // Return and Escape also type a character, which the list took.
        killChar_ = Key != VK_F4;
        Key = 0;
        return;
      default:
        break;
    }
  } else if (editStyle_ == esPickList && (Key == VK_F4 || (alt && (Key == VK_UP || Key == VK_DOWN)))) {
    DropDown();
    Key = 0;
    return;
  } else if (editStyle_ == esEllipsis && Key == VK_RETURN && Shift == TShiftState{ssCtrl}) {
    DoEditButtonClick();
    Key = 0;
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::KeyPress(Char& Key) {
  if (killChar_) {
    killChar_ = false;
    Key = 0;
    return;
  }
  TInplaceEdit::KeyPress(Key);
}

void TInplaceEditList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && OverButton(X, Y)) {
    if (editStyle_ == esPickList) {
      if (listVisible_)
        CloseUp(false);
      else
        DropDown();
    } else {
      buttonPressed_ = true;
    }
  }
  TInplaceEdit::MouseDown(Button, Shift, X, Y);
}

void TInplaceEditList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (buttonPressed_ && Button == mbLeft) {
    // Cleared wherever the button comes up, so a press released off the ellipsis runs nothing and
    // leaves no state behind.
    buttonPressed_ = false;
    if (OverButton(X, Y)) DoEditButtonClick();
  }
  TInplaceEdit::MouseUp(Button, Shift, X, Y);
}

}  // namespace pantil
