/*
 * Turns bitmap headers into TDibHeader and back, and locates pixels in the stored rows. Header
 * values are passed on without judging dimensions, bit count or compression. TDibRows checks the
 * whole pixel range once, when built; Row and Index then only compute positions in it.
 */
#include "platform/formats/dib.h"

namespace formats {

TDibHeader ReadDibHeader(const TFieldReader& in) {
  TDibHeader header;
  header.Size = in.U32(0, "BitmapHeader.Size");
  // The core header has 16-bit dimensions and neither compression nor palette count, so those two
  // stay 0.
  if (header.Size == kBitmapCoreHeaderSize) {
    header.Width = in.U16(4, "BitmapCoreHeader.Width");
    header.Height = in.U16(6, "BitmapCoreHeader.Height");
    header.BitCount = in.U16(10, "BitmapCoreHeader.BitCount");
    return header;
  }
  // Sizes below 40 other than 12 are refused; of a larger header only the first 40 bytes are
  // required and read.
  if (header.Size < kBitmapInfoHeaderSize) in.Invalid(0, 4, "BitmapHeader.Size");
  in.Require(0, kBitmapInfoHeaderSize, "BitmapInfoHeader");
  header.Width = static_cast<rtl::Integer>(in.U32(4, "BitmapInfoHeader.Width"));
  // The cast keeps the sign: 0xFFFFFFF0 is returned as -16.
  header.Height = static_cast<rtl::Integer>(in.U32(8, "BitmapInfoHeader.Height"));
  header.BitCount = in.U16(14, "BitmapInfoHeader.BitCount");
  header.Compression = in.U32(16, "BitmapInfoHeader.Compression");
  header.ClrUsed = in.U32(32, "BitmapInfoHeader.ClrUsed");
  return header;
}

void PutDibHeader(std::vector<rtl::Byte>& out, rtl::Integer width, rtl::Integer height, rtl::Word bitCount) {
  rtl::PutU32(out, kBitmapInfoHeaderSize);
  rtl::PutU32(out, static_cast<rtl::Cardinal>(width));
  rtl::PutU32(out, static_cast<rtl::Cardinal>(height));
  rtl::PutU16(out, 1);  // planes
  rtl::PutU16(out, bitCount);
  // 16 bytes are written by now, so this appends 24 zero bytes.
  out.resize(out.size() + kBitmapInfoHeaderSize - 16);  // no compression, sizes or palette
}

rtl::Cardinal DefaultColors(rtl::Word bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 ? 1u << bitCount : 0;
}

std::size_t DibStride(rtl::Integer width, rtl::Integer bitCount) {
  // Ten pixels of 4 bits take 40 bits: (40 + 31) / 32 gives 2 words, 8 bytes.
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

// stride_ is declared before rows_ and so is ready for its initialiser. rows_ is a view: the data
// must outlive this object.
TDibRows::TDibRows(const TFieldReader& in, std::size_t start, rtl::Integer width, rtl::Integer height,
                   rtl::Integer bitCount)
    : start_(start),
      stride_(DibStride(width, bitCount)),
      height_(height),
      bitCount_(bitCount),
      rows_(in.Bytes(start, stride_ * static_cast<std::size_t>(height), "BitmapRows")) {}

TFieldReader TDibRows::Row(rtl::Integer y) const {
  // Y must lie in 0 to height_ - 1, as subspan checks nothing. Of three rows, row 0 starts at 2 *
  // stride_.
  return TFieldReader(rows_.subspan(static_cast<std::size_t>(height_ - 1 - y) * stride_, stride_));
}

unsigned TDibRows::Index(const TFieldReader& row, rtl::Integer x) const {
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount_);
  // At 4 bits, pixel 3 starts at bit 12: byte 1, shifted by 8 - 4 - 4 = 0 and masked with 15, its
  // low half.
  return (row.U8(bit / 8, "BitmapRow.Pixel") >> (8 - bitCount_ - bit % 8)) & ((1u << bitCount_) - 1);
}

}  // namespace formats
