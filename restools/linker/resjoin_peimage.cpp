#include "restools/linker/resjoin_peimage.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "restools/linker/resjoin_bytes.h"

namespace resjoin {

namespace {

constexpr std::size_t kPEOffsetAt = 60;
constexpr std::uint16_t kPE32Magic = 0x10B;
// The largest file alignment an image may have. The rewrite pads the headers
// and every section to it, so a larger one would let a small image claim
// gigabytes of output.
constexpr std::uint32_t kMaxFileAlignment = 0x10000;

TSectionHeader ReadSectionHeader(const TImageReader& in, std::size_t offset) {
  TSectionHeader header;
  const auto name = in.Bytes(offset, header.Name.size());
  std::memcpy(header.Name.data(), name.data(), name.size());
  header.VirtualSize = in.U32(offset + 8);
  header.VirtualAddress = in.U32(offset + 12);
  header.SizeOfRawData = in.U32(offset + 16);
  header.PointerToRawData = in.U32(offset + 20);
  header.PointerToRelocations = in.U32(offset + 24);
  header.PointerToLinenumbers = in.U32(offset + 28);
  header.NumberOfRelocations = in.U16(offset + 32);
  header.NumberOfLinenumbers = in.U16(offset + 34);
  header.Characteristics = in.U32(offset + 36);
  return header;
}

}  // namespace

std::uint64_t AlignedEnd(const TSectionHeader& section, std::uint32_t sectionAlignment) {
  return AlignUp(std::uint64_t{section.VirtualAddress} + section.Extent(), sectionAlignment);
}

bool TSectionHeader::Is(std::string_view name) const {
  return std::string_view(Name.data(), strnlen(Name.data(), Name.size())) == name;
}

void TSectionHeader::Write(std::span<rtl::Byte> bytes, std::size_t offset) const {
  if (offset > bytes.size() || bytes.size() - offset < kSectionHeaderSize)
    throw std::out_of_range("resjoin: section header outside the headers");
  std::memcpy(bytes.data() + offset, Name.data(), Name.size());
  Store32(bytes, offset + 8, VirtualSize);
  Store32(bytes, offset + 12, VirtualAddress);
  Store32(bytes, offset + 16, SizeOfRawData);
  Store32(bytes, offset + 20, PointerToRawData);
  Store32(bytes, offset + 24, PointerToRelocations);
  Store32(bytes, offset + 28, PointerToLinenumbers);
  Store16(bytes, offset + 32, NumberOfRelocations);
  Store16(bytes, offset + 34, NumberOfLinenumbers);
  Store32(bytes, offset + 36, Characteristics);
}

TPEImage::TPEImage(std::vector<rtl::Byte> bytes) : bytes_(std::move(bytes)) {
  const TImageReader in(bytes_, nullptr);
  peOffset_ = in.U32(kPEOffsetAt);
  const auto signature = in.Bytes(peOffset_, 4);
  if (std::memcmp(signature.data(), "PE\0\0", 4) != 0) in.Fail();
  const std::size_t sectionCount = in.U16(peOffset_ + peNumberOfSections);
  pointerToSymbolTable_ = in.U32(peOffset_ + pePointerToSymbolTable);
  const std::size_t optionalSize = in.U16(peOffset_ + peSizeOfOptionalHeader);
  characteristics_ = in.U16(peOffset_ + peCharacteristics);
  const std::size_t optional = OptionalHeader();
  in.Require(optional, optionalSize);
  if (optionalSize < optDataDirectories || in.U16(optional) != kPE32Magic) in.Fail();
  imageBase_ = in.U32(optional + optImageBase);
  sectionAlignment_ = in.U32(optional + optSectionAlignment);
  fileAlignment_ = in.U32(optional + optFileAlignment);
  sizeOfImage_ = in.U32(optional + optSizeOfImage);
  sizeOfHeaders_ = in.U32(optional + optSizeOfHeaders);
  checkSum_ = in.U32(optional + optCheckSum);
  if (!std::has_single_bit(fileAlignment_) || !std::has_single_bit(sectionAlignment_) ||
      fileAlignment_ > sectionAlignment_ || fileAlignment_ > kMaxFileAlignment)
    in.Fail();

  // The directories and the section table are where the header's own sizes
  // put them, whatever their usual sizes.
  const std::size_t directoryCount = in.U32(optional + optNumberOfRvaAndSizes);
  if (directoryCount <= dirResource || directoryCount > (optionalSize - optDataDirectories) / 8) in.Fail();
  for (std::size_t i = 0; i < directoryCount; ++i) {
    const std::size_t at = optional + optDataDirectories + 8 * i;
    directories_.push_back({in.U32(at), in.U32(at + 4)});
  }
  sectionTable_ = optional + optionalSize;
  if (sectionCount == 0 || sectionCount > kMaxSections) in.Fail();
  std::uint64_t end = 0;
  dataStart_ = sizeOfHeaders_;
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const TSectionHeader section = ReadSectionHeader(in, sectionTable_ + kSectionHeaderSize * i);
    // Sections follow each other in memory, each at a whole section alignment
    // (where the rewrite puts every section it moves or adds), and their data
    // lies in the file.
    if (section.VirtualAddress < end || section.VirtualAddress % sectionAlignment_ != 0) in.Fail();
    end = AlignedEnd(section, sectionAlignment_);
    if (section.SizeOfRawData != 0) {
      in.Require(section.PointerToRawData, section.SizeOfRawData);
      dataStart_ = std::min(dataStart_, section.PointerToRawData);
      dataEnd_ = std::max(dataEnd_, section.PointerToRawData + section.SizeOfRawData);
    }
    sections_.push_back(section);
  }
  if (end > UINT32_MAX || sectionTable_ + kSectionHeaderSize * sectionCount > dataStart_) in.Fail();
  in.Require(0, dataStart_);
  dataEnd_ = std::max(dataEnd_, dataStart_);
}

TDataDirectory TPEImage::Directory(std::size_t index) const {
  return index < directories_.size() ? directories_[index] : TDataDirectory();
}

bool TPEImage::Signed() const {
  const TDataDirectory certificates = Directory(dirSecurity);
  return certificates.VirtualAddress != 0 || certificates.Size != 0;
}

}  // namespace resjoin
