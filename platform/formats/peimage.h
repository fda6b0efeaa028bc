// The headers of Windows executable images (PE32 and PE32+) and their section
// table: where each field lies and how it reads and writes. What an image must
// look like beyond its layout (alignments, section order, which magic) is the
// user's own rule.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/formats/fieldreader.h"

namespace formats {

inline constexpr rtl::Word kDosSignature = 0x5A4D;  // "MZ"
inline constexpr std::size_t kPEOffsetAt = 60;      // e_lfanew in the DOS header
inline constexpr rtl::Word kPE32Magic = 0x10B;
inline constexpr rtl::Word kPE64Magic = 0x20B;
inline constexpr std::size_t kSectionHeaderSize = 40;
inline constexpr std::size_t kSectionNameSize = 8;
inline constexpr std::size_t kDataDirectorySize = 8;

// Offsets from the PE signature.
enum : std::size_t {
  peNumberOfSections = 6,
  pePointerToSymbolTable = 12,
  peSizeOfOptionalHeader = 20,
  peCharacteristics = 22,
  peOptionalHeader = 24,
};
// Offsets from a PE32 optional header.
enum : std::size_t {
  optImageBase = 28,
  optSectionAlignment = 32,
  optFileAlignment = 36,
  optSizeOfImage = 56,
  optSizeOfHeaders = 60,
  optCheckSum = 64,
  optNumberOfRvaAndSizes = 92,
  optDataDirectories = 96,
};

enum TDirectoryIndex : std::size_t {
  dirExport = 0,
  dirImport = 1,
  dirResource = 2,
  dirSecurity = 4,
  dirBaseRelocation = 5,
  dirDebug = 6,
};

// The file header after the "PE\0\0" signature, and the optional header's magic.
struct TPEHeaders {
  std::size_t PEOffset = 0;
  rtl::Word NumberOfSections = 0;
  rtl::Cardinal PointerToSymbolTable = 0;
  rtl::Word SizeOfOptionalHeader = 0;
  rtl::Word Characteristics = 0;
  rtl::Word Magic = 0;

  std::size_t OptionalHeader() const { return PEOffset + peOptionalHeader; }
  // The size of the whole NT headers with the usual sixteen data directories:
  // 248 bytes for PE32, 264 for PE32+.
  std::size_t NtHeadersSize() const { return Magic == kPE64Magic ? 264 : 248; }
};

// Reads the headers at the offset the DOS header names. Raises EFormatError
// for a missing signature or a magic other than PE32's and PE32+'s.
TPEHeaders ReadPEHeaders(const TFieldReader& in);

// The PE32 optional header's fields up to its data directories.
struct TOptionalHeader32 {
  rtl::Cardinal ImageBase = 0;
  rtl::Cardinal SectionAlignment = 0;
  rtl::Cardinal FileAlignment = 0;
  rtl::Cardinal SizeOfImage = 0;
  rtl::Cardinal SizeOfHeaders = 0;
  rtl::Cardinal CheckSum = 0;
  rtl::Cardinal NumberOfRvaAndSizes = 0;
};
TOptionalHeader32 ReadOptionalHeader32(const TFieldReader& in, const TPEHeaders& headers);

struct TDataDirectory {
  rtl::Cardinal VirtualAddress = 0;
  rtl::Cardinal Size = 0;
};
// Count directories from Offset.
std::vector<TDataDirectory> ReadDataDirectories(const TFieldReader& in, std::size_t offset, std::size_t count);

struct TSectionHeader {
  std::array<char, kSectionNameSize> Name{};
  rtl::Cardinal VirtualSize = 0;
  rtl::Cardinal VirtualAddress = 0;
  rtl::Cardinal SizeOfRawData = 0;
  rtl::Cardinal PointerToRawData = 0;
  rtl::Cardinal PointerToRelocations = 0;
  rtl::Cardinal PointerToLinenumbers = 0;
  rtl::Word NumberOfRelocations = 0;
  rtl::Word NumberOfLinenumbers = 0;
  rtl::Cardinal Characteristics = 0;

  // The name as a zero-terminated text of at most eight characters.
  std::string_view NameText() const;
  bool Is(std::string_view name) const { return NameText() == name; }
  // The memory the section takes: the larger of its virtual and raw size.
  rtl::Cardinal Extent() const { return std::max(VirtualSize, SizeOfRawData); }
  // Stores the header at Offset of Bytes; raises std::out_of_range outside them.
  void Write(std::span<rtl::Byte> bytes, std::size_t offset) const;
};

TSectionHeader ReadSectionHeader(const TFieldReader& in, std::size_t offset);
// Count headers from Offset, all of them inside the data before any is read.
std::vector<TSectionHeader> ReadSectionTable(const TFieldReader& in, std::size_t offset, std::size_t count);

}  // namespace formats
