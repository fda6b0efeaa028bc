// JPEG-2000 (JP2) streams of icon images, as Apple icon files store their
// 256- and 512-pixel images.
#pragma once

#include <optional>
#include <vector>

#include "pixport/rawbitmap.h"

namespace pixport {

// The image encoded losslessly as a JP2 stream of four 8-bit sRGB components
// (red, green, blue, opacity) with a channel-definition box that names the
// fourth the opacity of the whole image. Empty when encoding fails.
std::optional<std::vector<rtl::Byte>> EncodeJp2(const TRawBitmap& image);

// Inserts that channel-definition box into the JP2 header box of Stream,
// right after its colour box "colr" (or first, when there is none),
// and adds its 34 bytes to the header box's length. A stream without a
// header box that can be found is left as it is.
void InsertChannelDefinitionBox(std::vector<rtl::Byte>& stream);

}  // namespace pixport
