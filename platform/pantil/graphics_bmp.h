// The BMP format of bitmaps: files (a 14-byte file header before the bitmap)
// and bitmap resources (the bitmap alone: its header, palette and rows).
#pragma once

#include <vector>

#include "platform/pantil/graphics_images.h"

namespace pantil::bmp {

struct Image {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  TPixelFormat Format = pfDevice;
  std::vector<TColor> Pixels;  // row by row from the top
};

// Whether a bitmap of that size may be made: at most 65535 pixels in each
// direction and 64 million in all.
bool SizeAllowed(rtl::Integer Width, rtl::Integer Height);

// Raise EInvalidGraphic "Bitmap image is not valid" for anything but an
// uncompressed bitmap of 1, 4, 8, 24 or 32 bits per pixel (32-bit ones also
// with the plain blue, green, red masks).
Image ReadFile(rtl::TStream& Stream);
Image ReadResource(const std::vector<rtl::Byte>& Bytes);
// A bottom-up file of 24 or 32 bits per pixel.
void WriteFile(rtl::TStream& Stream, const Image& Image, bool ThirtyTwoBits);

}  // namespace pantil::bmp
