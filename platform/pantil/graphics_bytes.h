// Bounded reading and writing of the little-endian binary image formats
// (bitmaps, icons): a read outside the data raises the format's error
// instead of reading past the end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace pantil::imagebytes {

// Keeps a reference to the bytes, not a copy, so the vector must outlive the reader. Each number
// is read at an explicit offset; there is no current position.
template <class Error>
class Reader {
 public:
  Reader(const std::vector<rtl::Byte>& bytes, const char16_t* message) : bytes_(bytes), message_(message) {}

  std::size_t Size() const { return bytes_.size(); }
  void Require(std::size_t offset, std::size_t count) const {
    // Comparing with the remaining length avoids the overflow that offset + count could have. With
    // 10 bytes, offset 8 and count 4 fail because only 2 remain.
    if (offset > bytes_.size() || count > bytes_.size() - offset) Fail();
  }
  [[noreturn]] void Fail() const { throw Error(message_); }

  rtl::Byte U8(std::size_t offset) const {
    Require(offset, 1);
    return bytes_[offset];
  }
  rtl::Word U16(std::size_t offset) const {
    Require(offset, 2);
    return static_cast<rtl::Word>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  rtl::Cardinal U32(std::size_t offset) const {
    Require(offset, 4);
    // The bytes are widened to unsigned before shifting, since a high byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return static_cast<rtl::Cardinal>(bytes_[offset]) | (static_cast<rtl::Cardinal>(bytes_[offset + 1]) << 8) |
           (static_cast<rtl::Cardinal>(bytes_[offset + 2]) << 16) |
           (static_cast<rtl::Cardinal>(bytes_[offset + 3]) << 24);
  }
  // Reinterprets the same 32 bits as signed, so 0xFFFFFFFF reads as -1.
  rtl::Integer I32(std::size_t offset) const { return static_cast<rtl::Integer>(U32(offset)); }

 private:
  const std::vector<rtl::Byte>& bytes_;
  // Only the pointer is kept, so the text must live as long as the reader.
  const char16_t* message_;
};

// The low byte goes first: 0x1234 is appended as 34 12.
inline void PutU16(std::vector<rtl::Byte>& out, rtl::Word value) {
  out.push_back(static_cast<rtl::Byte>(value & 0xFF));
  out.push_back(static_cast<rtl::Byte>(value >> 8));
}
inline void PutU32(std::vector<rtl::Byte>& out, rtl::Cardinal value) {
  PutU16(out, static_cast<rtl::Word>(value & 0xFFFF));
  PutU16(out, static_cast<rtl::Word>(value >> 16));
}

// Appends Count bytes read from Stream to Bytes; raises Error(message) when
// the stream holds fewer.
template <class Error>
void ReadAppend(rtl::TStream& stream, std::vector<rtl::Byte>& bytes, std::size_t count, const char16_t* message) {
  // A position beyond the end counts as nothing available instead of a negative amount.
  const rtl::Int64 available = std::max<rtl::Int64>(stream.Size() - stream.Position(), 0);
  // The count is checked before the vector grows, so an absurd length taken from the data raises
  // the error without allocating. The first test also keeps the casts to Integer below exact.
  if (count > static_cast<std::size_t>(std::numeric_limits<rtl::Integer>::max()) ||
      static_cast<rtl::Int64>(count) > available)
    throw Error(message);
  const std::size_t start = bytes.size();
  bytes.resize(start + count);
  if (count > 0 &&
      stream.Read(bytes.data() + start, static_cast<rtl::Integer>(count)) != static_cast<rtl::Integer>(count))
    throw Error(message);
}

}  // namespace pantil::imagebytes
