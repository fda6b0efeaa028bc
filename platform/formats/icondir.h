// Icon directories: the 6-byte header (reserved 0, type, count) and the
// 16-byte entries of icon and cursor files, each naming its image's size and
// where the image lies in the file.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/formats/fieldreader.h"

namespace formats {

inline constexpr std::size_t kIconDirHeaderSize = 6;
inline constexpr std::size_t kIconDirEntrySize = 16;
inline constexpr rtl::Word kIconType = 1;

struct TIconDirHeader {
  rtl::Word Reserved = 0;
  rtl::Word Type = 0;
  rtl::Word Count = 0;
};

struct TIconDirEntry {
  rtl::Byte Width = 0;  // 0 for 256 pixels or more
  rtl::Byte Height = 0;
  rtl::Byte ColorCount = 0;
  rtl::Word Planes = 0;
  rtl::Word BitCount = 0;
  rtl::Cardinal BytesInRes = 0;
  rtl::Cardinal ImageOffset = 0;
};

TIconDirHeader ReadIconDirHeader(const TFieldReader& in);
// The entry at Index, counted from the first after the header.
TIconDirEntry ReadIconDirEntry(const TFieldReader& in, std::size_t index);
// Where the directory of Count entries ends: the first image may start there.
constexpr std::size_t IconDirSize(std::size_t count) {
  return kIconDirHeaderSize + count * kIconDirEntrySize;
}

void PutIconDirHeader(std::vector<rtl::Byte>& out, rtl::Word type, rtl::Word count);
void PutIconDirEntry(std::vector<rtl::Byte>& out, const TIconDirEntry& entry);

}  // namespace formats
