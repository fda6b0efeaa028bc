// The extended combo box: a combo box whose items each carry an image of
// the box's image list, as the toolbars' font-name box shows a glyph beside
// each font.
#pragma once

#include <vector>

#include "platform/pantil/imglist.h"
#include "platform/pantil/stdctrls.h"

namespace pantil {

class TComboBoxEx : public TComboBox {
 public:
  explicit TComboBoxEx(TComponent* AOwner);

  // The images the items' image indexes refer to; none by default.
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value) { SetLinkedComponent(images_, Value); }
  // The image shown beside item Index: the one set for that place while the
  // place holds the same text, else -1 (no image), as for an index outside
  // the items. Refilling the items thus starts them without images.
  Integer ItemImageIndex(Integer Index) const;
  // EStringListError for an index outside the items.
  void SetItemImageIndex(Integer Index, Integer ImageIndex);

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TCustomImageList* images_ = nullptr;
  // Per place: the item's text when its image was set, and the image.
  std::vector<std::pair<String, Integer>> imageIndexes_;
};

}  // namespace pantil
