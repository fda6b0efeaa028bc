// PNG images as icon files carry them, decoded to 32-bit pixels. Every
// colour type and bit depth of the format is read; interlaced images are
// refused.
#pragma once

#include <span>

#include "pixport/icon.h"

namespace pixport {

// Raises EInvalidImage for damaged, interlaced or too large images. An image
// without an alpha channel or transparency chunk is opaque.
TColorBitmap DecodePng(std::span<const rtl::Byte> data);

}  // namespace pixport
