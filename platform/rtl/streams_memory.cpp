/*
 * Keeps a stream's bytes in one heap block that grows in granules. TMemoryStream owns the block
 * through buffer_ and capacity_, while the base class holds its own pointer, size and position for
 * reading. Each change of block or size must therefore be passed on with SetPointer, or Read would
 * use stale memory. Loading and saving go straight to the block and leave the position out of the
 * transfer.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace rtl {

namespace {

Int64 AddPositions(Int64 a, Int64 b) {
  Int64 sum = 0;
  // Raising here, before the caller assigns the sum, leaves the stream's position as it was.
  if (__builtin_add_overflow(a, b, &sum)) throw EStreamError(u"Stream position out of range");
  return sum;
}

[[noreturn]] void RaiseOutOfMemory() {
  throw EStreamError(u"Out of memory while expanding memory stream");
}

Byte* At(void* memory, Int64 offset) {
  return static_cast<Byte*>(memory) + offset;
}

// Moves a block of any size through calls that take an Integer count.
template <typename Transfer>
void InChunks(Int64 count, Transfer transfer) {
  // With a 32-bit Integer, 3000000000 bytes go as 2147483647 and then 852516353.
  constexpr Int64 kMaxChunk = std::numeric_limits<Integer>::max();
  for (Int64 done = 0; done < count;) {
    const auto chunk = static_cast<Integer>(std::min(count - done, kMaxChunk));
    transfer(done, chunk);
    done += chunk;
  }
}

}  // namespace

void TCustomMemoryStream::SetPointer(void* memory, Int64 size) {
  memory_ = memory;
  size_ = size;
}

Integer TCustomMemoryStream::Read(void* buffer, Integer count) {
  // Seek accepts negative positions and ones past the end, so both are caught here. After this
  // test size_ - position_ is at least 1.
  if (position_ < 0 || count <= 0 || position_ >= size_) return 0;
  const auto n = static_cast<Integer>(std::min<Int64>(count, size_ - position_));
  std::memcpy(buffer, At(memory_, position_), static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

Int64 TCustomMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      position_ = offset;
      break;
    case soCurrent:
      position_ = AddPositions(position_, offset);
      break;
    case soEnd:
      position_ = AddPositions(size_, offset);
      break;
  }
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) {
  InChunks(size_, [&](Int64 offset, Integer chunk) { stream.WriteBuffer(At(memory_, offset), chunk); });
}

void TCustomMemoryStream::SaveToFile(StringView fileName) {
  WriteFileAtomically(fileName, Bytes());
}

TMemoryStream::~TMemoryStream() {
  std::free(buffer_);
}

// With size 10 and position 15, writing 5 bytes zeroes bytes 10 to 14, sets the size to 20 and
// leaves the position there. If 8200 bytes are needed and the capacity is 8192, the request
// becomes 12288, which SetCapacity rounds up to 16384.
Integer TMemoryStream::Write(const void* buffer, Integer count) {
  const Int64 position = Position();
  if (position < 0 || count < 0) return 0;
  const Int64 end = AddPositions(position, count);
  if (end > Size()) {
    // Growing by half again, not by one granule, keeps a stream written a
    // piece at a time from being moved for every few kilobytes.
    if (end > Capacity()) SetCapacity(std::max(end, Capacity() + Capacity() / 2));
    // A gap left by a position past the end reads as zeros.
    if (position > Size()) std::memset(At(buffer_, Size()), 0, static_cast<std::size_t>(position - Size()));
    // Comes after the gap is cleared, because the clearing starts from the old size.
    SetPointer(buffer_, end);
  }
  if (count > 0) std::memcpy(At(Memory(), position), buffer, static_cast<std::size_t>(count));
  Seek(end, soBeginning);
  return count;
}

void TMemoryStream::SetSize(Int64 newSize) {
  if (newSize < 0) throw EStreamError(u"Invalid memory stream size");
  if (newSize == 0) {
    Clear();
    return;
  }
  if (newSize > Capacity()) SetCapacity(newSize);
  // SetSizeToWritten does not clear what it takes in, so the new bytes are zeroed first, while
  // Size() is still the old size.
  if (newSize > Size()) std::memset(At(buffer_, Size()), 0, static_cast<std::size_t>(newSize - Size()));
  SetSizeToWritten(newSize);
}

void TMemoryStream::SetSizeToWritten(Int64 newSize) {
  if (newSize < 0 || newSize > Capacity()) throw EStreamError(u"Invalid memory stream size");
  const Int64 position = Position();
  SetPointer(buffer_, newSize);
  if (position > newSize) Seek(0, soEnd);
}

void TMemoryStream::SetCapacity(Int64 newCapacity) {
  if (newCapacity < Size()) throw EStreamError(u"Memory stream capacity below its size");
  // Keeps the rounding below from overflowing.
  if (newCapacity > std::numeric_limits<Int64>::max() - MemoryDelta) RaiseOutOfMemory();
  // The mask works because MemoryDelta is a power of two: 1 and 8192 both give 8192, 8193 gives
  // 16384.
  const Int64 granules = (newCapacity + MemoryDelta - 1) & ~(MemoryDelta - 1);
  if (granules == capacity_) return;
  // Reached only with size 0, since a capacity below the size was refused above.
  if (granules == 0) {
    std::free(std::exchange(buffer_, nullptr));
    capacity_ = 0;
    SetPointer(nullptr, 0);
    return;
  }
  void* memory = std::realloc(buffer_, static_cast<std::size_t>(granules));
  // A failed realloc leaves the old block valid, and buffer_ and capacity_ still describe it, so
  // the stream keeps its content.
  if (!memory) RaiseOutOfMemory();
  buffer_ = static_cast<Byte*>(memory);
  capacity_ = granules;
  SetPointer(buffer_, Size());
}

void TMemoryStream::Clear() {
  // The size must drop to 0 first, or SetCapacity would refuse a capacity below it.
  SetPointer(buffer_, 0);
  SetCapacity(0);
  Seek(0, soBeginning);
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  LoadFromStart(stream);
}

void TMemoryStream::LoadFromFile(StringView fileName) {
  // Just opened: at its start already.
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStart(file);
}

void TMemoryStream::LoadFromStart(TStream& stream) {
  SetSize(stream.Size());
  // Bytes go directly into the block, so this stream's position does not advance. Should a read
  // raise, the new size stays in force.
  InChunks(Size(), [&](Int64 offset, Integer chunk) { stream.ReadBuffer(At(Memory(), offset), chunk); });
}

TStringStream::TStringStream(std::string_view bytes) {
  WriteString(bytes);
  // Writing left the position at the end; reading is to begin with the first byte.
  SetPosition(0);
}

TStringStream::TStringStream(StringView text) : TStringStream(StringToUtf8(text)) {}

AnsiString TStringStream::DataString() const {
  return AnsiString(Bytes());
}

AnsiString TStringStream::ReadString(Integer count) {
  AnsiString bytes(static_cast<std::size_t>(std::max(count, 0)), '\0');
  // Cuts the string to what was really read; a negative count gives an empty one.
  bytes.resize(static_cast<std::size_t>(Read(bytes.data(), count)));
  return bytes;
}

void TStringStream::WriteString(std::string_view bytes) {
  InChunks(static_cast<Int64>(bytes.size()),
           [&](Int64 offset, Integer chunk) { WriteBuffer(bytes.data() + offset, chunk); });
}

void TStringStream::WriteString(StringView text) {
  WriteString(StringToUtf8(text));
}

}  // namespace rtl
