// Test images: a PE32 image whose only section, ".rsrc", holds a version
// resource with a given fixed file version, built byte by byte.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/formats/peimage_version.h"

namespace formats::testimage {

inline constexpr std::size_t kSectionAt = 0x200;
inline constexpr rtl::Cardinal kSectionRva = 0x1000;
// Where the version block lies in the section.
inline constexpr std::size_t kVersionBlock = 0x58;

inline void Put16(std::vector<rtl::Byte>& bytes, std::size_t at, rtl::Word value) {
  bytes[at] = static_cast<rtl::Byte>(value);
  bytes[at + 1] = static_cast<rtl::Byte>(value >> 8);
}
inline void Put32(std::vector<rtl::Byte>& bytes, std::size_t at, rtl::Cardinal value) {
  Put16(bytes, at, static_cast<rtl::Word>(value));
  Put16(bytes, at + 2, static_cast<rtl::Word>(value >> 16));
}

// Version holds the file version's four numbers, most significant first;
// without it the image has no resource section at all.
inline std::vector<rtl::Byte> VersionImage(std::optional<std::array<rtl::Word, 4>> version) {
  std::vector<rtl::Byte> bytes(kSectionAt + 0x200, 0);
  Put16(bytes, 0, kDosSignature);
  Put32(bytes, kPEOffsetAt, 0x40);
  Put32(bytes, 0x40, 0x00004550);
  Put16(bytes, 0x40 + peNumberOfSections, version ? 1 : 0);
  Put16(bytes, 0x40 + peSizeOfOptionalHeader, 224);
  Put16(bytes, 0x58, kPE32Magic);
  Put32(bytes, 0x58 + optNumberOfRvaAndSizes, 16);
  if (!version) return bytes;
  Put32(bytes, 0x58 + optDataDirectories + 8 * dirResource, kSectionRva);
  Put32(bytes, 0x58 + optDataDirectories + 8 * dirResource + 4, 0x200);
  TSectionHeader section;
  std::ranges::copy(std::string_view(".rsrc"), section.Name.begin());
  section.VirtualSize = 0x200;
  section.VirtualAddress = kSectionRva;
  section.SizeOfRawData = 0x200;
  section.PointerToRawData = kSectionAt;
  section.Write(bytes, 0x58 + 224);

  const std::size_t s = kSectionAt;
  // type 16 -> name 1 -> language 0x0804 -> data entry at 0x48
  Put16(bytes, s + 14, 1);
  Put32(bytes, s + 16, kVersionResourceType);
  Put32(bytes, s + 20, 0x80000000 | 0x18);
  Put16(bytes, s + 0x18 + 14, 1);
  Put32(bytes, s + 0x18 + 16, 1);
  Put32(bytes, s + 0x18 + 20, 0x80000000 | 0x30);
  Put16(bytes, s + 0x30 + 14, 1);
  Put32(bytes, s + 0x30 + 16, 0x0804);
  Put32(bytes, s + 0x30 + 20, 0x48);
  Put32(bytes, s + 0x48, kSectionRva + kVersionBlock);
  Put32(bytes, s + 0x48 + 4, 40 + 52);

  const std::size_t v = s + kVersionBlock;
  Put16(bytes, v, 40 + 52);
  Put16(bytes, v + 2, 52);
  const std::u16string key = u"VS_VERSION_INFO";
  for (std::size_t i = 0; i < key.size(); ++i) Put16(bytes, v + 6 + 2 * i, key[i]);
  Put32(bytes, v + 40, kFixedFileInfoSignature);
  Put32(bytes, v + 44, 0x00010000);
  const auto& n = *version;
  Put32(bytes, v + 48, (rtl::Cardinal{n[0]} << 16) | n[1]);
  Put32(bytes, v + 52, (rtl::Cardinal{n[2]} << 16) | n[3]);
  Put32(bytes, v + 56, (rtl::Cardinal{n[0]} << 16) | n[1]);
  Put32(bytes, v + 60, (rtl::Cardinal{n[2]} << 16) | n[3]);
  return bytes;
}

}  // namespace formats::testimage
