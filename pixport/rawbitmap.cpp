/*
 * Draws icons into 32-bit pixel buffers and lays such buffers out as a Windows icon file.
 * RasterizeIcon draws the icon twice into the same buffer, first its mask and then its colours, so
 * that the mask can supply the opacity if the colours carry none. BuildIcoFile writes the
 * directory before the images, so it relies on sizes computed in advance by the helpers above it.
 */
#include "pixport/rawbitmap.h"

#include <algorithm>

#include "pixport/bytes.h"
#include "platform/formats/dib.h"
#include "platform/formats/icondir.h"

namespace pixport {

namespace {

constexpr rtl::Word kBitCount = 32;

rtl::Cardinal PixelBytes(const TRawBitmap& image) {
  return static_cast<rtl::Cardinal>(image.Width) * static_cast<rtl::Cardinal>(image.Height) * 4;
}
rtl::Cardinal MaskBytes(const TRawBitmap& image) {
  return static_cast<rtl::Cardinal>(formats::DibStride(image.Width, 1)) * static_cast<rtl::Cardinal>(image.Height);
}
// Must equal exactly what BuildIcoFile appends per image, because the directory offsets are
// derived from it. A 16 x 16 image takes 1024 bytes of pixels, 64 of mask and 40 of header, 1128
// in all.
rtl::Cardinal ImageBytes(const TRawBitmap& image) {
  return PixelBytes(image) + MaskBytes(image) + formats::kBitmapInfoHeaderSize;
}

std::vector<rtl::Byte> BuildIcoFile(const std::vector<TRawBitmap>& images) {
  const auto count = static_cast<rtl::Cardinal>(images.size());
  auto offset = static_cast<rtl::Cardinal>(formats::IconDirSize(count));
  rtl::Cardinal fileSize = offset;
  for (const TRawBitmap& image : images) fileSize += ImageBytes(image);
  std::vector<rtl::Byte> out;
  out.reserve(fileSize);
  formats::PutIconDirHeader(out, formats::kIconType, static_cast<rtl::Word>(count));
  for (const TRawBitmap& image : images) {
    // 256 and 512 are written as 0.
    formats::PutIconDirEntry(
        out, {static_cast<rtl::Byte>(image.Width % 256), static_cast<rtl::Byte>(image.Height % 256), 0, 1, kBitCount,
              ImageBytes(image), offset});
    offset += ImageBytes(image);
  }
  for (const TRawBitmap& image : images) {
    formats::PutDibHeader(out, image.Width, image.Height * 2, kBitCount);  // the colour rows and the mask
    // Bitmaps of this kind store the bottom row first, while Pixels starts with the top row.
    for (rtl::Integer y = image.Height - 1; y >= 0; --y) {
      const auto row = image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.Width;
      std::for_each(row, row + image.Width, [&out](rtl::Cardinal pixel) { rtl::PutU32(out, pixel); });
    }
    out.resize(out.size() + MaskBytes(image));  // every pixel drawn: the alpha decides
  }
  return out;
}

}  // namespace

std::optional<TRawBitmap> RasterizeIcon(const TIcon& icon, rtl::Integer width, rtl::Integer height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  TRawBitmap image{width, height,
                   std::vector<rtl::Cardinal>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
  DrawIcon(icon, TDrawMode::Mask, image.Pixels, width, height);
  std::vector<bool> opaque;
  opaque.reserve(image.Pixels.size());
  for (rtl::Cardinal& pixel : image.Pixels) {
    // After the mask pass a pixel still 0 is one where the mask is clear, hence opaque. The result
    // is saved and the pixel cleared, because the second pass draws into the same buffer.
    opaque.push_back(pixel == 0);
    pixel = 0;
  }
  DrawIcon(icon, TDrawMode::Normal, image.Pixels, width, height);
  if (!HasAlpha(image.Pixels)) {
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
      image.Pixels[i] = (image.Pixels[i] & 0x00FFFFFF) | (opaque[i] ? 0xFF000000 : 0);
  }
  return image;
}

bool WriteIcoFile(const rtl::String& fileName, const std::vector<TRawBitmap>& images) {
  // The empty list is tested first, so an existing file is not replaced by one without images.
  return !images.empty() && WriteWholeFile(fileName, BuildIcoFile(images));
}

}  // namespace pixport
