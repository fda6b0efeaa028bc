#include "pixport/dibimage.h"

#include "platform/rtl/boundedreader.h"

namespace pixport {

namespace {

constexpr const rtl::Char* kDamaged = u"The icon's bitmap is damaged or not supported";
constexpr rtl::Cardinal kHeaderSize = 40;
constexpr rtl::Cardinal kUncompressed = 0;  // BI_RGB
constexpr rtl::Cardinal kBlack = 0x000000;
constexpr rtl::Cardinal kWhite = 0xFFFFFF;

using Reader = rtl::TBoundedReader<EInvalidImage>;

// Bytes per row: rows are padded to whole 32-bit words.
std::size_t Stride(rtl::Integer width, rtl::Integer bitCount) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

// Bit-packed rows, most significant bits first, bottom row first.
class TRows {
 public:
  TRows(const Reader& in, std::size_t start, rtl::Integer width, rtl::Integer height, rtl::Integer bitCount)
      : start_(start),
        stride_(Stride(width, bitCount)),
        height_(height),
        bitCount_(bitCount),
        rows_(in.Bytes(start, stride_ * static_cast<std::size_t>(height))) {}

  std::size_t End() const { return start_ + rows_.size(); }
  // The row Y counted from the top.
  Reader Row(rtl::Integer y) const {
    return Reader(rows_.subspan(static_cast<std::size_t>(height_ - 1 - y) * stride_, stride_), kDamaged);
  }
  // The value of pixel X in a row of 1, 4 or 8 bits per pixel.
  unsigned Index(const Reader& row, rtl::Integer x) const {
    const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount_);
    return (row.U8(bit / 8) >> (8 - bitCount_ - bit % 8)) & ((1u << bitCount_) - 1);
  }

 private:
  std::size_t start_;
  std::size_t stride_;
  rtl::Integer height_;
  rtl::Integer bitCount_;
  std::span<const rtl::Byte> rows_;
};

}  // namespace

TIcon DecodeDibIcon(std::span<const rtl::Byte> data) {
  const Reader in(data, kDamaged);
  const rtl::Integer width = in.I32(4);
  const rtl::Integer height = in.I32(8) / 2;  // the colour rows and the mask
  const rtl::Integer bitCount = in.U16(14);
  if (in.U32(0) != kHeaderSize || width <= 0 || height <= 0 || width > kMaxImageDimension ||
      height > kMaxImageDimension || in.U32(16) != kUncompressed ||
      (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32))
    in.Fail();

  std::vector<rtl::Cardinal> palette;
  if (bitCount <= 8) {
    const rtl::Cardinal used = in.U32(32);
    const rtl::Cardinal colors = used != 0 ? used : 1u << bitCount;
    if (colors > 1u << bitCount) in.Fail();
    for (rtl::Cardinal i = 0; i < colors; ++i) palette.push_back(in.U32(kHeaderSize + 4 * i) & 0x00FFFFFF);
  }
  const TRows colorRows(in, kHeaderSize + 4 * palette.size(), width, height, bitCount);
  const TRows maskRows(in, colorRows.End(), width, height, 1);

  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const bool monochrome = bitCount == 1 && palette.size() == 2 && palette[0] == kBlack && palette[1] == kWhite;
  TIcon icon;
  icon.Mask = {width, monochrome ? 2 * height : height, {}};
  icon.Mask.Bits.reserve(monochrome ? 2 * pixels : pixels);
  const auto appendBits = [&](const TRows& rows) {
    for (rtl::Integer y = 0; y < height; ++y) {
      const Reader row = rows.Row(y);
      for (rtl::Integer x = 0; x < width; ++x) icon.Mask.Bits.push_back(static_cast<rtl::Byte>(rows.Index(row, x)));
    }
  };
  appendBits(maskRows);
  if (monochrome) {
    appendBits(colorRows);  // the image as XOR rows below the AND rows
    return icon;
  }

  TColorBitmap& color = icon.Color.emplace(TColorBitmap{width, height, {}});
  color.Pixels.reserve(pixels);
  for (rtl::Integer y = 0; y < height; ++y) {
    const Reader row = colorRows.Row(y);
    for (rtl::Integer x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount) / 8;
      if (bitCount == 32) {
        color.Pixels.push_back(row.U32(at));
      } else if (bitCount == 24) {
        color.Pixels.push_back(row.U16(at) | (rtl::Cardinal{row.U8(at + 2)} << 16));
      } else {
        const unsigned index = colorRows.Index(row, x);
        if (index >= palette.size()) in.Fail();
        color.Pixels.push_back(palette[index]);
      }
    }
  }
  return icon;
}

}  // namespace pixport
