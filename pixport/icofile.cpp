#include "pixport/icofile.h"

#include <algorithm>
#include <array>
#include <new>

#include "pixport/bytes.h"
#include "platform/rtl/atomicfile.h"

namespace pixport {

namespace {

constexpr const rtl::Char* kShort = u"The icon file ends before the data its directory describes";
constexpr const rtl::Char* kNotIcon = u"The file is not an icon file";
constexpr std::size_t kFirstEntry = 6;
constexpr std::size_t kEntrySize = 16;
constexpr rtl::Word kIconType = 1;

constexpr std::array<rtl::Byte, 16> kPngStart{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                              0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
// Signature, IHDR length and type, and the 13 bytes of the IHDR chunk.
constexpr std::size_t kPngHeaderSize = kPngStart.size() + 13;
constexpr std::size_t kBitmapHeaderSize = 40;

using Reader = rtl::TBoundedReader<EIconShortRead>;

}  // namespace

std::string ReadIconFileBytes(const rtl::String& fileName) {
  try {
    return rtl::ReadFileBytes(fileName);
  } catch (const rtl::EStreamError& e) {
    throw EIconReadError(reCannotOpen, e.Message);
  } catch (const std::bad_alloc&) {
    throw EIconReadError(reOutOfMemory, u"Not enough memory to read " + fileName);
  }
}

TIconFile::TIconFile(const rtl::String& fileName) : bytes_(ReadIconFileBytes(fileName)) {
  Parse(AsBytes(bytes_));
}

void TIconFile::Parse(std::span<const rtl::Byte> bytes) {
  const Reader in(bytes, kShort);
  in.Require(0, kFirstEntry + kEntrySize);
  const rtl::Word count = in.U16(4);
  if (in.U16(0) != 0 || in.U16(2) != kIconType || count == 0) throw EIconReadError(reWrongKind, kNotIcon);
  entries_.reserve(count);
  for (std::size_t at = kFirstEntry; at < kFirstEntry + count * kEntrySize; at += kEntrySize) {
    TIcoEntry entry;
    entry.Width = in.U8(at);
    entry.Height = in.U8(at + 1);
    entry.ColorCount = in.U8(at + 2);
    entry.BitCount = in.U16(at + 6);
    entry.BytesInRes = in.U32(at + 8);
    entry.ImageOffset = in.U32(at + 12);
    entry.Data = in.Bytes(entry.ImageOffset, entry.BytesInRes);
    entries_.push_back(entry);
  }
}

std::optional<TImageHeader> PeekImageHeader(std::span<const rtl::Byte> data) {
  const Reader in(data, kShort);
  if (data.size() >= kPngHeaderSize && std::ranges::equal(in.Bytes(0, kPngStart.size()), kPngStart)) {
    return TImageHeader{static_cast<rtl::Integer>(ReadBE32(in, 16)), static_cast<rtl::Integer>(ReadBE32(in, 20)),
                        in.U8(24), in.U8(25), true};
  }
  if (data.size() > kBitmapHeaderSize && in.U32(0) == kBitmapHeaderSize) {
    return TImageHeader{in.I32(4), in.I32(8) / 2, in.U16(14), in.I32(32), false};
  }
  return std::nullopt;
}

std::vector<TIconDirEntry> ReadIconDirectory(const rtl::String& fileName) {
  const TIconFile file(fileName);
  std::vector<TIconDirEntry> directory;
  for (const TIcoEntry& entry : file.Entries()) {
    TIconDirEntry described{entry.Width,    entry.Height,     entry.ColorCount,
                            entry.BitCount, entry.BytesInRes, entry.ImageOffset};
    if (entry.Width == 0) {
      if (const auto header = PeekImageHeader(entry.Data)) {
        described.Width = header->Width;
        described.Height = header->Height;
        described.BitsPerPixel = header->BitsPerPixel;
        described.ColorCount = header->ColorCount;
      }
    }
    directory.push_back(described);
  }
  return directory;
}

}  // namespace pixport
