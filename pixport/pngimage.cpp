/*
 * Turns the bytes of a PNG image into 32-bit pixels, raising EInvalidImage on input it refuses.
 * DecodePng first walks the chunks, checking each checksum and noting the header, the palette, the
 * transparency and views of the compressed parts. Once the end chunk is reached, the parts pass
 * through one TInflater into a buffer sized from the header. Unfilter then restores that buffer in
 * place, and Convert reads it through TSamples to build the pixels. The order is fixed, because
 * each step relies on what the one before has checked or restored.
 */
#include "pixport/pngimage.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "pixport/bytes.h"

namespace pixport {

namespace {

constexpr const rtl::Char* kPngDamaged = u"The PNG image is damaged";
constexpr const rtl::Char* kTooLittleData = u"The PNG image holds too little data for its size";
// The most bytes one compressed byte can stand for: a deflate stream encodes
// at best 258 bytes in two bits.
constexpr std::size_t kMaxDeflateRatio = 1032;
constexpr std::array<rtl::Byte, 8> kSignature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

using PngReader = rtl::TBoundedReader<EInvalidImage>;

// These are the PNG format's own codes. Codes 1 and 5 do not exist, and ValidDepth refuses them
// through its default case.
enum TColorType : rtl::Byte { ctGray = 0, ctRgb = 2, ctPalette = 3, ctGrayAlpha = 4, ctRgba = 6 };

struct THeader {
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  rtl::Byte Depth = 0;
  rtl::Byte ColorType = 0;

