/*
 * Draws an icon onto a caller's pixel buffer and answers the two questions drawing depends on: how
 * big the icon is and whether its alpha counts. DrawIcon asks both once per call, then settles
 * each pixel by the mask alone, by the blend in Over or by the AND/XOR rule. The surface is both
 * the background read and the result written.
 */
#include "pixport/icon.h"

#include <algorithm>

namespace pixport {

namespace {

constexpr rtl::Cardinal kWhite = 0x00FFFFFF;

rtl::Cardinal Channel(rtl::Cardinal pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

// Straight-alpha "over": what a translucent pixel leaves of the one below.
rtl::Cardinal Over(rtl::Cardinal source, rtl::Cardinal dest) {
  const rtl::Cardinal sourceAlpha = Channel(source, 24);
  // Left undivided by 255 to keep precision: alpha 128 over an opaque pixel gives 128 * 255 + 255
  // * 127 = 65025, which comes out as alpha 255.
  const rtl::Cardinal keptAlpha = Channel(dest, 24) * (255 - sourceAlpha);
  const rtl::Cardinal alpha255 = sourceAlpha * 255 + keptAlpha;  // the result's alpha times 255
  // Two fully transparent pixels would otherwise lead to a division by zero below.
  if (alpha255 == 0) return 0;
  rtl::Cardinal result = ((alpha255 + 127) / 255) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const rtl::Cardinal value = Channel(source, shift) * sourceAlpha * 255 + Channel(dest, shift) * keptAlpha;
    result |= ((value + alpha255 / 2) / alpha255) << shift;
  }
  return result;
}

}  // namespace

TIconSize IconSize(const TIcon& icon) {
  if (icon.Color) return {icon.Color->Width, icon.Color->Height};
  return {icon.Mask.Width, icon.Mask.Height / 2};
}

bool HasAlpha(std::span<const rtl::Cardinal> pixels) {
  return std::ranges::any_of(pixels, [](rtl::Cardinal pixel) { return (pixel >> 24) != 0; });
}

void DrawIcon(const TIcon& icon, TDrawMode mode, std::span<rtl::Cardinal> surface, rtl::Integer width,
              rtl::Integer height) {
  const auto [iconWidth, iconHeight] = IconSize(icon);
  const bool alpha = icon.Color && HasAlpha(icon.Color->Pixels);
  const std::size_t xorRows = static_cast<std::size_t>(iconHeight) * static_cast<std::size_t>(iconWidth);
  for (rtl::Integer y = 0; y < std::min(height, iconHeight); ++y) {
    for (rtl::Integer x = 0; x < std::min(width, iconWidth); ++x) {
      const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(iconWidth) + x;
      rtl::Cardinal& pixel = surface[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
      // The AND rows come first in either kind of icon, so one index serves mask and colour.
      const bool andBit = icon.Mask.Bits[from] != 0;
      if (mode == TDrawMode::Mask) {
        pixel = andBit ? kWhite : 0;
      } else if (alpha) {
        pixel = Over(icon.Color->Pixels[from], pixel);
      } else {
        const rtl::Cardinal image =
            icon.Color ? icon.Color->Pixels[from] : (icon.Mask.Bits[xorRows + from] ? kWhite : 0);
        // A white image pixel under a set AND bit inverts the surface's colour; kWhite has no
        // alpha bits, so the surface's alpha byte stays.
        pixel = (andBit ? pixel : 0) ^ image;
      }
    }
  }
}

}  // namespace pixport
