// The icon sizes the converter knows, in the order it works through them:
// each has a command-line switch, a bit in the set of requested sizes and the
// chunk types of an Apple icon file.
#pragma once

#include <array>
#include <string_view>

#include "platform/rtl/system.h"

namespace pixport {

struct TSizeSwitch {
  std::string_view Switch;
  rtl::Byte Bit;
  rtl::Integer Size;
  // Chunk type of the pixels, and of the 8-bit mask (empty for the sizes
  // stored as JPEG-2000, whose opacity travels inside the stream).
  std::string_view PixelType;
  std::string_view MaskType;
};

// Largest first: conversion works through the sizes in this order.
inline constexpr std::array<TSizeSwitch, 6> SizeSwitches{{
    {"-512", 0x20, 512, "ic09", ""},
    {"-256", 0x10, 256, "ic08", ""},
    {"-128", 0x08, 128, "it32", "t8mk"},
    {"-48", 0x04, 48, "ih32", "h8mk"},
    {"-32", 0x02, 32, "il32", "l8mk"},
    {"-16", 0x01, 16, "is32", "s8mk"},
}};

// The row of a size in pixels, or null when the size has none.
inline const TSizeSwitch* FindSizeSwitch(rtl::Integer size) {
  for (const TSizeSwitch& row : SizeSwitches)
    if (row.Size == size) return &row;
  return nullptr;
}

}  // namespace pixport
