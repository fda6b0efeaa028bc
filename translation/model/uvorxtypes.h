// The record types of the Windows resource format that the executable-image
// reader decodes: resource type numbers and the directories of icon and
// cursor groups. Integers are little-endian in the files.
#pragma once

#include "platform/rtl/system.h"

namespace uvobase {

// The ordinal is the numeric resource type: 1 one cursor image, 3 one icon
// image, 12 a cursor group, 14 an icon group.
enum TResourceType : rtl::Byte {
  rtUnknown0,
  rtCursorEntry,
  rtBitmap,
  rtIconEntry,
  rtMenu,
  rtDialog,
  rtString,
  rtFontDir,
  rtFont,
  rtAccelerators,
  rtRCData,
  rtMessageTable,
  rtCursor,
  rtUnknown13,
  rtIcon,
  rtUnknown15,
  rtVersion
};

// The header of an icon-group or cursor-group resource; wCount entries of
// 14 bytes follow it directly.
struct TIconHeader {
  rtl::Word wReserved = 0;
  rtl::Word wType = 0;
  rtl::Word wCount = 0;
  static constexpr std::size_t Size = 6;
};

// An icon group's entry; wNameOrdinal is the numeric name of the image.
struct TIconResInfo {
  rtl::Byte bWidth = 0;
  rtl::Byte bHeight = 0;
  rtl::Byte bColorCount = 0;
  rtl::Byte bReserved = 0;
  rtl::Word wPlanes = 0;
  rtl::Word wBitCount = 0;
  rtl::Cardinal lBytesInRes = 0;
  rtl::Word wNameOrdinal = 0;
  static constexpr std::size_t Size = 14;
};

// A cursor group's entry.
struct TCursorResInfo {
  rtl::Word wWidth = 0;
  rtl::Word wHeight = 0;
  rtl::Word wPlanes = 0;
  rtl::Word wBitCount = 0;
  rtl::Cardinal lBytesInRes = 0;
  rtl::Word wNameOrdinal = 0;
  static constexpr std::size_t Size = 14;
};

}  // namespace uvobase
