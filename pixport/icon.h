// Icons as the icon loader hands them out and the drawing routine draws them:
// a colour bitmap and an AND mask, or, for a monochrome icon, one mask bitmap
// of twice the icon's height with the AND rows above the XOR rows.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace pixport {

// An icon image that cannot be decoded.
class EInvalidImage : public rtl::Exception {
 public:
  using Exception::Exception;
};

// Larger images are refused before anything is allocated for them, so a
// small damaged file cannot ask for gigabytes.
inline constexpr rtl::Integer kMaxImageDimension = 4096;

// 32-bit pixels, top row first, each a word 0xAARRGGBB (bytes B, G, R, A in
// memory); the alpha is not premultiplied.
struct TColorBitmap {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  std::vector<rtl::Cardinal> Pixels;
};

// One byte per pixel, top row first: 1 for a set bit (in an AND mask, a
// transparent pixel).
struct TMaskBitmap {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  std::vector<rtl::Byte> Bits;
};

struct TIcon {
  std::optional<TColorBitmap> Color;  // none for a monochrome icon
  TMaskBitmap Mask;
};

struct TIconSize {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
};
// The size of the icon's colour bitmap; for a monochrome icon, its mask's
// width and half its height.
TIconSize IconSize(const TIcon& icon);

// True when some pixel has a non-zero alpha byte: such an icon is drawn by
// its alpha, any other by its AND mask.
bool HasAlpha(std::span<const rtl::Cardinal> pixels);

enum class TDrawMode {
  Mask,    // the AND mask alone: white where it is set, black elsewhere
  Normal,  // the icon composited over what the surface holds
};

// Draws Icon at its own size with its top-left corner at the surface's,
// clipped to the surface of Width x Height pixels (layout as TColorBitmap).
// An icon with alpha is composited over the surface ("over", unpremultiplied);
// any other clears the pixels where its AND mask is clear and then XORs its
// colour (a monochrome icon: white where its XOR bit is set).
void DrawIcon(const TIcon& icon, TDrawMode mode, std::span<rtl::Cardinal> surface, rtl::Integer width,
              rtl::Integer height);

}  // namespace pixport
