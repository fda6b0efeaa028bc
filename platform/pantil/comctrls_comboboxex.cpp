/*
 * Remembers an image for each place of a combo box together with the text it was set for, and
 * ignores the image once the text there differs.
 */
#include "platform/pantil/comctrls_comboboxex.h"

namespace pantil {

TComboBoxEx::TComboBoxEx(TComponent* AOwner) : TComboBox(AOwner) {}

Integer TComboBoxEx::ItemImageIndex(Integer Index) const {
  if (Index < 0 || Index >= Items().Count() || Index >= static_cast<Integer>(imageIndexes_.size())) return -1;
  const auto& [text, image] = imageIndexes_[static_cast<std::size_t>(Index)];
  return text == Items().Strings(Index) ? image : -1;
}

void TComboBoxEx::SetItemImageIndex(Integer Index, Integer ImageIndex) {
  // Read first because it raises for a bad index, before Index is used as a subscript below.
  const String text = Items().Strings(Index);
  if (Index >= static_cast<Integer>(imageIndexes_.size()))
    imageIndexes_.resize(static_cast<std::size_t>(Items().Count()), {String(), -1});
  imageIndexes_[static_cast<std::size_t>(Index)] = {text, ImageIndex};
}

void TComboBoxEx::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TComboBox::Notification(AComponent, Operation);
  // Drops the pointer when the image list goes away, so it cannot dangle.
  if (Operation == rtl::opRemove && AComponent == images_) images_ = nullptr;
}

}  // namespace pantil
