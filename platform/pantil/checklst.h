// The check list box: a list of texts, each with a check box, one of them
// the current item.
#pragma once

#include "platform/pantil/controls.h"
#include "platform/pantil/graphics.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_items.h"
#include "platform/rtl/stringlist.h"

namespace pantil {

// An item of a check list box: its check state and enabled flag move with
// its string.
struct TCheckListItem : TListControlItem {
  TCheckBoxState State = cbUnchecked;
  bool Enabled = true;
};

class TCheckListBox : public TCustomControl, private TListItemsOwner {
 public:
  explicit TCheckListBox(TComponent* AOwner);
  ~TCheckListBox() override;

  rtl::TStrings& Items() { return items_; }
  const rtl::TStrings& Items() const { return items_; }
  void SetItems(const rtl::TStrings& Value) { items_.Assign(Value); }

  // A bad Index raises EStringListError "List index out of bounds (<Index>)".
  // Setting a state in code does not run OnClickCheck.
  bool Checked(Integer Index) const { return State(Index) == cbChecked; }
  void SetChecked(Integer Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State(Integer Index) const;
  void SetState(Integer Index, TCheckBoxState Value);
  bool ItemEnabled(Integer Index) const;
  void SetItemEnabled(Integer Index, bool Value);
  // Whether a user's toggle passes through the grayed state.
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }

  // The current item; -1 for none. Setting an index outside the items makes
  // it -1. Setting it in code does not run OnClick.
  Integer ItemIndex() const { return itemIndex_; }
  void SetItemIndex(Integer Value);
  // Switching it on sorts the items (letter case ignored).
  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);

  // The height of an item: the text height of the font. The check box of an
  // item takes CheckWidth pixels at its left.
  Integer ItemHeight() const;
  static constexpr Integer CheckWidth = 15;
  // The item at client position (X, Y); -1 below the last item.
  Integer ItemAtPos(TPoint Pos) const;

  // Runs after a user toggled an item's check box.
  TNotifyEvent OnClickCheck;

 protected:
  // A left click on an item makes it current (OnClick) and, on its check
  // box, toggles it.
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The click itself was handled with the button press.
  void UserClick() override {}
  // Space toggles the current item.
  void KeyPress(Char& Key) override;
  // Each item: its check box framed (filled when checked, button face when
  // grayed) and its text after it, in the grey-text colour when disabled.
  void Paint() override;

 private:
  // A user's toggle of an enabled item: unchecked, (grayed,) checked, then
  // OnClickCheck.
  void ToggleClickCheck(Integer Index);
  // Keep ItemIndex on its item when items come and go; deleting the
  // current item leaves none current.
  bool ItemsSorted() const override { return sorted_; }
  void ItemInserted(Integer Index) override;
  void ItemDeleted(Integer Index) override;
  void ItemsCleared() override;
  void ItemsChanged() override { Invalidate(); }

  TListControlItems<TCheckListItem> items_;
  Integer itemIndex_ = -1;
  bool sorted_ = false;
  bool allowGrayed_ = false;
};

}  // namespace pantil
