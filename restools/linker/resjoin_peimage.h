// A 32-bit executable image (PE32) as the binder reads it: the headers it
// rewrites, the data directories and the section table. Images come from
// anywhere: the constructor checks every count, size and offset it relies on
// and refuses anything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/formats/peimage.h"
#include "platform/rtl/system.h"
#include "restools/linker/resjoin_errors.h"

namespace resjoin {

using formats::dirBaseRelocation;
using formats::dirDebug;
using formats::dirExport;
using formats::dirImport;
using formats::dirResource;
using formats::dirSecurity;
using formats::kSectionHeaderSize;
using formats::optCheckSum;
using formats::optDataDirectories;
using formats::optSizeOfHeaders;
using formats::optSizeOfImage;
using formats::peNumberOfSections;
using formats::peOptionalHeader;
using formats::pePointerToSymbolTable;
using formats::TDataDirectory;
using formats::TSectionHeader;

inline constexpr std::size_t kMaxSections = 96;

// Where the memory of a section ends, in whole section alignments.
std::uint64_t AlignedEnd(const TSectionHeader& section, std::uint32_t sectionAlignment);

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
  void Read();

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
