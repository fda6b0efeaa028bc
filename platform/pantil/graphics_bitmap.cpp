/*
 * Holds a bitmap as an array of colours, row by row from the top, and reports changes through
 * OnChange. Loading from a stream or a resource decodes the data into an image first and then
 * takes it over in one step, so data that fails to decode leaves the old contents in place.
 * Drawing on the bitmap's canvas is recorded there, and pixel access is passed back to the bitmap.
 * A change on the canvas counts as a change of the bitmap.
 */
#include "platform/pantil/graphics_bmp.h"
#include "platform/pantil/graphics_images.h"
#include "platform/win/resources.h"

namespace pantil {

void TGraphic::SetTransparent(bool Value) {
  if (transparent_ == Value) return;
  transparent_ = Value;
  Changed();
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

// The canvas of a bitmap: its pixel reads and writes go to the bitmap.
class TBitmapCanvas : public TCanvas {
 public:
  // The bitmap owns this canvas and so outlives the reference kept here.
  explicit TBitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

 protected:
  TColor GetPixel(rtl::Integer X, rtl::Integer Y) const override { return bitmap_.PixelAt(X, Y); }
  void SetPixel(rtl::Integer X, rtl::Integer Y, TColor Color) override { bitmap_.SetPixelAt(X, Y, Color); }

 private:
  TBitmap& bitmap_;
};

TBitmap::TBitmap() : canvas_(std::make_unique<TBitmapCanvas>(*this)) {
  // SetPixelAt does not notify by itself; a pixel written through the canvas is reported by the
  // canvas, which arrives here.
  canvas_->OnChange = [this](rtl::TObject*) { Changed(); };
}

TBitmap::~TBitmap() = default;

// Keeps the pixels that fit both sizes, anchored at the top left, and fills new area with white.
// Raises EInvalidGraphicOperation for a size that is not allowed, before anything has changed.
void TBitmap::SetSize(rtl::Integer AWidth, rtl::Integer AHeight) {
  if (AWidth == width_ && AHeight == height_) return;
  if (!bmp::SizeAllowed(AWidth, AHeight))
    throw EInvalidGraphicOperation(u"Invalid bitmap size %d x %d", {AWidth, AHeight});
  std::vector<TColor> pixels(static_cast<std::size_t>(AWidth) * AHeight, clWhite);
  // Rows are copied one at a time because the row length differs between the old and the new
  // array.
  for (rtl::Integer y = 0; y < std::min(height_, AHeight); ++y)
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, std::min(width_, AWidth),
                pixels.begin() + static_cast<std::ptrdiff_t>(y) * AWidth);
  pixels_ = std::move(pixels);
  width_ = AWidth;
  height_ = AHeight;
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (pixelFormat_ == Value) return;
  pixelFormat_ = Value;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (transparentMode_ == Value) return;
  transparentMode_ = Value;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == tmFixed) return transparentColor_;
  // Unless a colour was fixed, the bottom left pixel decides, read afresh on each call; a bitmap
  // without pixels gives clNone.
  return Empty() ? clNone : PixelAt(0, height_ - 1);
}

// Setting a colour also switches to tmFixed, so the pixel in the corner no longer counts. OnChange
// fires even when the value is the same.
void TBitmap::SetTransparentColor(TColor Value) {
  transparentColor_ = Value;
  transparentMode_ = tmFixed;
  Changed();
}

TColor TBitmap::PixelAt(rtl::Integer X, rtl::Integer Y) const {
  if (X < 0 || Y < 0 || X >= width_ || Y >= height_) return CLR_INVALID;
  return pixels_[static_cast<std::size_t>(Y) * width_ + X];
}

void TBitmap::SetPixelAt(rtl::Integer X, rtl::Integer Y, TColor Color) {
  if (X < 0 || Y < 0 || X >= width_ || Y >= height_) return;
  // System colours are resolved on writing, so the array holds plain 24-bit values and a pixel
  // reads back as its RGB value, not as the system colour.
  pixels_[static_cast<std::size_t>(Y) * width_ + X] = ColorToRGB(Color) & 0xFFFFFF;
}

// Copies size, pixels, format and transparency and notifies once at the end. The canvas, its
// records and OnChange stay those of the target. Other kinds of source are left to TGraphic.
void TBitmap::Assign(const rtl::TPersistent& Source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&Source);
  if (bitmap == nullptr) return TGraphic::Assign(Source);
  if (bitmap == this) return;
  width_ = bitmap->width_;
  height_ = bitmap->height_;
  pixels_ = bitmap->pixels_;
  pixelFormat_ = bitmap->pixelFormat_;
  transparentMode_ = bitmap->transparentMode_;
  transparentColor_ = bitmap->transparentColor_;
  transparent_ = bitmap->transparent_;
  Changed();
}

// Transparency settings are kept; only size, pixels and format come from the image.
void TBitmap::Take(bmp::Image Image) {
  width_ = Image.Width;
  height_ = Image.Height;
  pixels_ = std::move(Image.Pixels);
  pixelFormat_ = Image.Format;
  Changed();
}

void TBitmap::LoadFromStream(rtl::TStream& Stream) {
  Take(bmp::ReadFile(Stream));
}

void TBitmap::SaveToStream(rtl::TStream& Stream) const {
  // Only pf32bit is written with 32 bits; every other format, palette ones included, becomes a
  // 24-bit file.
  bmp::WriteFile(Stream, {width_, height_, pixelFormat_, pixels_}, pixelFormat_ == pf32bit);
}

void TBitmap::LoadFromResourceName(win::HMODULE Instance, const rtl::String& ResName) {
  LoadFromResource(Instance, ResName);
}

void TBitmap::LoadFromResourceID(win::HMODULE Instance, rtl::Integer ResID) {
  LoadFromResource(Instance, static_cast<win::WORD>(ResID));
}

void TBitmap::LoadFromResource(win::HMODULE Instance, const win::ResourceId& Name) {
  const win::HRSRC found = win::FindResourceW(Instance, Name, win::RT_BITMAP);
  if (found == 0) throw EResNotFound(u"Resource %s not found", {Name.ToString()});
  const auto* data = static_cast<const rtl::Byte*>(win::LockResource(win::LoadResource(Instance, found)));
  // The resource bytes are copied into a vector because the reader works on one.
  Take(bmp::ReadResource(std::vector<rtl::Byte>(data, data + win::SizeofResource(Instance, found))));
}

std::unique_ptr<TGraphic> TBitmap::NewEmpty() const {
  return std::make_unique<TBitmap>();
}

}  // namespace pantil
