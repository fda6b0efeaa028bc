// Image lists: a row of equally sized images, each with a mask of its
// transparent pixels, that menus, tree views and tool bars draw by index.
#pragma once

#include <vector>

#include "platform/pantil/graphics.h"
#include "platform/rtl/classes.h"

namespace pantil {

class TCustomImageList : public rtl::TComponent {
 public:
  explicit TCustomImageList(rtl::TComponent* AOwner);
  ~TCustomImageList() override;

  // 16 x 16 unless set; changing the size removes every image. A size below
  // 1 raises EInvalidOperation "Invalid image size".
  rtl::Integer Width() const { return width_; }
  void SetWidth(rtl::Integer Value) { SetSize(Value, height_); }
  rtl::Integer Height() const { return height_; }
  void SetHeight(rtl::Integer Value) { SetSize(width_, Value); }
  void SetSize(rtl::Integer AWidth, rtl::Integer AHeight);

  rtl::Integer Count() const { return static_cast<rtl::Integer>(images_.size()); }

  // Adds Image, cut into as many images as the list's width fits in its
  // width (at least one); a pixel is transparent where the pixel of Mask at
  // the same place is not black (no pixel is without Mask). Answers the index
  // of the first image added.
  rtl::Integer Add(const TBitmap& Image, const TBitmap* Mask);
  // As Add, the pixels of MaskColor being the transparent ones.
  rtl::Integer AddMasked(const TBitmap& Image, TColor MaskColor);
  // Appends copies of the images of Source (images of another size are
  // taken as they are); answers the index of the first one.
  rtl::Integer AddImages(const TCustomImageList& Source);
  // Replace image Index by the first image cut from the bitmap. A bad Index
  // raises EInvalidOperation "Invalid ImageList Index".
  void Replace(rtl::Integer Index, const TBitmap& Image, const TBitmap* Mask);
  void ReplaceMasked(rtl::Integer Index, const TBitmap& NewImage, TColor MaskColor);
  void Delete(rtl::Integer Index);
  void Clear();

  // Sizes Image to the list's images and draws image Index on it: its
  // opaque pixels replace the bitmap's, its transparent ones leave them.
  void GetBitmap(rtl::Integer Index, TBitmap& Image) const;
  // Records the image on the canvas; a bad Index draws nothing.
  void Draw(TCanvas& Canvas, rtl::Integer X, rtl::Integer Y, rtl::Integer Index, bool Enabled = true) const;

  rtl::TNotifyEvent OnChange;

 private:
  struct Image {
    std::vector<TColor> pixels;
    std::vector<bool> transparent;
  };
  // The images cut from Source; IsTransparent(x, y) tells the transparent
  // pixels of the source.
  template <class IsTransparent>
  std::vector<Image> Cut(const TBitmap& Source, IsTransparent Test) const;
  std::vector<Image> Cut(const TBitmap& Source, const TBitmap* Mask) const;
  std::vector<Image> CutMasked(const TBitmap& Source, TColor MaskColor) const;
  rtl::Integer Append(std::vector<Image> Images);
  void CheckIndex(rtl::Integer Index) const;
  void Changed();

  rtl::Integer width_ = 16;
  rtl::Integer height_ = 16;
  std::vector<Image> images_;
};

class TImageList : public TCustomImageList {
 public:
  using TCustomImageList::TCustomImageList;
};

}  // namespace pantil