  // The default covers gray and palette images, which store one sample per pixel; for a palette
  // image that sample is an index.
  int Channels() const {
    switch (ColorType) {
      case ctRgb:
        return 3;
      case ctGrayAlpha:
        return 2;
      case ctRgba:
        return 4;
      default:
        return 1;
    }
  }
  // Rows are packed and then rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2
  // bytes. The filter byte before each row is not counted.
  std::size_t RowBytes() const { return (static_cast<std::size_t>(Width) * Channels() * Depth + 7) / 8; }
  // Distance in bytes to the same byte of the pixel before, as the filters see it.
  std::size_t FilterStep() const { return std::max<std::size_t>(1, static_cast<std::size_t>(Channels()) * Depth / 8); }
};

// Depths below 8 are accepted for one-channel images only, and the bit arithmetic in TSamples::Raw
// depends on that. Palette images stop at 8 bits because a palette has at most 256 entries.
bool ValidDepth(rtl::Byte colorType, rtl::Byte depth) {
  switch (colorType) {
    case ctGray:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case ctPalette:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case ctRgb:
    case ctGrayAlpha:
    case ctRgba:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

THeader ReadHeader(const PngReader& chunk) {
  chunk.Require(0, 13);
  THeader header{static_cast<rtl::Integer>(ReadBE32(chunk, 0)), static_cast<rtl::Integer>(ReadBE32(chunk, 4)),
                 chunk.U8(8), chunk.U8(9)};
  // A size with its top bit set turns negative in the cast above and is refused here together with
  // zero. Bytes 10 and 11 are the compression and filter methods, for which PNG defines only 0.
  if (header.Width <= 0 || header.Height <= 0 || header.Width > kMaxImageDimension ||
      header.Height > kMaxImageDimension || !ValidDepth(header.ColorType, header.Depth) || chunk.U8(10) != 0 ||
      chunk.U8(11) != 0 || chunk.U8(12) > 1)
    chunk.Fail();
  // Interlacing is valid PNG, so it gets its own message instead of being reported as damage;
  // values above 1 were refused above.
  if (chunk.U8(12) == 1) throw EInvalidImage(u"Interlaced PNG images are not supported");
  return header;
}

// Inflates the image data, which may be split over several chunks, into a
// buffer of exactly the size the header asks for.
class TInflater {
 public:
  explicit TInflater(std::size_t size) : output_(size) {
    // A throw from the constructor skips the destructor, so inflateEnd is not called for a stream
    // that was never set up.
    if (inflateInit(&stream_) != Z_OK) throw EInvalidImage(kPngDamaged);
    stream_.next_out = output_.data();
    stream_.avail_out = static_cast<uInt>(size);
  }
  ~TInflater() { inflateEnd(&stream_); }
  // The zlib stream owns memory that the destructor releases, so a copy would release it twice.
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // The input may be cut at any byte, because the stream keeps its state between calls. Data that
  // follows the end of the stream is ignored.
  void Feed(std::span<const rtl::Byte> data) {
    if (ended_) return;
    // The cast only satisfies zlib's field type; inflate does not write to its input.
    stream_.next_in = const_cast<Bytef*>(data.data());
    stream_.avail_in = static_cast<uInt>(data.size());
    while (stream_.avail_in > 0 && !ended_) {
      // With the output full and input left over, zlib can make no progress and returns
      // Z_BUF_ERROR, so the loop ends in the exception below instead of spinning.
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        ended_ = true;
      } else if (result != Z_OK) {
        throw EInvalidImage(kPngDamaged);  // corrupt data, or more of it than the image holds
      }
    }
  }
  // The whole image, once the compressed stream has ended exactly at its end.
  std::vector<rtl::Byte> Take() {
    // Refuses a stream that was cut short as well as one that ended properly but produced fewer
    // bytes than the header asks for.
    if (!ended_ || stream_.avail_out != 0) throw EInvalidImage(kPngDamaged);
    // The buffer is moved out, so Take works once per inflater.
    return std::move(output_);
  }

 private:
  std::vector<rtl::Byte> output_;
  z_stream stream_{};
  bool ended_ = false;
};

// Picks the neighbour closest to left + up - upLeft. For 50, 60 and 40 the estimate is 70 and the
// distances are 20, 10 and 30, so up wins. Ties go to left, then up; the format fixes this order,
// and another one would decode wrong pixels.
rtl::Byte Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<rtl::Byte>(left);
  return static_cast<rtl::Byte>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes the per-row filters in place; each row keeps its filter byte.
void Unfilter(const THeader& header, std::span<rtl::Byte> data) {
  const std::size_t rowBytes = header.RowBytes();
  const std::size_t step = header.FilterStep();
  // Null stands for the row above the first one, which the filters treat as all zeros.
  const rtl::Byte* prior = nullptr;
  for (rtl::Integer y = 0; y < header.Height; ++y) {
    rtl::Byte* row = data.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
    const rtl::Byte filter = *row++;
    // With this check done, the default case of the switch below can only mean filter 4, Paeth.
    if (filter > 4) throw EInvalidImage(kPngDamaged);
    // Must run from left to right: row[i - step] has to be restored already when it serves as a
    // predictor. The row above was finished in the previous pass.
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int left = i >= step ? row[i - step] : 0;
      const int up = prior ? prior[i] : 0;
      const int upLeft = prior && i >= step ? prior[i - step] : 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          // Sums wrap modulo 256, as the filters require: 250 + 10 is stored as 4.
          row[i] = static_cast<rtl::Byte>(row[i] + left);
          break;
        case 2:
          row[i] = static_cast<rtl::Byte>(row[i] + up);
          break;
        case 3:
          // The sum is formed as an int, so 200 and 100 average to 150 without wrapping first.
          row[i] = static_cast<rtl::Byte>(row[i] + (left + up) / 2);
          break;
        default:
          row[i] = static_cast<rtl::Byte>(row[i] + Paeth(left, up, upLeft));
      }
    }
    prior = row;
  }
}

// The image's samples, as stored and as 8-bit values.
class TSamples {
 public:
  // Keeps a reference to the header and a view of the data, so both must outlive this object.
  TSamples(const THeader& header, std::span<const rtl::Byte> data) : header_(header), data_(data) {}

