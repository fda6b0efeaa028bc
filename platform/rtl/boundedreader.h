// Bounded reading and writing of little-endian binary formats (executable
// images, compiled resources, icons and bitmaps, legacy repositories, form
// streams). Every read is checked against the data first: a read outside it
// raises the format's own error instead of reading past the end, so a damaged
// file is refused and never crashes the reader.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/system.h"

namespace rtl {

template <class Error>
class TBoundedReader {
 public:
  TBoundedReader(std::span<const Byte> bytes, const Char* message) : bytes_(bytes), message_(message) {}

  std::size_t Size() const { return bytes_.size(); }
  // Raises the error unless Count bytes from Offset lie inside the data.
  void Require(std::size_t offset, std::size_t count) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset) Fail();
  }
  [[noreturn]] void Fail() const { throw Error(message_); }

  Byte U8(std::size_t offset) const {
    Require(offset, 1);
    return bytes_[offset];
  }
  Word U16(std::size_t offset) const {
    Require(offset, 2);
    return static_cast<Word>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  Cardinal U32(std::size_t offset) const {
    Require(offset, 4);
    return static_cast<Cardinal>(bytes_[offset]) | (static_cast<Cardinal>(bytes_[offset + 1]) << 8) |
           (static_cast<Cardinal>(bytes_[offset + 2]) << 16) | (static_cast<Cardinal>(bytes_[offset + 3]) << 24);
  }
  Integer I32(std::size_t offset) const { return static_cast<Integer>(U32(offset)); }
  // Count bytes from Offset, checked.
  std::span<const Byte> Bytes(std::size_t offset, std::size_t count) const {
    Require(offset, count);
    return bytes_.subspan(offset, count);
  }

 private:
  std::span<const Byte> bytes_;
  const Char* message_;
};

inline void PutU16(std::vector<Byte>& out, Word value) {
  out.push_back(static_cast<Byte>(value & 0xFF));
  out.push_back(static_cast<Byte>(value >> 8));
}
inline void PutU32(std::vector<Byte>& out, Cardinal value) {
  PutU16(out, static_cast<Word>(value & 0xFFFF));
  PutU16(out, static_cast<Word>(value >> 16));
}

// Appends Count bytes read from Stream to Bytes; raises Error(message) when the
// stream holds fewer, before anything is allocated.
template <class Error>
void ReadAppend(TStream& stream, std::vector<Byte>& bytes, std::size_t count, const Char* message) {
  const Int64 available = std::max<Int64>(stream.Size() - stream.Position(), 0);
  if (count > static_cast<std::size_t>(std::numeric_limits<Integer>::max()) || static_cast<Int64>(count) > available)
    throw Error(message);
  const std::size_t start = bytes.size();
  bytes.resize(start + count);
  if (count > 0 && stream.Read(bytes.data() + start, static_cast<Integer>(count)) != static_cast<Integer>(count))
    throw Error(message);
}

}  // namespace rtl
