/*
 * Cuts bitmaps into images of the list's size and keeps each as two arrays in row order, one of
 * colours and one of transparency flags. Adding and replacing from bitmaps share one cutting loop
 * and differ in the test that tells a transparent pixel. Each change to the stored images ends in
 * Changed, so OnChange runs when the list already holds its new content. Drawing passes the list
 * itself and an index to the canvas.
 */
#include "platform/pantil/imglist.h"

#include <algorithm>
#include <iterator>

namespace pantil {

TCustomImageList::TCustomImageList(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::Changed() {
  if (OnChange) OnChange(this);
}

void TCustomImageList::SetSize(rtl::Integer AWidth, rtl::Integer AHeight) {
  if (AWidth < 1 || AHeight < 1) throw rtl::EInvalidOperation(u"Invalid image size");
  if (AWidth == width_ && AHeight == height_) return;
  width_ = AWidth;
  height_ = AHeight;
  // The stored arrays are laid out for the old width and height, so they cannot be kept.
  images_.clear();
  Changed();
}

void TCustomImageList::CheckIndex(rtl::Integer Index) const {
  if (Index < 0 || Index >= Count()) throw rtl::EInvalidOperation(u"Invalid ImageList Index");
}

template <class IsTransparent>
std::vector<TCustomImageList::Image> TCustomImageList::Cut(const TBitmap& Source, IsTransparent Test) const {
  // Columns left over on the right are dropped: a source 40 wide with width_ 16 gives 2 images. A
  // source 10 wide divides to 0, which max raises to 1.
  const rtl::Integer count = std::max(1, Source.Width() / width_);
  std::vector<Image> images(count);
  for (rtl::Integer i = 0; i < count; ++i) {
    Image& image = images[i];
    image.pixels.assign(static_cast<std::size_t>(width_) * height_, clBlack);
    // Pixels start as transparent, so the part of an image that the source does not cover stays
    // so, such as columns 10 to 15 of a source 10 wide.
    image.transparent.assign(image.pixels.size(), true);
    for (rtl::Integer y = 0; y < std::min(height_, Source.Height()); ++y) {
      for (rtl::Integer x = 0; x < std::min(width_, Source.Width() - i * width_); ++x) {
        const rtl::Integer sx = i * width_ + x;
        const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
        image.transparent[at] = Test(sx, y);
        if (!image.transparent[at]) image.pixels[at] = Source.Canvas().Pixels(sx, y);
      }
    }
  }
  return images;
}

std::vector<TCustomImageList::Image> TCustomImageList::Cut(const TBitmap& Source, const TBitmap* Mask) const {
  return Cut(Source, [Mask](rtl::Integer x, rtl::Integer y) {
    if (Mask == nullptr) return false;
    const TColor bit = Mask->Canvas().Pixels(x, y);
    return bit != clBlack && bit != CLR_INVALID;
  });
}

std::vector<TCustomImageList::Image> TCustomImageList::CutMasked(const TBitmap& Source, TColor MaskColor) const {
  const TColor mask = ColorToRGB(MaskColor) & 0xFFFFFF;
  return Cut(Source, [&Source, mask](rtl::Integer x, rtl::Integer y) { return Source.Canvas().Pixels(x, y) == mask; });
}

rtl::Integer TCustomImageList::Append(std::vector<Image> Images) {
  const rtl::Integer first = Count();
  // Images is this method's own copy, so its pixels can be moved out, even when a list is added to
  // itself.
  std::move(Images.begin(), Images.end(), std::back_inserter(images_));
  Changed();
  return first;
}

rtl::Integer TCustomImageList::AddImages(const TCustomImageList& Source) { return Append(Source.images_); }

rtl::Integer TCustomImageList::Add(const TBitmap& AImage, const TBitmap* Mask) {
  return Append(Cut(AImage, Mask));
}

rtl::Integer TCustomImageList::AddMasked(const TBitmap& AImage, TColor MaskColor) {
  return Append(CutMasked(AImage, MaskColor));
}

void TCustomImageList::Replace(rtl::Integer Index, const TBitmap& AImage, const TBitmap* Mask) {
  CheckIndex(Index);
  // Cut gives at least one image, so front exists; further images cut from a wide bitmap are
  // discarded.
  images_[Index] = std::move(Cut(AImage, Mask).front());
  Changed();
}

void TCustomImageList::ReplaceMasked(rtl::Integer Index, const TBitmap& NewImage, TColor MaskColor) {
  CheckIndex(Index);
  images_[Index] = std::move(CutMasked(NewImage, MaskColor).front());
  Changed();
}

void TCustomImageList::Delete(rtl::Integer Index) {
  CheckIndex(Index);
  // Images after Index move down by one, so an index kept elsewhere may then name the following
  // image.
  images_.erase(images_.begin() + Index);
  Changed();
}

void TCustomImageList::Clear() {
  images_.clear();
  Changed();
}

void TCustomImageList::GetBitmap(rtl::Integer Index, TBitmap& AImage) const {
  CheckIndex(Index);
  AImage.SetSize(width_, height_);
  const auto& image = images_[Index];
  for (rtl::Integer y = 0; y < height_; ++y) {
    for (rtl::Integer x = 0; x < width_; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
      if (!image.transparent[at]) AImage.Canvas().SetPixels(x, y, image.pixels[at]);
    }
  }
}

void TCustomImageList::Draw(TCanvas& Canvas, rtl::Integer X, rtl::Integer Y, rtl::Integer Index, bool Enabled) const {
  if (Index < 0 || Index >= Count()) return;
  Canvas.ImageListDraw(X, Y, *this, {width_, height_}, Index, Enabled);
}

}  // namespace pantil
