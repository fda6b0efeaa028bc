/*
 * Keeps one graphic of any kind and passes its change notices on as the picture's own. Both
 * copying a graphic in and switching its type end in Hold.
 */
#include "platform/pantil/graphics_images.h"

namespace pantil {

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Hold(std::unique_ptr<TGraphic> Graphic) {
  graphic_ = std::move(Graphic);
  if (graphic_) graphic_->OnChange = rtl::TNotifyEvent(this, &TPicture::GraphicChanged);
  GraphicChanged(graphic_.get());
}

void TPicture::GraphicChanged(rtl::TObject*) {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* Value) {
  if (Value == graphic_.get() && Value != nullptr) return;
  std::unique_ptr<TGraphic> copy;
  if (Value != nullptr) {
    // The copy is complete before Hold drops the old graphic, so an exception from Assign leaves
    // the picture as it was.
    copy = Value->NewEmpty();
    copy->Assign(*Value);
  }
  Hold(std::move(copy));
}

template <class G>
G& TPicture::As() {
  // Asking for Bitmap() while an icon is held replaces the icon by an empty bitmap.
  if (dynamic_cast<G*>(graphic_.get()) == nullptr) Hold(std::make_unique<G>());
  return static_cast<G&>(*graphic_);
}

TBitmap& TPicture::Bitmap() {
  return As<TBitmap>();
}

TIcon& TPicture::Icon() {
  return As<TIcon>();
}

void TPicture::Assign(const rtl::TPersistent& Source) {
  if (const auto* picture = dynamic_cast<const TPicture*>(&Source)) return SetGraphic(picture->Graphic());
  if (const auto* graphic = dynamic_cast<const TGraphic*>(&Source)) return SetGraphic(graphic);
  TPersistent::Assign(Source);
}

}  // namespace pantil
