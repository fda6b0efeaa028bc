// A 32-bit executable image (PE32) as the binder reads it: the headers it
// rewrites, the data directories and the section table. Images come from
// anywhere: the constructor checks every count, size and offset it relies on
// and refuses anything else.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/rtl/system.h"
#include "restools/linker/resjoin_errors.h"

namespace resjoin {

enum TDirectoryIndex : std::size_t {
  dirExport = 0,
  dirImport = 1,
  dirResource = 2,
  dirSecurity = 4,
  dirBaseRelocation = 5,
  dirDebug = 6,
};

// Offsets from the PE signature.
enum : std::size_t {
  peNumberOfSections = 6,
  pePointerToSymbolTable = 12,
  peSizeOfOptionalHeader = 20,
  peCharacteristics = 22,
  peOptionalHeader = 24,
};
// Offsets from the optional header.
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

inline constexpr std::size_t kSectionHeaderSize = 40;
inline constexpr std::size_t kMaxSections = 96;

struct TSectionHeader {
  std::array<char, 8> Name{};
  std::uint32_t VirtualSize = 0;
  std::uint32_t VirtualAddress = 0;
  std::uint32_t SizeOfRawData = 0;
  std::uint32_t PointerToRawData = 0;
  std::uint32_t PointerToRelocations = 0;
  std::uint32_t PointerToLinenumbers = 0;
  std::uint16_t NumberOfRelocations = 0;
  std::uint16_t NumberOfLinenumbers = 0;
  std::uint32_t Characteristics = 0;

  // Names compare as zero-terminated texts.
  bool Is(std::string_view name) const;
  // The memory the section takes: the larger of its virtual and raw size.
  std::uint32_t Extent() const { return std::max(VirtualSize, SizeOfRawData); }
  void Write(std::span<rtl::Byte> bytes, std::size_t offset) const;
};

// Where the memory of a section ends, in whole section alignments.
std::uint64_t AlignedEnd(const TSectionHeader& section, std::uint32_t sectionAlignment);

struct TDataDirectory {
  std::uint32_t VirtualAddress = 0;
  std::uint32_t Size = 0;
};

class TPEImage {
 public:
  // Raises EBadImage unless Bytes hold a sound PE32 image.
  explicit TPEImage(std::vector<rtl::Byte> bytes);

  const std::vector<rtl::Byte>& Bytes() const { return bytes_; }
  std::size_t PEOffset() const { return peOffset_; }
  std::size_t OptionalHeader() const { return peOffset_ + peOptionalHeader; }
  std::size_t SectionTable() const { return sectionTable_; }
  std::uint32_t ImageBase() const { return imageBase_; }
  std::uint32_t SectionAlignment() const { return sectionAlignment_; }
  std::uint32_t FileAlignment() const { return fileAlignment_; }
  std::uint32_t SizeOfImage() const { return sizeOfImage_; }
  std::uint32_t SizeOfHeaders() const { return sizeOfHeaders_; }
  std::uint32_t CheckSum() const { return checkSum_; }
  std::uint32_t PointerToSymbolTable() const { return pointerToSymbolTable_; }
  bool RelocationsStripped() const { return (characteristics_ & 0x0001) != 0; }
  const std::vector<TDataDirectory>& Directories() const { return directories_; }
  // A directory, or an empty one when the image has fewer.
  TDataDirectory Directory(std::size_t index) const;
  const std::vector<TSectionHeader>& Sections() const { return sections_; }
  // Where the first section's data starts, and where the last one's ends: the
  // overlay (anything appended to the image) follows.
  std::uint32_t DataStart() const { return dataStart_; }
  std::uint32_t DataEnd() const { return dataEnd_; }
  // Carries a certificate that any change would break.
  bool Signed() const;

 private:
  std::vector<rtl::Byte> bytes_;
  std::size_t peOffset_ = 0;
  std::size_t sectionTable_ = 0;
  std::uint16_t characteristics_ = 0;
  std::uint32_t pointerToSymbolTable_ = 0;
  std::uint32_t imageBase_ = 0;
  std::uint32_t sectionAlignment_ = 0;
  std::uint32_t fileAlignment_ = 0;
  std::uint32_t sizeOfImage_ = 0;
  std::uint32_t sizeOfHeaders_ = 0;
  std::uint32_t checkSum_ = 0;
  std::vector<TDataDirectory> directories_;
  std::vector<TSectionHeader> sections_;
  std::uint32_t dataStart_ = 0;
  std::uint32_t dataEnd_ = 0;
};

}  // namespace resjoin
