/*
 * Builds position, size, all-or-error transfers and copying on the virtual Read, Write and Seek. A
 * short transfer in ReadBuffer or WriteBuffer raises, which also ends CopyFrom partway. CopyFrom
 * moves both streams forward as it goes.
 */
#include "platform/rtl/streams.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

// The largest block CopyFrom moves at a time.
constexpr Int64 kCopyBufferSize = 0xF000;

}  // namespace

Int64 TStream::Size() {
  const Int64 position = Seek(0, soCurrent);
  const Int64 size = Seek(0, soEnd);
  // Without this seek, asking for the size would leave the stream at its end.
  Seek(position, soBeginning);
  return size;
}

Int64 TStream::Position() {
  return Seek(0, soCurrent);
}

void TStream::SetPosition(Int64 position) {
  Seek(position, soBeginning);
}

void TStream::ReadBuffer(void* buffer, Integer count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, Integer count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(u"Stream write error");
}

Int64 TStream::CopyFrom(TStream& source, Int64 count) {
  if (count <= 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<Byte> buffer(static_cast<std::size_t>(std::min(count, kCopyBufferSize)));
  // 100000 bytes go as 61440, then 38560. An empty source leaves count at 0 and the loop is
  // skipped.
  for (Int64 left = count; left > 0;) {
    const auto chunk = static_cast<Integer>(std::min(left, kCopyBufferSize));
    source.ReadBuffer(buffer.data(), chunk);
    WriteBuffer(buffer.data(), chunk);
    left -= chunk;
  }
  return count;
}

}  // namespace rtl