  // Must be called before any sample is read, as row_ starts out null. The final + 1 steps over
  // the row's filter byte.
  void SelectRow(rtl::Integer y) { row_ = data_.data() + static_cast<std::size_t>(y) * (header_.RowBytes() + 1) + 1; }
  // Sample Channel of pixel X, at the image's bit depth.
  unsigned Raw(rtl::Integer x, int channel) const {
    const std::size_t index = static_cast<std::size_t>(x) * header_.Channels() + channel;
    switch (header_.Depth) {
      case 8:
        return row_[index];
      case 16:
        return (unsigned{row_[2 * index]} << 8) | row_[2 * index + 1];
      default: {
        const std::size_t bit = index * header_.Depth;
        // The leftmost pixel sits in the highest bits. At depth 2, pixel 1 of the byte 0xB4 starts
        // at bit 2, so the shift is 4 and the mask leaves 3. Depths 1, 2 and 4 divide 8, so a
        // sample does not straddle two bytes.
        return (row_[bit / 8] >> (8 - header_.Depth - bit % 8)) & ((1u << header_.Depth) - 1);
      }
    }
  }
  // Spreads a sample over 0 to 255, so that the largest value of any depth becomes 255: at depth
  // 4, 7 becomes 7 * 255 / 15 = 119. At depth 16 the high byte is kept.
  rtl::Cardinal Scaled(rtl::Integer x, int channel) const {
    const unsigned raw = Raw(x, channel);
    if (header_.Depth == 16) return raw >> 8;
    return raw * 255 / ((1u << header_.Depth) - 1);
  }

