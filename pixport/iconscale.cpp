#include "pixport/iconscale.h"

#include <algorithm>
#include <array>

namespace pixport {

namespace {

// The source index whose pixel holds the centre of new pixel Index.
std::size_t Nearest(rtl::Integer index, rtl::Integer from, rtl::Integer to) {
  return static_cast<std::size_t>((2 * static_cast<rtl::Int64>(index) + 1) * from / (2 * static_cast<rtl::Int64>(to)));
}

template <class Pixel>
std::vector<Pixel> SampleNearest(const std::vector<Pixel>& pixels, rtl::Integer width, rtl::Integer height,
                                 rtl::Integer newWidth, rtl::Integer newHeight) {
  std::vector<Pixel> result;
  result.reserve(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
  for (rtl::Integer y = 0; y < newHeight; ++y) {
    const std::size_t row = Nearest(y, height, newHeight) * static_cast<std::size_t>(width);
    for (rtl::Integer x = 0; x < newWidth; ++x) result.push_back(pixels[row + Nearest(x, width, newWidth)]);
  }
  return result;
}

// The source pixels under new pixel Index and how much of each it covers:
// new pixel i spans [i * From, (i + 1) * From) and source pixel j spans
// [j * To, (j + 1) * To), in units of 1 / To source pixels.
struct TSpan {
  rtl::Integer First;
  std::vector<rtl::UInt64> Weights;
};
TSpan Cover(rtl::Integer index, rtl::Integer from, rtl::Integer to) {
  const rtl::Int64 start = static_cast<rtl::Int64>(index) * from;
  const rtl::Int64 end = start + from;
  TSpan span{static_cast<rtl::Integer>(start / to), {}};
  for (rtl::Int64 j = span.First; j * to < end; ++j)
    span.Weights.push_back(static_cast<rtl::UInt64>(std::min(end, (j + 1) * to) - std::max(start, j * to)));
  return span;
}

TColorBitmap AverageArea(const TColorBitmap& bitmap, rtl::Integer size) {
  std::vector<TSpan> columns;
  for (rtl::Integer x = 0; x < size; ++x) columns.push_back(Cover(x, bitmap.Width, size));
  const rtl::UInt64 area = static_cast<rtl::UInt64>(bitmap.Width) * static_cast<rtl::UInt64>(bitmap.Height);
  TColorBitmap result{size, size, {}};
  result.Pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (rtl::Integer y = 0; y < size; ++y) {
    const TSpan rows = Cover(y, bitmap.Height, size);
    for (const TSpan& columnSpan : columns) {
      rtl::UInt64 alpha = 0;
      std::array<rtl::UInt64, 3> colors{};  // blue, green, red, each times alpha
      for (std::size_t j = 0; j < rows.Weights.size(); ++j) {
        const std::size_t row = static_cast<std::size_t>(rows.First + j) * static_cast<std::size_t>(bitmap.Width);
        for (std::size_t i = 0; i < columnSpan.Weights.size(); ++i) {
          const rtl::Cardinal pixel = bitmap.Pixels[row + columnSpan.First + i];
          const rtl::UInt64 weighted = rows.Weights[j] * columnSpan.Weights[i] * (pixel >> 24);
          alpha += weighted;
          for (int c = 0; c < 3; ++c) colors[c] += weighted * ((pixel >> (8 * c)) & 0xFF);
        }
      }
      rtl::Cardinal pixel = static_cast<rtl::Cardinal>((alpha + area / 2) / area) << 24;
      for (int c = 0; c < 3 && alpha != 0; ++c)
        pixel |= static_cast<rtl::Cardinal>((colors[c] + alpha / 2) / alpha) << (8 * c);
      result.Pixels.push_back(pixel);
    }
  }
  return result;
}

}  // namespace

TIcon ScaleIcon(const TIcon& icon, rtl::Integer size) {
  const TMaskBitmap& mask = icon.Mask;
  // A monochrome icon's mask has twice the rows; sampling it whole samples
  // its AND and XOR halves alike.
  const rtl::Integer maskHeight = icon.Color ? size : 2 * size;
  TIcon result{std::nullopt, {size, maskHeight, SampleNearest(mask.Bits, mask.Width, mask.Height, size, maskHeight)}};
  if (icon.Color) {
    const TColorBitmap& color = *icon.Color;
    result.Color = HasAlpha(color.Pixels)
                       ? AverageArea(color, size)
                       : TColorBitmap{size, size, SampleNearest(color.Pixels, color.Width, color.Height, size, size)};
  }
  return result;
}

}  // namespace pixport
