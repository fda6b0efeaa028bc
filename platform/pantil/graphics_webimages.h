// Pictures of the web's formats, GIF and PNG, read into bitmaps (and GIF
// written from them): the first
// frame of a GIF, every PNG colour type and depth. Pixels a picture leaves
// transparent take the bitmap's transparent colour, and the bitmap is
// marked transparent.
#pragma once

#include "platform/pantil/graphics_images.h"

namespace pantil {

// The colour transparent pixels of a PNG take.
inline constexpr TColor kWebImageTransparentColor = RGB(255, 0, 255);

// Reads from the stream's position a GIF (by its signature "GIF87a" or
// "GIF89a") or a PNG. EInvalidGraphic "Unknown picture file format" for
// anything else, "Picture file is damaged" for a picture cut short or
// corrupted; the bitmap is left as it was then.
void LoadWebImage(rtl::TStream& Stream, TBitmap& Bitmap);

// Writes the bitmap as a GIF89a picture of its own colours, which
// LoadWebImage reads back the same: a transparent bitmap's transparent
// colour becomes the picture's transparent index. EInvalidGraphic "Too many
// colours for a GIF picture" for more than 256 colours.
void SaveWebImageGIF(const TBitmap& Bitmap, rtl::TStream& Stream);

}  // namespace pantil
