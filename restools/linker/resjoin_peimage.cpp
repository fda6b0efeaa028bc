#include "restools/linker/resjoin_peimage.h"

#include <algorithm>
#include <bit>

#include "restools/linker/resjoin_bytes.h"

namespace resjoin {

namespace {

// The largest file alignment an image may have. The rewrite pads the headers
// and every section to it, so a larger one would let a small image claim
// gigabytes of output.
constexpr std::uint32_t kMaxFileAlignment = 0x10000;

}  // namespace

std::uint64_t AlignedEnd(const TSectionHeader& section, std::uint32_t sectionAlignment) {
  return AlignUp(std::uint64_t{section.VirtualAddress} + section.Extent(), sectionAlignment);
}

TPEImage::TPEImage(std::vector<rtl::Byte> bytes) : bytes_(std::move(bytes)) {
  try {
    Read();
  } catch (const formats::EFormatError&) {
    throw EBadImage();
  }
}

void TPEImage::Read() {
  const formats::TFieldReader in(bytes_);
  const TImageReader policy(bytes_, nullptr);
  const formats::TPEHeaders headers = formats::ReadPEHeaders(in);
  peOffset_ = headers.PEOffset;
  pointerToSymbolTable_ = headers.PointerToSymbolTable;
  characteristics_ = headers.Characteristics;
  const std::size_t optionalSize = headers.SizeOfOptionalHeader;
  const std::size_t optional = OptionalHeader();
  in.Require(optional, optionalSize, "OptionalHeader");
  if (optionalSize < optDataDirectories || headers.Magic != formats::kPE32Magic) policy.Fail();
  const formats::TOptionalHeader32 fields = formats::ReadOptionalHeader32(in, headers);
  imageBase_ = fields.ImageBase;
  sectionAlignment_ = fields.SectionAlignment;
  fileAlignment_ = fields.FileAlignment;
  sizeOfImage_ = fields.SizeOfImage;
  sizeOfHeaders_ = fields.SizeOfHeaders;
  checkSum_ = fields.CheckSum;
  if (!std::has_single_bit(fileAlignment_) || !std::has_single_bit(sectionAlignment_) ||
      fileAlignment_ > sectionAlignment_ || fileAlignment_ > kMaxFileAlignment)
    policy.Fail();

  // The directories and the section table are where the header's own sizes
  // put them, whatever their usual sizes.
  const std::size_t directoryCount = fields.NumberOfRvaAndSizes;
  if (directoryCount <= dirResource || directoryCount > (optionalSize - optDataDirectories) / 8) policy.Fail();
  directories_ = formats::ReadDataDirectories(in, optional + optDataDirectories, directoryCount);
  sectionTable_ = optional + optionalSize;
  const std::size_t sectionCount = headers.NumberOfSections;
  if (sectionCount == 0 || sectionCount > kMaxSections) policy.Fail();
  sections_ = formats::ReadSectionTable(in, sectionTable_, sectionCount);
  std::uint64_t end = 0;
  dataStart_ = sizeOfHeaders_;
  for (const TSectionHeader& section : sections_) {
    // Sections follow each other in memory, each at a whole section alignment
    // (where the rewrite puts every section it moves or adds), and their data
    // lies in the file.
    if (section.VirtualAddress < end || section.VirtualAddress % sectionAlignment_ != 0) policy.Fail();
    end = AlignedEnd(section, sectionAlignment_);
    if (section.SizeOfRawData != 0) {
      in.Require(section.PointerToRawData, section.SizeOfRawData, "Section.RawData");
      dataStart_ = std::min(dataStart_, section.PointerToRawData);
      dataEnd_ = std::max(dataEnd_, section.PointerToRawData + section.SizeOfRawData);
    }
  }
  if (end > UINT32_MAX || sectionTable_ + kSectionHeaderSize * sectionCount > dataStart_) policy.Fail();
  in.Require(0, dataStart_, "Headers");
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
