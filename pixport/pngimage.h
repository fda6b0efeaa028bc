// PNG images as icon files carry them, decoded to 32-bit pixels. Every
// colour type and bit depth of the format is read; interlaced images are
// refused.
#pragma once

#include <cstddef>
#include <span>

#include "pixport/icon.h"

namespace pixport {

// Raises EInvalidImage for damaged, interlaced or too large images, and for
// images whose compressed data cannot fill the size their header gives. An
// image without an alpha channel or transparency chunk is opaque.
TColorBitmap DecodePng(std::span<const rtl::Byte> data);

// The most bytes Compressed bytes of image data can inflate to: the decoder
// allocates no more for an image, so its work follows the size of its data.
std::size_t MaxInflatedSize(std::size_t compressed);

}  // namespace pixport
