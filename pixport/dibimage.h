// Icon images stored as device-independent bitmaps: a 40-byte information
// header, a palette for 1, 4 and 8 bits per pixel, the colour rows (24 and 32
// bits without a palette) and the 1-bit AND mask, rows bottom first.
#pragma once

#include <span>

#include "pixport/icon.h"

namespace pixport {

// A 1-bit image with a black-and-white palette becomes a monochrome icon.
// Raises EInvalidImage for damaged, compressed or too large images and other
// bit counts.
TIcon DecodeDibIcon(std::span<const rtl::Byte> data);

}  // namespace pixport
