// Radio groups: a group box holding one radio button per item, in columns.
#pragma once

#include <vector>

#include "platform/pantil/stdctrls.h"
#include "platform/rtl/stringlist.h"

namespace pantil {

// The group's buttons are its children, one per item in item order; they
// are rebuilt whenever the items change. ItemIndex is the checked button's
// item. OnClick runs whenever a button becomes checked: when the user
// clicks one and when ItemIndex is set in code.
class TRadioGroup : public TGroupBox {
 public:
  // 185 x 105 pixels, one column, no item chosen.
  explicit TRadioGroup(TComponent* AOwner);
  ~TRadioGroup() override;

  rtl::TStrings& Items() { return items_; }
  const rtl::TStrings& Items() const { return items_; }
  void SetItems(const rtl::TStrings& Value) { items_.Assign(Value); }
  // -1 for none; values beyond the items are brought within -1..Count-1.
  // When items are removed beyond it, it moves to the last item.
  Integer ItemIndex() const { return itemIndex_; }
  void SetItemIndex(Integer Value);
  // The buttons are laid out down Columns columns of equal width (1 to 16),
  // filling each column before the next, below the caption.
  Integer Columns() const { return columns_; }
  void SetColumns(Integer Value);

  // The button of item Index; raises EListError "List index out of bounds
  // (<Index>)" outside the items.
  TRadioButton* Buttons(Integer Index) const;

 protected:
  // Rebuilds the buttons after the items changed.
  virtual void ItemsChanged();
  void Resize() override;
  void FontChanged() override;

 private:
  void ButtonClick(TObject* Sender);
  void ArrangeButtons();

  rtl::TStringList items_;
  std::vector<TRadioButton*> buttons_;
  Integer itemIndex_ = -1;
  Integer columns_ = 1;
  // Buttons are checked to match ItemIndex, not by a choice.
  bool updating_ = false;
};

}  // namespace pantil
