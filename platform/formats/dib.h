// Device-independent bitmaps: the 40-byte information header (and the older
// 12-byte core header), the palette a bit count implies, and the rows: each
// padded to whole 32-bit words, stored bottom row first, pixels of fewer than
// eight bits packed most significant bits first.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/formats/fieldreader.h"

namespace formats {

inline constexpr rtl::Cardinal kBitmapInfoHeaderSize = 40;
inline constexpr rtl::Cardinal kBitmapCoreHeaderSize = 12;
inline constexpr rtl::Cardinal kBitmapUncompressed = 0;  // BI_RGB

// The information header's fields (a core header's are widened to them).
struct TDibHeader {
  rtl::Cardinal Size = 0;
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  rtl::Word BitCount = 0;
  rtl::Cardinal Compression = 0;
  rtl::Cardinal ClrUsed = 0;
};
// Reads a 40-byte (or larger) information header or a 12-byte core header;
// raises EFormatError for any other header size.
TDibHeader ReadDibHeader(const TFieldReader& in);
// A 40-byte information header of an uncompressed image of one plane.
void PutDibHeader(std::vector<rtl::Byte>& out, rtl::Integer width, rtl::Integer height, rtl::Word bitCount);

// Palette entries implied by a bit count when the header gives none.
rtl::Cardinal DefaultColors(rtl::Word bitCount);
// Bytes per row: rows are padded to whole 32-bit words.
std::size_t DibStride(rtl::Integer width, rtl::Integer bitCount);

// The rows of one image of Height rows, Stride bytes each.
class TDibRows {
 public:
  // Raises EFormatError unless all rows lie at Start of the data.
  TDibRows(const TFieldReader& in, std::size_t start, rtl::Integer width, rtl::Integer height, rtl::Integer bitCount);

  std::size_t End() const { return start_ + rows_.size(); }
  // The row Y counted from the top.
  TFieldReader Row(rtl::Integer y) const;
  // The value of pixel X in a row of 1, 4 or 8 bits per pixel.
  unsigned Index(const TFieldReader& row, rtl::Integer x) const;

 private:
  std::size_t start_;
  std::size_t stride_;
  rtl::Integer height_;
  rtl::Integer bitCount_;
  std::span<const rtl::Byte> rows_;
};

}  // namespace formats
