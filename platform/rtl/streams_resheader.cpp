// Resource headers in front of stored forms: the writer's two layouts and the
// reader that accepts both.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/rtl/boundedreader.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace rtl {

namespace {

constexpr Word kRCData = 10;
constexpr Word kMemoryFlags = 0x1030;
constexpr Word kLanguage = 0x0409;
constexpr std::size_t kMaxNameBytes = 64;
constexpr Integer kEmptyEntrySize = 32;
// The first entry of a 32-bit resource file: no data, a 32-byte header, type
// and name ordinal 0.
constexpr std::array<Byte, kEmptyEntrySize> kEmptyEntry = {0,    0,    0, 0, 0x20, 0,    0, 0,
                                                           0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};

[[noreturn]] void InvalidFormat() {
  throw EInvalidImage(u"Invalid stream format");
}

// Padding is measured from the start of out, so out must hold the entry from its first byte. After
// the 12 bytes that come first, a name of two code units and its zero reach 18, padded to 20.
void PutName16(std::vector<Byte>& out, const String& name) {
  for (Char c : name) PutU16(out, c);
  PutU16(out, 0);
  while (out.size() % 4 != 0) out.push_back(0);
}

}  // namespace

void TStream::WriteResourceHeader(StringView ResName, Integer& FixupInfo) {
  const String upper = AnsiUpperCase(ResName);
  const std::string name8 = StringToUtf8(upper);
  std::vector<Byte> header;
  // UTF-8 takes one byte per UTF-16 unit only for ASCII, so equal lengths mean a plain ASCII name.
  if (name8.size() == upper.size()) {
    const std::size_t nameBytes = std::min(name8.size(), kMaxNameBytes);
    header.reserve(nameBytes + 12);
    header.push_back(0xFF);
    PutU16(header, kRCData);
    header.insert(header.end(), name8.begin(), name8.begin() + static_cast<std::ptrdiff_t>(nameBytes));
    header.push_back(0);
    PutU16(header, kMemoryFlags);
    // Taken before the size field is appended, so it points at that field. For a six-letter name
    // written at position 0 it is 1 + 2 + 6 + 1 + 2 = 12.
    FixupInfo = static_cast<Integer>(Position()) + static_cast<Integer>(header.size());
    PutU32(header, 0);
  } else {
    header.assign(kEmptyEntry.begin(), kEmptyEntry.end());
    std::vector<Byte> entry;
    PutU32(entry, 0);  // data size, fixed up later
    PutU32(entry, 0);  // header size, set below
    PutU16(entry, 0xFFFF);
    PutU16(entry, kRCData);
    PutName16(entry, upper);
    PutU32(entry, 0);  // data version
    PutU16(entry, kMemoryFlags);
    PutU16(entry, kLanguage);
    PutU32(entry, 0);  // version
    PutU32(entry, 0);  // characteristics
    const auto headerSize = static_cast<Cardinal>(entry.size());
    // The header size is known only once the name is in. It counts the whole entry, both size
    // fields included, and is stored low byte first at offset 4.
    for (int i = 0; i < 4; ++i) entry[4 + i] = static_cast<Byte>(headerSize >> (8 * i));
    FixupInfo = static_cast<Integer>(Position()) + kEmptyEntrySize;
    header.insert(header.end(), entry.begin(), entry.end());
  }
  WriteBuffer(header.data(), static_cast<Integer>(header.size()));
}

void TStream::FixupResourceHeader(Integer FixupInfo) {
  const Int64 end = Position();
  const auto size = static_cast<Cardinal>(end - FixupInfo - 4);
  std::vector<Byte> field;
  PutU32(field, size);
  SetPosition(FixupInfo);
  WriteBuffer(field.data(), 4);
  // Back to the end, so that further writing does not overwrite the stored data.
  SetPosition(end);
}

void TStream::ReadResHeader() {
  Byte first[3] = {};
  if (Read(first, 3) != 3) InvalidFormat();
  // Three bytes tell the layouts apart, as the 32-bit one starts with a zero byte.
  if (first[0] == 0xFF && first[1] == (kRCData & 0xFF) && first[2] == 0) {
    Byte b = 0;
    do {
      if (Read(&b, 1) != 1) InvalidFormat();
    } while (b != 0);
    Byte rest[6];
    // The flags and the size are passed over without being checked.
    if (Read(rest, 6) != 6) InvalidFormat();
    return;
  }
  std::array<Byte, kEmptyEntrySize> empty{};
  // The three bytes already read belong to the empty entry, so they are put back in front before
  // the whole is compared.
  std::copy(first, first + 3, empty.begin());
  if (Read(empty.data() + 3, kEmptyEntrySize - 3) != kEmptyEntrySize - 3 || empty != kEmptyEntry) InvalidFormat();
  const Int64 entryStart = Position();
  Byte fixed[12];
  if (Read(fixed, 12) != 12) InvalidFormat();
  const TBoundedReader<EInvalidImage> entry({fixed, 12}, u"Invalid stream format");
  const Cardinal headerSize = entry.U32(4);
  // The header must cover at least the 12 bytes just read and end within the stream. This is
  // checked before the seek, because a memory stream would accept a position past its end.
  if (entry.U16(8) != 0xFFFF || entry.U16(10) != kRCData || headerSize < 12 || entryStart + headerSize > Size())
    InvalidFormat();
  // Counted from the start of the entry, since headerSize includes the 12 bytes already read.
  SetPosition(entryStart + headerSize);
}

}  // namespace rtl
