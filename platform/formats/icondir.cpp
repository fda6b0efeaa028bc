/*
 * Reads and writes icon directories field by field. Reserved, type and count are returned as
 * stored, for the caller to judge. The writers append, so the header must go first, then the
 * entries, then the images.
 */
#include "platform/formats/icondir.h"

namespace formats {

TIconDirHeader ReadIconDirHeader(const TFieldReader& in) {
  return {in.U16(0, "IconDir.Reserved"), in.U16(2, "IconDir.Type"), in.U16(4, "IconDir.Count")};
}

TIconDirEntry ReadIconDirEntry(const TFieldReader& in, std::size_t index) {
  // Entry 2 starts at 6 + 2 * 16 = 38.
  const std::size_t at = IconDirSize(index);
  TIconDirEntry entry;
  entry.Width = in.U8(at, "IconDirEntry.Width");
  entry.Height = in.U8(at + 1, "IconDirEntry.Height");
  entry.ColorCount = in.U8(at + 2, "IconDirEntry.ColorCount");
  // Byte 3 of the entry is reserved and skipped.
  entry.Planes = in.U16(at + 4, "IconDirEntry.Planes");
  entry.BitCount = in.U16(at + 6, "IconDirEntry.BitCount");
  entry.BytesInRes = in.U32(at + 8, "IconDirEntry.BytesInRes");
  entry.ImageOffset = in.U32(at + 12, "IconDirEntry.ImageOffset");
  return entry;
}

void PutIconDirHeader(std::vector<rtl::Byte>& out, rtl::Word type, rtl::Word count) {
  rtl::PutU16(out, 0);
  rtl::PutU16(out, type);
  rtl::PutU16(out, count);
}

// Appends exactly 16 bytes, in the layout ReadIconDirEntry expects. ImageOffset must be worked out
// beforehand: with one entry, the first image can start at 22.
void PutIconDirEntry(std::vector<rtl::Byte>& out, const TIconDirEntry& entry) {
  out.push_back(entry.Width);
  out.push_back(entry.Height);
  out.push_back(entry.ColorCount);
  out.push_back(0);  // reserved
  rtl::PutU16(out, entry.Planes);
  rtl::PutU16(out, entry.BitCount);
  rtl::PutU32(out, entry.BytesInRes);
  rtl::PutU32(out, entry.ImageOffset);
}

}  // namespace formats
