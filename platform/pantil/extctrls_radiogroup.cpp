/*
 * Keeps one radio button per item and lays them out in columns. A change to the item list runs
 * ItemsChanged, which matches the buttons to it, while a checked button runs ButtonClick, which
 * records the index and reports it. updating_ silences ButtonClick while the buttons are only
 * being matched to itemIndex_.
 */
#include "platform/pantil/extctrls_radiogroup.h"

#include <algorithm>

#include "platform/pantil/consts.h"

namespace pantil {

TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner) {
  items_.OnChange = [this](TObject*) { ItemsChanged(); };
}

TRadioGroup::~TRadioGroup() {
  // The buttons go with the group's children; the item list must not
  // rebuild them meanwhile.
  items_.OnChange = nullptr;
}

TRadioButton* TRadioGroup::Buttons(Integer Index) const {
  if (Index < 0 || Index >= static_cast<Integer>(buttons_.size())) throw rtl::EListError(SListIndexError, {Index});
  return buttons_[static_cast<size_t>(Index)];
}

void TRadioGroup::SetItemIndex(Integer Value) {
  Value = std::clamp(Value, -1, items_.Count() - 1);
  if (itemIndex_ == Value) return;
  if (itemIndex_ >= 0) Buttons(itemIndex_)->SetChecked(false);
  // Stored before the new button is checked, so handlers run by that already read the new index.
  itemIndex_ = Value;
  // Checking the button runs ButtonClick, which reports the choice.
  if (itemIndex_ >= 0) Buttons(itemIndex_)->SetChecked(true);
}

void TRadioGroup::SetColumns(Integer Value) {
  // The lower bound also keeps ArrangeButtons from dividing by zero.
  Value = std::clamp(Value, 1, 16);
  if (columns_ == Value) return;
  columns_ = Value;
  ArrangeButtons();
}

// Buttons are added or dropped at the end and the rest reused, so the choice stays with the
// position: after an insertion at the front, ItemIndex 1 marks the item that was at 0.
void TRadioGroup::ItemsChanged() {
  const auto count = static_cast<size_t>(items_.Count());
  while (buttons_.size() > count) {
    delete buttons_.back();
    buttons_.pop_back();
  }
  while (buttons_.size() < count) {
    auto* button = new TRadioButton(this);
    button->SetParent(this);
    button->OnClick = rtl::TNotifyEvent(this, &TRadioGroup::ButtonClick);
    buttons_.push_back(button);
  }
  for (size_t i = 0; i < count; ++i) buttons_[i]->SetCaption(items_.Strings(static_cast<Integer>(i)));
  // Going from five items to three turns index 4 into 2; an empty list gives -1.
  itemIndex_ = std::min(itemIndex_, items_.Count() - 1);
  updating_ = true;
  for (size_t i = 0; i < count; ++i) buttons_[i]->SetChecked(static_cast<Integer>(i) == itemIndex_);
  updating_ = false;
  ArrangeButtons();
}

void TRadioGroup::ButtonClick(TObject* Sender) {
  if (updating_) return;
  const auto found = std::find(buttons_.begin(), buttons_.end(), Sender);
  if (found == buttons_.end()) return;
  itemIndex_ = static_cast<Integer>(found - buttons_.begin());
  Click();
}

void TRadioGroup::Resize() {
  ArrangeButtons();
  TGroupBox::Resize();
}

void TRadioGroup::FontChanged() {
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  const auto count = static_cast<Integer>(buttons_.size());
  // Rounded up, so 5 buttons in 2 columns stand 3 and 2, and button 3 starts the second column.
  const Integer perColumn = (count + columns_ - 1) / columns_;
  const Integer width = (Width() - 10) / columns_;
  const Integer textHeight = MeasureText(*Font(), u"").cy;
  // Below the caption, the rows share the height; what is left over is
  // split above and below them.
  const Integer room = Height() - textHeight - 5;
  const Integer height = room / perColumn;
  // With 87 pixels for 4 rows, each row gets 21 and one of the 3 left over goes above.
  const Integer top = textHeight + 1 + (room % perColumn) / 2;
  for (Integer i = 0; i < count; ++i) {
    buttons_[static_cast<size_t>(i)]->SetBounds((i / perColumn) * width + 8, (i % perColumn) * height + top, width,
                                                height);
  }
}

}  // namespace pantil
