// Little-endian numbers in byte strings, for the tests' own readers and builders.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace resjoin::test {

// The offset is tested first so that the subtraction cannot wrap. Going through unsigned char
// keeps bytes from 0x80 up from being sign-extended into the other half.
inline std::uint16_t Get16(std::string_view bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) throw std::out_of_range("read outside the bytes");
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// Bytes 78 56 34 12 read as 0x12345678; the second Get16 also checks the upper two bytes.
inline std::uint32_t Get32(std::string_view bytes, std::size_t offset) {
  return Get16(bytes, offset) | std::uint32_t{Get16(bytes, offset + 2)} << 16;
}

// Overwrites in place and throws outside the string; it never lengthens it, unlike Put16.
inline void Set16(std::string& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<char>(value & 0xFF);
  bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

inline void Set32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  Set16(bytes, offset, static_cast<std::uint16_t>(value));
  Set16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Low half first, so that Get32 reads the value back.
inline void Put32(std::string& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace resjoin::test
