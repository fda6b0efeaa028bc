// Byte helpers shared by the file formats: big-endian fields (Apple icon
// files, PNG and JPEG-2000 are big-endian, Windows formats little-endian),
// views between file text and bytes, and writing a file whole.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/boundedreader.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace pixport {

inline std::span<const rtl::Byte> AsBytes(std::string_view text) {
  return {reinterpret_cast<const rtl::Byte*>(text.data()), text.size()};
}
inline std::string_view AsText(std::span<const rtl::Byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline rtl::Cardinal BigEndian32(std::span<const rtl::Byte, 4> bytes) {
  return (rtl::Cardinal{bytes[0]} << 24) | (rtl::Cardinal{bytes[1]} << 16) | (rtl::Cardinal{bytes[2]} << 8) |
         rtl::Cardinal{bytes[3]};
}
// The big-endian 32-bit value at Offset, checked by the reader.
template <class Error>
rtl::Cardinal ReadBE32(const rtl::TBoundedReader<Error>& reader, std::size_t offset) {
  return BigEndian32(reader.Bytes(offset, 4).template first<4>());
}
template <class Error>
rtl::Word ReadBE16(const rtl::TBoundedReader<Error>& reader, std::size_t offset) {
  const auto bytes = reader.Bytes(offset, 2);
  return static_cast<rtl::Word>((bytes[0] << 8) | bytes[1]);
}

inline void PutBE16(std::vector<rtl::Byte>& out, rtl::Word value) {
  out.push_back(static_cast<rtl::Byte>(value >> 8));
  out.push_back(static_cast<rtl::Byte>(value & 0xFF));
}
inline void PutBE32(std::vector<rtl::Byte>& out, rtl::Cardinal value) {
  PutBE16(out, static_cast<rtl::Word>(value >> 16));
  PutBE16(out, static_cast<rtl::Word>(value & 0xFFFF));
}
inline void PutText(std::vector<rtl::Byte>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// Writes the file whole or not at all; false when it cannot be written.
inline bool WriteWholeFile(const rtl::String& fileName, std::span<const rtl::Byte> bytes) {
  try {
    rtl::WriteFileAtomically(fileName, AsText(bytes));
    return true;
  } catch (const rtl::EStreamError&) {
    return false;
  }
}

}  // namespace pixport
