// Pictures: the abstract graphic, bitmaps held as 32-bit pixel buffers that
// read and write the BMP file format, icons held as the bytes of an icon
// file, and the picture that holds either.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/graphics_canvas.h"
#include "platform/rtl/streams.h"
#include "platform/win/windows.h"

namespace win {
class ResourceId;
}

namespace pantil {

namespace bmp {
struct Image;
}

using rtl::Exception;
RTL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
RTL_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

class TGraphic : public rtl::TPersistent {
 public:
  virtual rtl::Integer Width() const = 0;
  virtual rtl::Integer Height() const = 0;
  virtual void SetWidth(rtl::Integer Value) = 0;
  virtual void SetHeight(rtl::Integer Value) = 0;
  virtual bool Empty() const = 0;
  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool Value);

  // Reads the graphic's file form from the stream's position; raises
  // EInvalidGraphic for data that is not a valid image of its kind.
  virtual void LoadFromStream(rtl::TStream& Stream) = 0;
  virtual void SaveToStream(rtl::TStream& Stream) const = 0;

  // A new empty graphic of the same class, as a picture copies a graphic.
  virtual std::unique_ptr<TGraphic> NewEmpty() const = 0;

  rtl::TNotifyEvent OnChange;

 protected:
  void Changed();

  bool transparent_ = false;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
// tmAuto takes the bottom-left pixel as the transparent colour.
enum TTransparentMode { tmAuto, tmFixed };

// A bitmap of Width x Height colours ($00BBGGRR each), read and written
// through its Canvas's Pixels.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  rtl::Integer Width() const override { return width_; }
  rtl::Integer Height() const override { return height_; }
  void SetWidth(rtl::Integer Value) override { SetSize(Value, height_); }
  void SetHeight(rtl::Integer Value) override { SetSize(width_, Value); }
  // Keeps the pixels the old and new sizes share; new pixels are white.
  // Raises EInvalidGraphicOperation for a negative size or one beyond
  // 65535 pixels in a direction or 64 million pixels in all.
  void SetSize(rtl::Integer AWidth, rtl::Integer AHeight);
  bool Empty() const override { return width_ == 0 || height_ == 0; }

  TCanvas& Canvas() { return *canvas_; }
  const TCanvas& Canvas() const { return *canvas_; }

  // Pixels are always held in 32 bits; the format decides how the bitmap is
  // saved: 32 bits per pixel for pf32bit, 24 for every other format.
  TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat Value);

  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode Value);
  // The fixed colour, or in tmAuto the bottom-left pixel (clNone when the
  // bitmap is empty).
  TColor TransparentColor() const;
  // Sets the colour and the mode tmFixed.
  void SetTransparentColor(TColor Value);

  // From another bitmap: a deep copy of its pixels, format and transparency.
  void Assign(const rtl::TPersistent& Source) override;

  // Reads a BMP file (file header, then a core or info header of 12, 40, 108
  // or 124 bytes) of 1, 4, 8, 24 or 32 bits per pixel, uncompressed (32-bit
  // ones also with the plain blue, green, red masks), stored bottom-up or
  // top-down.
  void LoadFromStream(rtl::TStream& Stream) override;
  // Writes a bottom-up BMP file of 24 or 32 bits per pixel (see PixelFormat).
  void SaveToStream(rtl::TStream& Stream) const override;
  // Reads the bitmap resource (RT_BITMAP: a BMP file without its file header)
  // of the module; raises EResNotFound "Resource <name> not found" when the
  // module has none of that name.
  void LoadFromResourceName(win::HMODULE Instance, const rtl::String& ResName);
  void LoadFromResourceID(win::HMODULE Instance, rtl::Integer ResID);

  std::unique_ptr<TGraphic> NewEmpty() const override;

 private:
  friend class TBitmapCanvas;
  TColor PixelAt(rtl::Integer X, rtl::Integer Y) const;
  void SetPixelAt(rtl::Integer X, rtl::Integer Y, TColor Color);
  void LoadFromResource(win::HMODULE Instance, const win::ResourceId& Name);
  void Take(bmp::Image Image);

  rtl::Integer width_ = 0;
  rtl::Integer height_ = 0;
  std::vector<TColor> pixels_;  // row by row from the top
  TPixelFormat pixelFormat_ = pfDevice;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
  std::unique_ptr<TCanvas> canvas_;
};

RTL_DECLARE_EXCEPTION(EResNotFound, Exception);

// An icon: the bytes of an icon file (a directory of one or more images).
class TIcon : public TGraphic {
 public:
  TIcon();

  // The size of the first image of the directory (0 when empty).
  rtl::Integer Width() const override;
  rtl::Integer Height() const override;
  // An icon's size is that of its images: raises EInvalidGraphicOperation.
  void SetWidth(rtl::Integer Value) override;
  void SetHeight(rtl::Integer Value) override;
  bool Empty() const override { return bytes_.empty(); }

  // A number that stands for the loaded icon, different for every icon
  // loaded in the process; 0 when empty.
  std::uintptr_t Handle() const { return handle_; }

  void Assign(const rtl::TPersistent& Source) override;
  // Reads an icon file: the directory and as many bytes as its images reach.
  void LoadFromStream(rtl::TStream& Stream) override;
  void SaveToStream(rtl::TStream& Stream) const override;

  std::unique_ptr<TGraphic> NewEmpty() const override;

 private:
  void SetBytes(std::vector<rtl::Byte> Bytes);

  std::vector<rtl::Byte> bytes_;
  std::uintptr_t handle_ = 0;
};

// Holds one graphic of any kind.
class TPicture : public rtl::TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  // The graphic held, or null.
  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of Value (nothing for null).
  void SetGraphic(const TGraphic* Value);
  // The graphic as a bitmap (or icon); a picture holding something else
  // first replaces it by an empty bitmap (icon).
  TBitmap& Bitmap();
  TIcon& Icon();
  void SetBitmap(const TBitmap& Value) { SetGraphic(&Value); }
  void SetIcon(const TIcon& Value) { SetGraphic(&Value); }

  rtl::Integer Width() const { return graphic_ ? graphic_->Width() : 0; }
  rtl::Integer Height() const { return graphic_ ? graphic_->Height() : 0; }

  // From a picture or a graphic: holds a copy of its graphic.
  void Assign(const rtl::TPersistent& Source) override;

  rtl::TNotifyEvent OnChange;

 private:
  template <class G>
  G& As();
  void Hold(std::unique_ptr<TGraphic> Graphic);
  void GraphicChanged(rtl::TObject* Sender);

  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace pantil
