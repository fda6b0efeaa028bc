// Icon files built by the tests: images as bitmap entries of every bit count
// or as PNG images, put into icon directories.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/system.h"

namespace pixport {

// Pixels 0xAARRGGBB, top row first.
struct TTestImage {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  std::vector<rtl::Cardinal> Pixels;

  rtl::Cardinal At(rtl::Integer x, rtl::Integer y) const {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + x];
  }
};

// Colours that vary by position, opaque but for every seventh pixel, which
// is transparent; with Translucent, alphas of every value.
TTestImage Gradient(rtl::Integer width, rtl::Integer height, bool translucent = false);
// Only Colors distinct colours (up to 16 from a fixed list starting at
// entry First, beyond that greys), opaque but for every seventh pixel.
TTestImage FewColors(rtl::Integer width, rtl::Integer height, int colors, int first = 0);
// One colour everywhere.
TTestImage Solid(rtl::Integer width, rtl::Integer height, rtl::Cardinal pixel);

// An icon directory entry and its image data.
struct TTestEntry {
  std::string Data;
  rtl::Byte Width = 0;
  rtl::Byte Height = 0;
  rtl::Byte ColorCount = 0;
  rtl::Word BitCount = 0;
};

// The image as a bitmap of BitCount (1, 4, 8, 24, 32) bits per pixel; the
// AND mask is set where alpha is 0, and a 32-bit image keeps its alpha
// unless KeepAlpha is false. Colours of the palette are those of the image
// in order of appearance (1 bit: black and white when the image has only
// those).
TTestEntry BitmapEntry(const TTestImage& image, int bitCount, bool keepAlpha = true);
// The image as an 8-bit RGBA PNG image.
TTestEntry PngEntry(const TTestImage& image);

// A PNG file of the given raw rows (without filter bytes): each row is
// filtered with filter type (row number mod 5). Extra chunks (type, data)
// go after IHDR.
std::string PngFile(rtl::Integer width, rtl::Integer height, int depth, int colorType,
                    const std::vector<std::vector<rtl::Byte>>& rows,
                    const std::vector<std::pair<std::string, std::string>>& extraChunks = {}, int interlace = 0);

// An icon file of the entries, in order, data after the directory.
std::string IcoFile(const std::vector<TTestEntry>& entries);

// What rasterising an icon with alpha made from the image gives: the image
// with its fully transparent pixels cleared. (An icon without alpha gives the
// image itself: its colours everywhere, alpha from the mask.)
std::vector<rtl::Cardinal> Drawn(const TTestImage& image);

// Writes the icon file into Folder (with a trailing '/') and answers its name.
rtl::String WriteIcon(const rtl::String& folder, const std::string& name, const std::vector<TTestEntry>& entries);

}  // namespace pixport