 private:
  const THeader& header_;
  std::span<const rtl::Byte> data_;
  const rtl::Byte* row_ = nullptr;
};

rtl::Cardinal Argb(rtl::Cardinal alpha, rtl::Cardinal red, rtl::Cardinal green, rtl::Cardinal blue) {
  return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

struct TColorInfo {
  std::vector<rtl::Cardinal> Palette;  // 0xAARRGGBB
  // The body of the tRNS chunk, viewed in the caller's data. It holds one alpha byte per palette
  // entry for palette images, and one 16-bit value per channel for gray and RGB images.
  std::span<const rtl::Byte> Transparency;
};

TColorBitmap Convert(const THeader& header, TColorInfo colors, std::span<const rtl::Byte> data) {
  const PngReader transparency(colors.Transparency, kPngDamaged);
  if (header.ColorType == ctPalette) {
    // A palette image cannot do without its palette. The transparency may be shorter than the
    // palette, in which case the remaining entries keep the alpha of 255 that ReadPalette gave
    // them.
    if (colors.Palette.empty() || colors.Transparency.size() > colors.Palette.size()) transparency.Fail();
    for (std::size_t i = 0; i < colors.Transparency.size(); ++i)
      colors.Palette[i] = (colors.Palette[i] & 0x00FFFFFF) | (rtl::Cardinal{colors.Transparency[i]} << 24);
  }
  // The one sample value (or colour) that tRNS makes transparent, if any.
  const bool keyed = !colors.Transparency.empty() && (header.ColorType == ctGray || header.ColorType == ctRgb);
  // Compares the stored samples, not the scaled ones: at 16 bits 0x1234 and 0x1256 both scale to
  // 0x12, yet only an exact match is transparent.
  const auto transparent = [&](const TSamples& samples, rtl::Integer x) {
    if (!keyed) return false;
    for (int c = 0; c < header.Channels(); ++c)
      if (samples.Raw(x, c) != ReadBE16(transparency, 2 * static_cast<std::size_t>(c))) return false;
    return true;
  };
  TColorBitmap bitmap{header.Width, header.Height, {}};
  bitmap.Pixels.reserve(static_cast<std::size_t>(header.Width) * static_cast<std::size_t>(header.Height));
  TSamples samples(header, data);
  for (rtl::Integer y = 0; y < header.Height; ++y) {
    samples.SelectRow(y);
    for (rtl::Integer x = 0; x < header.Width; ++x) {
      rtl::Cardinal pixel = 0;
      switch (header.ColorType) {
        case ctGray: {
          const rtl::Cardinal gray = samples.Scaled(x, 0);
          pixel = Argb(transparent(samples, x) ? 0 : 255, gray, gray, gray);
          break;
        }
        case ctRgb:
          pixel =
              Argb(transparent(samples, x) ? 0 : 255, samples.Scaled(x, 0), samples.Scaled(x, 1), samples.Scaled(x, 2));
          break;
        case ctPalette: {
          const unsigned index = samples.Raw(x, 0);
          // The depth alone does not bound the index: a 4-bit sample can be 15 while the palette
          // has three entries.
          if (index >= colors.Palette.size()) throw EInvalidImage(kPngDamaged);
          pixel = colors.Palette[index];
          break;
        }
        case ctGrayAlpha: {
          const rtl::Cardinal gray = samples.Scaled(x, 0);
          pixel = Argb(samples.Scaled(x, 1), gray, gray, gray);
          break;
        }
        default:
          pixel = Argb(samples.Scaled(x, 3), samples.Scaled(x, 0), samples.Scaled(x, 1), samples.Scaled(x, 2));
      }
      bitmap.Pixels.push_back(pixel);
    }
  }
  return bitmap;
}

std::vector<rtl::Cardinal> ReadPalette(const PngReader& chunk) {
  if (chunk.Size() == 0 || chunk.Size() % 3 != 0 || chunk.Size() > 256 * 3) chunk.Fail();
  std::vector<rtl::Cardinal> palette;
  for (std::size_t at = 0; at < chunk.Size(); at += 3)
    palette.push_back(Argb(255, chunk.U8(at), chunk.U8(at + 1), chunk.U8(at + 2)));
  return palette;
}

}  // namespace

TColorBitmap DecodePng(std::span<const rtl::Byte> data) {
  const PngReader in(data, kPngDamaged);
  if (!std::ranges::equal(in.Bytes(0, kSignature.size()), kSignature)) in.Fail();
  std::optional<THeader> header;
  TColorInfo colors;
  std::vector<std::span<const rtl::Byte>> imageData;
  std::size_t compressed = 0;
  for (std::size_t at = kSignature.size();;) {
    const std::size_t length = ReadBE32(in, at);
    // A chunk is a 4-byte length, a 4-byte type, the body and a 4-byte checksum. The length counts
    // the body alone and the checksum covers type and body, so a 13-byte body makes a chunk of 12
    // + 13 = 25 bytes.
    const auto typeAndBody = in.Bytes(at + 4, 4 + length);
    if (ReadBE32(in, at + 8 + length) != crc32_z(0, typeAndBody.data(), typeAndBody.size())) in.Fail();
    at += 12 + length;
    const std::string_view type = AsText(typeAndBody.first(4));
    const PngReader chunk(typeAndBody.subspan(4), kPngDamaged);
    if (!header) {
      if (type != "IHDR") in.Fail();
      header = ReadHeader(chunk);
    } else if (type == "PLTE") {
      colors.Palette = ReadPalette(chunk);
    } else if (type == "tRNS") {
      colors.Transparency = typeAndBody.subspan(4);
    } else if (type == "IDAT") {
      // Only a view is stored; inflating waits until the total of compressed bytes is known.
      imageData.push_back(typeAndBody.subspan(4));
      compressed += length;
    } else if (type == "IEND") {
      break;
    } else if ((type[0] & 0x20) == 0) {
      // Bit 0x20 makes an ASCII letter lower case, and a lower-case first letter marks a chunk
      // that may be skipped, such as gAMA. A second IHDR also ends up here and is refused.
      in.Fail();  // a critical chunk this decoder does not know
    }
  }
  // Nothing is allocated for more than the compressed data can produce, so a
  // small image cannot make the decoder clear a large buffer in vain.
  const std::size_t size = static_cast<std::size_t>(header->Height) * (header->RowBytes() + 1);
  // A 256 x 256 RGBA image needs 256 * 1025 = 262400 bytes, so fewer than 255 compressed bytes
  // cannot fill it. An image without any IDAT data fails here too.
  if (size > MaxInflatedSize(compressed)) throw EInvalidImage(kTooLittleData);
  TInflater inflater(size);
  for (const auto part : imageData) inflater.Feed(part);
  std::vector<rtl::Byte> pixels = inflater.Take();
  Unfilter(*header, pixels);
  return Convert(*header, std::move(colors), pixels);
}

std::size_t MaxInflatedSize(std::size_t compressed) {
  return compressed * kMaxDeflateRatio;
}

}  // namespace pixport
