// Little-endian stores into bytes the linker builds; a store outside them is
// a fault of the linker itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "platform/rtl/system.h"

namespace resjoin {

inline void Store16(std::span<rtl::Byte> bytes, std::size_t offset, std::uint16_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 2) throw std::out_of_range("resjoin: store outside the data");
  bytes[offset] = static_cast<rtl::Byte>(value);
  bytes[offset + 1] = static_cast<rtl::Byte>(value >> 8);
}

inline void Store32(std::span<rtl::Byte> bytes, std::size_t offset, std::uint32_t value) {
  Store16(bytes, offset, static_cast<std::uint16_t>(value));
  Store16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Value rounded up to a multiple of Alignment (not 0), in 64 bits so that
// nothing read from a file can overflow it.
inline std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace resjoin
