/*
 * Loads a Windows icon file's directory and image data, and describes each image. TIconFile reads
 * the directory in two steps, checks each entry against the file size, then reads the image bytes
 * and gives each entry a view into them. PeekImageHeader recognises PNG and bitmap data by their
 * first bytes. ReadIconDirectory combines the two, using the image's own header where the
 * directory states no width.
 */
#include "pixport/icofile.h"

#include <algorithm>
#include <array>
#include <new>

#include "pixport/bytes.h"
#include "pixport/iconinput.h"
#include "platform/formats/dib.h"
#include "platform/formats/icondir.h"

namespace pixport {

namespace {

constexpr const rtl::Char* kIcoShort = u"The icon file ends before the data its directory describes";
constexpr const rtl::Char* kNotIcon = u"The file is not an icon file";

constexpr std::array<rtl::Byte, 16> kPngStart{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                              0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
// Signature, IHDR length and type, and the 13 bytes of the IHDR chunk.
constexpr std::size_t kPngHeaderSize = kPngStart.size() + 13;

using Reader = rtl::TBoundedReader<EIconShortRead>;

// Reads one part of the file's layout; a part the bytes read do not hold is a
// short read.
template <class Read>
auto Field(Read read) {
  try {
    return read();
  } catch (const formats::EFormatError& e) {
    throw EIconShortRead(e.Message.c_str());
  }
}

}  // namespace

TIconFile::TIconFile(const rtl::String& fileName) {
  const TIconInput input(fileName);
  // The header and the first entry, then the other entries.
  std::vector<rtl::Byte> directory = input.Read(0, formats::IconDirSize(1));
  const formats::TIconDirHeader header =
      Field([&] { return formats::ReadIconDirHeader(formats::TFieldReader(directory)); });
  // Refusing a count of 0 also protects the size below, where subtracting the one entry already
  // read would go under zero.
  if (header.Reserved != 0 || header.Type != formats::kIconType || header.Count == 0)
    throw EIconReadError(reWrongKind, kNotIcon);
  const std::vector<rtl::Byte> rest =
      input.Read(directory.size(), formats::IconDirSize(header.Count) - directory.size());
  directory.insert(directory.end(), rest.begin(), rest.end());
  // Made only after the insert, because growing the vector may move its bytes.
  const formats::TFieldReader entries(directory);

  struct TRange {
    std::uint64_t Start;
    std::uint64_t End;
  };
  std::vector<TRange> ranges;
  for (std::size_t index = 0; index < header.Count; ++index) {
    const formats::TIconDirEntry stored = Field([&] { return formats::ReadIconDirEntry(entries, index); });
    TIcoEntry entry{
        stored.Width, stored.Height, stored.ColorCount, stored.BitCount, stored.BytesInRes, stored.ImageOffset, {}};
    // Added in 64 bits: in 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass the check.
    if (std::uint64_t{entry.ImageOffset} + entry.BytesInRes > input.Size()) throw EIconShortRead(kIcoShort);
    entries_.push_back(entry);
    ranges.push_back({entry.ImageOffset, std::uint64_t{entry.ImageOffset} + entry.BytesInRes});
  }
  // Overlapping ranges are read as one, so the bytes held never exceed the file.
  std::ranges::sort(ranges, {}, &TRange::Start);
  std::vector<TRange> merged;
  // Relies on the sort by start. 22-100 and 60-150 become 22-150, while 200-300 stays separate.
  // Taking the larger end matters when one range lies inside another, and touching ranges are
  // joined as well.
  for (const TRange& range : ranges) {
    if (!merged.empty() && range.Start <= merged.back().End)
      merged.back().End = std::max(merged.back().End, range.End);
    else
      merged.push_back(range);
  }
  // Filled in the order of merged, so one index serves both. The entries' views point into these
  // buffers, which must stay unchanged while the views are in use.
  for (const TRange& range : merged)
    ranges_.push_back(input.Read(range.Start, static_cast<std::size_t>(range.End - range.Start)));
  for (TIcoEntry& entry : entries_) {
    // The last range starting at or before the offset holds the image; one always exists, since
    // the entry's own range went into merged. In the example above, offset 60 finds 22-150 and the
    // view begins 38 bytes in.
    const auto holder = std::ranges::upper_bound(merged, std::uint64_t{entry.ImageOffset}, {}, &TRange::Start) - 1;
    const std::vector<rtl::Byte>& bytes = ranges_[static_cast<std::size_t>(holder - merged.begin())];
    entry.Data =
        std::span(bytes).subspan(static_cast<std::size_t>(entry.ImageOffset - holder->Start), entry.BytesInRes);
  }
}

std::optional<TImageHeader> PeekImageHeader(std::span<const rtl::Byte> data) {
  const Reader in(data, kIcoShort);
  // The size is tested first, so data shorter than the 29 bytes needed are never read as PNG.
  // Width and height directly follow the 16 compared bytes.
  if (data.size() >= kPngHeaderSize && std::ranges::equal(in.Bytes(0, kPngStart.size()), kPngStart)) {
    return TImageHeader{static_cast<rtl::Integer>(ReadBE32(in, 16)), static_cast<rtl::Integer>(ReadBE32(in, 20)),
                        in.U8(24), in.U8(25), true};
  }
  // Here too the height covers colour rows and mask, hence the halving.
  if (data.size() > formats::kBitmapInfoHeaderSize && in.U32(0) == formats::kBitmapInfoHeaderSize) {
    const formats::TDibHeader header = formats::ReadDibHeader(formats::TFieldReader(data));
    return TImageHeader{header.Width, header.Height / 2, header.BitCount, static_cast<rtl::Integer>(header.ClrUsed),
                        false};
  }
  return std::nullopt;
}

std::vector<TIconDirEntry> ReadIconDirectory(const rtl::String& fileName) {
  const TIconFile file(fileName);
  std::vector<TIconDirEntry> directory;
  for (const TIcoEntry& entry : file.Entries()) {
    TIconDirEntry described{entry.Width,    entry.Height,     entry.ColorCount,
                            entry.BitCount, entry.BytesInRes, entry.ImageOffset};
    // The directory has one byte for the width, and 0 stands for 256 there. When the image header
    // is not recognised, the directory's values stay, including the 0.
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
