/*
 * Picks, decodes and scales one image out of an icon file. LoadIconFromFile reads the file, keeps
 * the entries with a usable header, sorts them by Rank and tries DecodeIconImage on each in turn
 * until one succeeds, scaling that one if its size differs. Read errors and images that cannot be
 * decoded end in an empty result, not an exception.
 */
#include "pixport/iconloader.h"

#include <algorithm>
#include <tuple>

#include "pixport/dibimage.h"
#include "pixport/icofile.h"
#include "pixport/iconscale.h"
#include "pixport/pngimage.h"

namespace pixport {

namespace {

constexpr rtl::Integer kPngBitsPerPixel = 32;

TIcon DecodeIconImage(const TImageHeader& header, std::span<const rtl::Byte> data) {
  if (!header.Png) return DecodeDibIcon(data);
  TIcon icon{DecodePng(data), {}};
  const TColorBitmap& color = *icon.Color;
  icon.Mask = {color.Width, color.Height, {}};
  icon.Mask.Bits.reserve(color.Pixels.size());
  // A PNG brings no AND mask, so one is made from its alpha: a bit is set for alpha 0 only, and a
  // pixel of alpha 1 already counts as opaque here.
  for (const rtl::Cardinal pixel : color.Pixels) icon.Mask.Bits.push_back((pixel >> 24) == 0 ? 1 : 0);
  return icon;
}

struct TCandidate {
  TImageHeader Header;
  // A view into the data of the TIconFile it came from, which must outlive the candidate.
  std::span<const rtl::Byte> Data;
};

// Orders candidates best first for a square of Size pixels.
auto Rank(const TCandidate& candidate, rtl::Integer size) {
  // Smaller tuples sort first. For size 32, a 48-pixel square ranks (1, 2304), a 256-pixel one (1,
  // 65536) and a 16-pixel one (2, -256), so they are tried in that order.
  const TImageHeader& header = candidate.Header;
  const rtl::Int64 area = static_cast<rtl::Int64>(header.Width) * header.Height;
  const int fit = header.Width == size && header.Height == size   ? 0
                  : header.Width >= size && header.Height >= size ? 1
                                                                  : 2;
  const rtl::Int64 areaOrder = fit == 1 ? area : -area;  // larger ones: the smallest first; smaller: the largest
  return std::tuple(fit, areaOrder, -(header.Png ? kPngBitsPerPixel : header.BitsPerPixel));
}

}  // namespace

std::optional<TIcon> LoadIconFromFile(const rtl::String& fileName, rtl::Integer size) {
  try {
    const TIconFile file(fileName);
    std::vector<TCandidate> candidates;
    for (const TIcoEntry& entry : file.Entries()) {
      const auto header = PeekImageHeader(entry.Data);
      if (header && header->Width > 0 && header->Height > 0) candidates.push_back({*header, entry.Data});
    }
    const rtl::Integer pickFor = size > 0 ? size : kStandardIconSize;
    // Stable, so that images of equal rank stay in directory order.
    std::ranges::stable_sort(candidates, {}, [pickFor](const TCandidate& c) { return Rank(c, pickFor); });
    for (const TCandidate& candidate : candidates) {
      try {
        TIcon icon = DecodeIconImage(candidate.Header, candidate.Data);
        const TIconSize own = IconSize(icon);
        return size == 0 || (own.Width == size && own.Height == size) ? icon : ScaleIcon(icon, size);
      } catch (const EInvalidImage&) {
        continue;  // the next best image
      }
    }
  } catch (const EIconReadError&) {
  }
  return std::nullopt;
}

}  // namespace pixport
