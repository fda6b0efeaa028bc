/*
 * Builds the test images and packs them into icon files byte by byte, without the converter's own
 * writers. Gradient, FewColors and Solid make pixels; BitmapEntry and PngEntry encode them as the
 * body and directory fields of one icon image; IcoFile joins such entries, and WriteIcon stores
 * the result. Drawn gives the pixels a test should expect once an image has been drawn. PngFile
 * can also be called directly, with any depth, colour type and extra chunks.
 */
#include "pixport/tests/iconfixtures.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "pixport/bytes.h"
#include "platform/rtl/atomicfile.h"

namespace pixport {

namespace {

rtl::Cardinal Argb(rtl::Cardinal a, rtl::Cardinal r, rtl::Cardinal g, rtl::Cardinal b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Writes the lowest byte first: 40 in four bytes becomes 28 00 00 00 in hexadecimal.
void AppendLE(std::string& out, rtl::Cardinal value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  std::vector<rtl::Byte> header;
  PutBE32(header, static_cast<rtl::Cardinal>(data.size()));
  out += AsText(header);
  // Type and data are joined first because the checksum covers both, but not the length before
  // them.
  const std::string body = std::string(type) + std::string(data);
  out += body;
  std::vector<rtl::Byte> crc;
  PutBE32(crc, static_cast<rtl::Cardinal>(crc32_z(0, AsBytes(body).data(), body.size())));
  out += AsText(crc);
}

// Must settle ties in the same order as the PNG format, left before up before upLeft, or the
// decoder would restore other bytes.
rtl::Byte PaethOf(int left, int up, int upLeft) {
  const int p = left + up - upLeft;
  const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return static_cast<rtl::Byte>(left);
  return static_cast<rtl::Byte>(pb <= pc ? up : upLeft);
}

}  // namespace

TTestImage Gradient(rtl::Integer width, rtl::Integer height, bool translucent) {
  TTestImage image{width, height, {}};
  for (rtl::Integer y = 0; y < height; ++y) {
    for (rtl::Integer x = 0; x < width; ++x) {
      // Red runs from 0 at the left edge to 255 at the right. The lower bound of 1 avoids a
      // division by zero for an image one pixel wide; green does the same for height.
      const auto r = static_cast<rtl::Cardinal>(x * 255 / std::max(1, width - 1));
      const auto g = static_cast<rtl::Cardinal>(y * 255 / std::max(1, height - 1));
      const auto b = static_cast<rtl::Cardinal>((x * 7 + y * 13) % 256);
      // Every seventh pixel in reading order is fully transparent but keeps its colour, so the
      // mask and the colour under it can be told apart. With translucent set, the others vary:
      // pixel (1, 0) gets alpha 37.
      const rtl::Cardinal a = (x + y * width) % 7 == 0 ? 0 : translucent ? (x * 37 + y * 11) % 256 : 255;
      image.Pixels.push_back(Argb(a, r, g, b));
    }
  }
  return image;
}

TTestImage FewColors(rtl::Integer width, rtl::Integer height, int colors, int first) {
  static constexpr rtl::Cardinal kColors[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                              0x00FFFF, 0xFF00FF, 0x808080, 0x800000, 0x008000, 0x000080,
                                              0x808000, 0x008080, 0x800080, 0xC0C0C0};
  TTestImage image{width, height, {}};
  for (rtl::Integer y = 0; y < height; ++y) {
    // Up to 16 colours come from the table, so first + colors must not exceed 16. Larger counts
    // are computed: colour 5 is 0x050A0F.
    for (rtl::Integer x = 0; x < width; ++x) {
      const rtl::Cardinal color = colors <= 16 ? kColors[first + (x + 3 * y) % colors]
                                               : static_cast<rtl::Cardinal>(((x + 3 * y) % colors) * 0x010203);
      // The seventh pixels keep a zero alpha here as well; the rest are made opaque.
      image.Pixels.push_back((x + y * width) % 7 == 0 ? color : 0xFF000000 | color);
    }
  }
  return image;
}

TTestImage Solid(rtl::Integer width, rtl::Integer height, rtl::Cardinal pixel) {
  return {width, height, std::vector<rtl::Cardinal>(static_cast<std::size_t>(width) * height, pixel)};
}

// Encodes an image as a bitmap header, a palette for 8 bits or fewer, the colour rows and a 1-bit
// mask. With keepAlpha false, a 32-bit image has zero alpha throughout, so its transparency is
// left to the mask alone.
TTestEntry BitmapEntry(const TTestImage& image, int bitCount, bool keepAlpha) {
  std::vector<rtl::Cardinal> palette;
  if (bitCount <= 8) {
    const bool blackAndWhite = std::ranges::all_of(
        image.Pixels, [](rtl::Cardinal pixel) { return (pixel & 0xFFFFFF) == 0 || (pixel & 0xFFFFFF) == 0xFFFFFF; });
    // Fixes the order as black, then white, for pure two-colour images, whichever colour comes
    // first in the pixels. Other palettes are filled in order of first appearance.
    if (bitCount == 1 && blackAndWhite) palette = {0x000000, 0xFFFFFF};
    for (const rtl::Cardinal pixel : image.Pixels)
      if (std::ranges::find(palette, pixel & 0xFFFFFF) == palette.end()) palette.push_back(pixel & 0xFFFFFF);
    if (palette.size() > (1u << bitCount)) throw std::logic_error("too many colours for the bit count");
  }
  std::string data;
  AppendLE(data, 40, 4);
  AppendLE(data, static_cast<rtl::Cardinal>(image.Width), 4);
  // The height is doubled because it counts the colour rows and the mask rows together.
  AppendLE(data, static_cast<rtl::Cardinal>(image.Height * 2), 4);
  AppendLE(data, 1, 2);
  AppendLE(data, static_cast<rtl::Cardinal>(bitCount), 2);
  data.append(16, '\0');  // compression, image size, resolutions
  AppendLE(data, static_cast<rtl::Cardinal>(palette.size()), 4);
  AppendLE(data, 0, 4);
  for (const rtl::Cardinal color : palette) AppendLE(data, color, 4);
  const auto rows = [&](int bits, auto value) {
    // Rows are padded to a multiple of 4 bytes: 33 pixels of 1 bit take (33 + 31) / 32 * 4 = 8
    // bytes.
    const std::size_t stride = (static_cast<std::size_t>(image.Width) * bits + 31) / 32 * 4;
    for (rtl::Integer y = image.Height - 1; y >= 0; --y) {
      std::string row(stride, '\0');
      for (rtl::Integer x = 0; x < image.Width; ++x) {
        const rtl::Cardinal v = value(image.At(x, y));
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        if (bits >= 8) {
          for (int i = 0; i < bits / 8; ++i) row[bit / 8 + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        } else {
          // The leftmost pixel goes into the highest bits: at 4 bits, pixel 0 is shifted by 4 and
          // pixel 1 by 0. The values are ORed together, which relies on the row starting out as
          // zeros.
          row[bit / 8] = static_cast<char>(row[bit / 8] | (v << (8 - bits - bit % 8)));
        }
      }
      data += row;
    }
  };
  rows(bitCount, [&](rtl::Cardinal pixel) -> rtl::Cardinal {
    if (bitCount == 32) return keepAlpha ? pixel : pixel & 0xFFFFFF;
    // The alpha byte may stay in the value, because the row writer stores only the low three bytes
    // at this depth.
    if (bitCount == 24) return pixel;
    // The search succeeds for every pixel, since the palette was collected from the same image.
    return static_cast<rtl::Cardinal>(std::ranges::find(palette, pixel & 0xFFFFFF) - palette.begin());
  });
  // A set mask bit means transparent, so only pixels with zero alpha get a 1.
  rows(1, [](rtl::Cardinal pixel) -> rtl::Cardinal { return (pixel >> 24) == 0 ? 1 : 0; });
  // The directory fields are single bytes, so a size of 256 and a palette of 256 colours are both
  // stored as 0.
  return {data, static_cast<rtl::Byte>(image.Width % 256), static_cast<rtl::Byte>(image.Height % 256),
          static_cast<rtl::Byte>(palette.size() % 256), static_cast<rtl::Word>(bitCount)};
}

TTestEntry PngEntry(const TTestImage& image) {
  std::vector<std::vector<rtl::Byte>> rows;
  for (rtl::Integer y = 0; y < image.Height; ++y) {
    std::vector<rtl::Byte>& row = rows.emplace_back();
    for (rtl::Integer x = 0; x < image.Width; ++x) {
      const rtl::Cardinal pixel = image.At(x, y);
      // The shifts pick red, green, blue and alpha in turn, the sample order of PNG colour type 6.
      for (const int shift : {16, 8, 0, 24}) row.push_back(static_cast<rtl::Byte>(pixel >> shift));
    }
  }
  return {PngFile(image.Width, image.Height, 8, 6, rows), static_cast<rtl::Byte>(image.Width % 256),
          static_cast<rtl::Byte>(image.Height % 256), 0, 32};
}

// Takes rows of unfiltered bytes, already packed for the given depth. The extra chunks go between
// the header and the image data, where a palette or transparency chunk belongs.
std::string PngFile(rtl::Integer width, rtl::Integer height, int depth, int colorType,
                    const std::vector<std::vector<rtl::Byte>>& rows,
                    const std::vector<std::pair<std::string, std::string>>& extraChunks, int interlace) {
  const int channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
  const std::size_t step = std::max(1, channels * depth / 8);
  std::vector<rtl::Byte> filtered;
  const std::vector<rtl::Byte>* prior = nullptr;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::vector<rtl::Byte>& row = rows[y];
    // The filter type cycles with the row, so an image of five or more rows exercises all five
    // filters.
    const int filter = static_cast<int>(y % 5);
    filtered.push_back(static_cast<rtl::Byte>(filter));
    for (std::size_t i = 0; i < row.size(); ++i) {
      // The predictors come from the original bytes, which are what a decoder has at hand after
      // restoring the earlier ones.
      const int left = i >= step ? row[i - step] : 0;
      const int up = prior ? (*prior)[i] : 0;
      const int upLeft = prior && i >= step ? (*prior)[i - step] : 0;
      const int predicted = filter == 0   ? 0
                            : filter == 1 ? left
                            : filter == 2 ? up
                            : filter == 3 ? (left + up) / 2
                                          : PaethOf(left, up, upLeft);
      // The difference wraps modulo 256: a byte of 3 predicted as 10 is stored as 249, and 249 +
      // 10 wraps back to 3.
      filtered.push_back(static_cast<rtl::Byte>(row[i] - predicted));
    }
    prior = &row;
  }
  std::vector<rtl::Byte> compressed(compressBound(filtered.size()));
  uLongf size = compressed.size();
  // compress takes the buffer's capacity in size and returns the number of bytes used, to which
  // the buffer is then cut.
  if (compress(compressed.data(), &size, filtered.data(), filtered.size()) != Z_OK) throw std::runtime_error("zlib");
  compressed.resize(size);

  std::string png = "\x89PNG\r\n\x1A\n";
  std::vector<rtl::Byte> header;
  PutBE32(header, static_cast<rtl::Cardinal>(width));
  PutBE32(header, static_cast<rtl::Cardinal>(height));
  // These five bytes follow the two 4-byte sizes and complete the 13-byte header.
  for (const int value : {depth, colorType, 0, 0, interlace}) header.push_back(static_cast<rtl::Byte>(value));
  AppendChunk(png, "IHDR", AsText(header));
  for (const auto& [type, data] : extraChunks) AppendChunk(png, type, data);
  // Two IDAT chunks, as encoders split long streams.
  const std::size_t half = compressed.size() / 2;
  AppendChunk(png, "IDAT", AsText(std::span(compressed).first(half)));
  AppendChunk(png, "IDAT", AsText(std::span(compressed).subspan(half)));
  AppendChunk(png, "IEND", "");
  return png;
}

std::string IcoFile(const std::vector<TTestEntry>& entries) {
  std::string file;
  AppendLE(file, 0, 2);
  AppendLE(file, 1, 2);
  AppendLE(file, static_cast<rtl::Cardinal>(entries.size()), 2);
  // The image data starts after the 6-byte header and 16 bytes per entry, so at 38 for two
  // entries. The data must be appended in the same order as the entries for the running offset to
  // hold.
  auto offset = static_cast<rtl::Cardinal>(6 + 16 * entries.size());
  for (const TTestEntry& entry : entries) {
    file += static_cast<char>(entry.Width);
    file += static_cast<char>(entry.Height);
    file += static_cast<char>(entry.ColorCount);
    file += '\0';
    AppendLE(file, 1, 2);
    AppendLE(file, entry.BitCount, 2);
    AppendLE(file, static_cast<rtl::Cardinal>(entry.Data.size()), 4);
    AppendLE(file, offset, 4);
    offset += static_cast<rtl::Cardinal>(entry.Data.size());
  }
  for (const TTestEntry& entry : entries) file += entry.Data;
  return file;
}

// Fully transparent pixels lose their colour and become 0, as in a cleared buffer where nothing
// was drawn; partly transparent ones stay as they are.
std::vector<rtl::Cardinal> Drawn(const TTestImage& image) {
  std::vector<rtl::Cardinal> pixels = image.Pixels;
  for (rtl::Cardinal& pixel : pixels)
    if ((pixel >> 24) == 0) pixel = 0;
  return pixels;
}

rtl::String WriteIcon(const rtl::String& folder, const std::string& name, const std::vector<TTestEntry>& entries) {
  // No separator is inserted, so the folder has to end with one.
  const rtl::String file = folder + rtl::Utf8ToString(name);
  rtl::WriteFileAtomically(file, IcoFile(entries));
  return file;
}

}  // namespace pixport
