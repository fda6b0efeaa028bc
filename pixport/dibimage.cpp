/*
 * Turns an icon image stored as a bitmap into a TIcon with a mask and, except for black-and-white
 * images, a colour bitmap. Decode checks the header first, then reads palette, colour rows and
 * mask in the order they are stored, each part starting where the previous one ends. DecodeDibIcon
 * wraps it so that callers meet a single exception type for bad data.
 */
#include "pixport/dibimage.h"

#include "platform/formats/dib.h"

namespace pixport {

namespace {

constexpr const rtl::Char* kDibDamaged = u"The icon's bitmap is damaged or not supported";
constexpr rtl::Cardinal kBlack = 0x000000;
constexpr rtl::Cardinal kDibWhite = 0xFFFFFF;

// The image; raises EInvalidImage for what the converter does not decode, and
// EFormatError for what lies outside the data.
TIcon Decode(const formats::TFieldReader& in) {
  const formats::TDibHeader header = formats::ReadDibHeader(in);
  const rtl::Integer width = header.Width;
  // A stored height of 64 means 32 image rows. Negative heights fail the check below.
  const rtl::Integer height = header.Height / 2;  // the colour rows and the mask
  const rtl::Integer bitCount = header.BitCount;
  if (header.Size != formats::kBitmapInfoHeaderSize || width <= 0 || height <= 0 || width > kMaxImageDimension ||
      height > kMaxImageDimension || header.Compression != formats::kBitmapUncompressed ||
      (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32))
    throw EInvalidImage(kDibDamaged);

  std::vector<rtl::Cardinal> palette;
  if (bitCount <= 8) {
    // A ClrUsed of 0 stands for the full palette. Refusing larger counts keeps the loop below
    // short whatever the header claims.
    const rtl::Cardinal colors = header.ClrUsed != 0 ? header.ClrUsed : formats::DefaultColors(header.BitCount);
    if (colors > formats::DefaultColors(header.BitCount)) throw EInvalidImage(kDibDamaged);
    for (rtl::Cardinal i = 0; i < colors; ++i)
      palette.push_back(in.U32(formats::kBitmapInfoHeaderSize + 4 * i, "Palette") & 0x00FFFFFF);
  }
  // With 16 palette entries the colour rows start at 40 + 64 = 104; without a palette they follow
  // the header directly.
  const formats::TDibRows colorRows(in, formats::kBitmapInfoHeaderSize + 4 * palette.size(), width, height, bitCount);
  const formats::TDibRows maskRows(in, colorRows.End(), width, height, 1);

  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The order matters: a palette with white first is decoded as a colour image.
  const bool monochrome = bitCount == 1 && palette.size() == 2 && palette[0] == kBlack && palette[1] == kDibWhite;
  TIcon icon;
  // Each mask bit takes one byte. A 32 by 32 monochrome icon gets 64 rows, 2048 entries in all,
  // and no colour bitmap.
  icon.Mask = {width, monochrome ? 2 * height : height, {}};
  icon.Mask.Bits.reserve(monochrome ? 2 * pixels : pixels);
  const auto appendBits = [&](const formats::TDibRows& rows) {
    for (rtl::Integer y = 0; y < height; ++y) {
      const formats::TFieldReader row = rows.Row(y);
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
    const formats::TFieldReader row = colorRows.Row(y);
    for (rtl::Integer x = 0; x < width; ++x) {
      // Used only for 24 and 32 bits: pixel 5 starts at byte 15 or 20. Index finds the smaller
      // ones.
      const std::size_t at = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount) / 8;
      if (bitCount == 32) {
        color.Pixels.push_back(row.U32(at, "Pixel"));
      } else if (bitCount == 24) {
        color.Pixels.push_back(row.U16(at, "Pixel") | (rtl::Cardinal{row.U8(at + 2, "Pixel")} << 16));
      } else {
        const unsigned index = colorRows.Index(row, x);
        // A palette may be shorter than the bit count allows: with 10 colours, an 8-bit pixel can
        // still hold 200.
        if (index >= palette.size()) throw EInvalidImage(kDibDamaged);
        color.Pixels.push_back(palette[index]);
      }
    }
  }
  return icon;
}

}  // namespace

TIcon DecodeDibIcon(std::span<const rtl::Byte> data) {
  try {
    return Decode(formats::TFieldReader(data));
  } catch (const formats::EFormatError&) {
    throw EInvalidImage(kDibDamaged);
  }
}

}  // namespace pixport
