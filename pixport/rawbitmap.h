// Raw images: icons drawn into 32-bit pixel buffers, and Windows icon files
// written from them.
#pragma once

#include <optional>
#include <vector>

#include "pixport/icon.h"

namespace pixport {

// Width x Height pixels, top row first, each a word 0xAARRGGBB.
struct TRawBitmap {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  std::vector<rtl::Cardinal> Pixels;
};

// The icon drawn into a cleared Width x Height buffer. An icon drawn without
// any alpha gets it from its mask: opaque (0xFF) where the mask is clear,
// transparent (0) elsewhere, colours kept. Empty for a zero size.
std::optional<TRawBitmap> RasterizeIcon(const TIcon& icon, rtl::Integer width, rtl::Integer height);

// Writes the images, in order, as an icon file of 32-bit images with empty
// masks, whole or not at all. False when the file cannot be written or there
// is no image to write.
bool WriteIcoFile(const rtl::String& fileName, const std::vector<TRawBitmap>& images);

}  // namespace pixport
