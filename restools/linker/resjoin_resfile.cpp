#include "restools/linker/resjoin_resfile.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "restools/linker/resjoin_bytes.h"
#include "restools/linker/resjoin_errors.h"

namespace resjoin {

namespace {

// A header read from a file is never longer: 16 fixed bytes around a type and
// a name of a few hundred characters each.
constexpr std::uint32_t kMaxHeader = 1048;
constexpr std::uint32_t kHeaderFixedTail = 16;  // data version to characteristics
constexpr std::uint32_t kMinHeader = 8 + 4 + 4 + kHeaderFixedTail;

// The empty resource that starts every 32-bit resource file.
constexpr std::array<rtl::Byte, 32> kEmptyResource = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};

// A type or name at Offset, which it leaves behind; it must end before Limit.
TResId ReadId(const TResourceReader& in, std::size_t& offset, std::size_t limit) {
  if (offset + 2 > limit) in.Fail();
  if (in.U16(offset) == 0xFFFF) {
    if (offset + 4 > limit) in.Fail();
    offset += 4;
    return TResId::Of(in.U16(offset - 2));
  }
  rtl::String name;
  for (;;) {
    if (offset + 2 > limit) in.Fail();  // unterminated
    const rtl::Char c = in.U16(offset);
    offset += 2;
    if (c == 0) return TResId::Of(std::move(name));
    name += c;
  }
}

// The item of one 32-bit resource header; HeaderSize receives its length.
TResItem ParseHeader(std::span<const rtl::Byte> bytes, std::uint32_t& headerSize) {
  const TResourceReader in(bytes, nullptr);
  TResItem item;
  item.DataSize = in.U32(0);
  headerSize = in.U32(4);
  if (headerSize < kMinHeader || headerSize > bytes.size()) in.Fail();
  const std::size_t tail = headerSize - kHeaderFixedTail;
  std::size_t offset = 8;
  item.Type = ReadId(in, offset, tail);
  item.Name = ReadId(in, offset, tail);
  if (AlignUp(offset, 4) > tail) in.Fail();
  item.DataVersion = in.U32(tail);
  item.MemoryFlags = in.U16(tail + 4);
  item.Language = in.U16(tail + 6);
  item.Version = in.U32(tail + 8);
  item.Characteristics = in.U32(tail + 12);
  return item;
}

class TInputReader {
 public:
  TInputReader(const THost& host, TLink& link, std::size_t index)
      : host_(host), link_(link), index_(index), file_(link.Files[index]) {}

  void Read(bool accept16Bit) {
    file_.Handle = host_.Open(file_.Name);
    if (file_.Handle == -1) host_.Messages().Fail(mOpenError, file_.Name);
    std::uint32_t timeStamp = 0;
    host_.TimeAndSize(file_.Handle, timeStamp, file_.Size);
    link_.TimeStamp = std::max(link_.TimeStamp, timeStamp);
    const std::vector<rtl::Byte> start = ReadAt(0, std::min<std::uint32_t>(file_.Size, kEmptyResource.size()));
    try {
      if (std::ranges::equal(start, kEmptyResource)) {
        ReadResources();
      } else if (IsTypeLibrary(start)) {
        ReadTypeLibrary();
      } else if (accept16Bit) {
        Read16BitResource();
      } else {
        throw EBadResource();
      }
    } catch (const EBadResource&) {
      host_.Messages().Fail(mBadResource, file_.Name);
    }
  }

 private:
  static bool IsTypeLibrary(std::span<const rtl::Byte> start) {
    const std::string_view magic(reinterpret_cast<const char*>(start.data()), std::min<std::size_t>(start.size(), 4));
    return magic == "MSFT" || magic == "SLTG";
  }

  std::vector<rtl::Byte> ReadAt(std::uint32_t offset, std::uint32_t count) {
    std::vector<rtl::Byte> bytes(count);
    host_.Seek(file_.Handle, offset);
    host_.Read(file_.Handle, bytes);
    return bytes;
  }

  void Add(TResItem item) {
    if (link_.Items.size() >= kMaxResources) host_.Messages().Fail(mTooManyResources);
    item.File = index_;
    link_.Items.push_back(std::move(item));
  }

  void ReadResources() {
    std::uint32_t offset = kEmptyResource.size();
    while (offset < file_.Size) {
      std::uint32_t headerSize = 0;
      TResItem item = ParseHeader(ReadAt(offset, std::min(kMaxHeader, file_.Size - offset)), headerSize);
      const std::uint64_t dataEnd = std::uint64_t{offset} + headerSize + item.DataSize;
      if (dataEnd > file_.Size) throw EBadResource();
      item.DataOffset = offset + headerSize;
      Add(std::move(item));
      offset = static_cast<std::uint32_t>(AlignUp(dataEnd, 4));
    }
  }

  // The whole file becomes the data of one resource TYPELIB 1.
  void ReadTypeLibrary() {
    TResItem item;
    item.Type = TResId::Of(u"TYPELIB");
    item.Name = TResId::Of(1);
    item.DataSize = file_.Size;
    item.InMemory = true;
    item.Memory = ReadAt(0, file_.Size);
    Add(std::move(item));
  }

  // A 16-bit file whose first resource is raw data under a string name; its
  // 8-bit name is widened character by character.
  void Read16BitResource() {
    const std::vector<rtl::Byte> bytes = ReadAt(0, std::min(kMaxHeader, file_.Size));
    const TResourceReader in(bytes, nullptr);
    std::size_t offset = 0;
    const auto readId = [&] {
      if (in.U8(offset) == 0xFF) {
        offset += 3;
        return TResId::Of(in.U16(offset - 2));
      }
      rtl::String name;
      while (const rtl::Byte c = in.U8(offset++)) name += static_cast<rtl::Char>(c);
      return TResId::Of(std::move(name));
    };
    const TResId type = readId();
    TResId name = readId();
    if (!type.IsOrdinal(kTypeRawData) || !name.Named) host_.Messages().Fail(m16BitResources, file_.Name);
    TResItem item;
    item.Type = TResId::Of(kTypeRawData);
    item.Name = std::move(name);
    item.DataSize = in.U32(offset + 2);  // behind the memory flags
    item.DataOffset = static_cast<std::uint32_t>(offset + 6);
    if (std::uint64_t{item.DataOffset} + item.DataSize > file_.Size) in.Fail();
    Add(std::move(item));
  }

  const THost& host_;
  TLink& link_;
  std::size_t index_;
  TInputFile& file_;
};

}  // namespace

void ReadData(const THost& host, const TLink& link, const TResItem& item, std::span<rtl::Byte> data) {
  if (item.InMemory) {
    std::ranges::copy(item.Memory, data.begin());
    return;
  }
  const std::int32_t handle = link.Files[item.File].Handle;
  host.Seek(handle, item.DataOffset);
  host.Read(handle, data);
}

std::vector<rtl::Byte> LoadData(const THost& host, const TLink& link, const TResItem& item) {
  std::vector<rtl::Byte> data(item.DataSize);
  ReadData(host, link, item, data);
  return data;
}

void ReadInputs(const THost& host, TLink& link, bool accept16Bit) {
  for (std::size_t index = 0; index < link.Files.size(); ++index) TInputReader(host, link, index).Read(accept16Bit);
}

}  // namespace resjoin
