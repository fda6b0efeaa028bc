/*
 * Turns the raw bytes of an executable image into header structs and stores a section header back.
 * ReadPEHeaders comes first: it finds the PE signature through the DOS header, and its result
 * gives the positions from which callers reach the optional header, the data directories and the
 * section table. The two table readers check their whole extent before they read an entry. No
 * state is kept between calls. TSectionHeader::Write uses the same field offsets as
 * ReadSectionHeader, so the two must change together.
 */
#include "platform/formats/peimage.h"

#include <cstring>
#include <stdexcept>

namespace formats {

namespace {

constexpr rtl::Cardinal kNtSignature = 0x00004550;  // "PE\0\0"

// Writes the low Size bytes of Value, least significant first: 0x40000040 with size 4 becomes 40
// 00 00 40. It does no bounds check of its own, so the caller must have made sure that the range
// fits.
void Store(std::span<rtl::Byte> bytes, std::size_t offset, rtl::Cardinal value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes[offset + i] = static_cast<rtl::Byte>(value >> (8 * i));
}

}  // namespace

TPEHeaders ReadPEHeaders(const TFieldReader& in) {
  TPEHeaders headers;
  headers.PEOffset = in.U32(kPEOffsetAt, "e_lfanew");
  // The signature is checked before the other fields, so a wrong offset is reported as a bad
  // signature and not as nonsense in a later field.
  if (in.U32(headers.PEOffset, "Signature") != kNtSignature) in.Invalid(headers.PEOffset, 4, "Signature");
  headers.NumberOfSections = in.U16(headers.PEOffset + peNumberOfSections, "NumberOfSections");
  headers.PointerToSymbolTable = in.U32(headers.PEOffset + pePointerToSymbolTable, "PointerToSymbolTable");
  headers.SizeOfOptionalHeader = in.U16(headers.PEOffset + peSizeOfOptionalHeader, "SizeOfOptionalHeader");
  headers.Characteristics = in.U16(headers.PEOffset + peCharacteristics, "Characteristics");
  // The magic is the optional header's first field, 24 bytes after the signature: with the
  // signature at 0x40 it lies at 0x58.
  headers.Magic = in.U16(headers.OptionalHeader(), "Magic");
  if (headers.Magic != kPE32Magic && headers.Magic != kPE64Magic) in.Invalid(headers.OptionalHeader(), 2, "Magic");
  return headers;
}

// The offsets hold for PE32 only, and the magic is not checked here. PE32+ has an eight-byte
// ImageBase and a later directory count, so callers look at headers.Magic first.
TOptionalHeader32 ReadOptionalHeader32(const TFieldReader& in, const TPEHeaders& headers) {
  const std::size_t at = headers.OptionalHeader();
  TOptionalHeader32 optional;
  optional.ImageBase = in.U32(at + optImageBase, "ImageBase");
  optional.SectionAlignment = in.U32(at + optSectionAlignment, "SectionAlignment");
  optional.FileAlignment = in.U32(at + optFileAlignment, "FileAlignment");
  optional.SizeOfImage = in.U32(at + optSizeOfImage, "SizeOfImage");
  optional.SizeOfHeaders = in.U32(at + optSizeOfHeaders, "SizeOfHeaders");
  optional.CheckSum = in.U32(at + optCheckSum, "CheckSum");
  optional.NumberOfRvaAndSizes = in.U32(at + optNumberOfRvaAndSizes, "NumberOfRvaAndSizes");
  return optional;
}

std::vector<TDataDirectory> ReadDataDirectories(const TFieldReader& in, std::size_t offset, std::size_t count) {
  // Checking the table as one block makes a short one fail as "DataDirectory" at its start, before
  // any entry is read.
  in.Require(offset, count * kDataDirectorySize, "DataDirectory");
  std::vector<TDataDirectory> directories;
  for (std::size_t at = offset; at < offset + count * kDataDirectorySize; at += kDataDirectorySize)
    directories.push_back({in.U32(at, "DataDirectory.VirtualAddress"), in.U32(at + 4, "DataDirectory.Size")});
  return directories;
}

std::string_view TSectionHeader::NameText() const {
  // A name of exactly eight characters has no terminator, so the search is bounded by the array.
  // The view points into this header and is valid only as long as the header is.
  return std::string_view(Name.data(), strnlen(Name.data(), Name.size()));
}

void TSectionHeader::Write(std::span<rtl::Byte> bytes, std::size_t offset) const {
  // Subtracting after the first comparison avoids the overflow that offset + 40 could have. In 512
  // bytes, offset 472 is the last that fits.
  if (offset > bytes.size() || bytes.size() - offset < kSectionHeaderSize)
    throw std::out_of_range("section header outside the headers");
  std::memcpy(bytes.data() + offset, Name.data(), Name.size());
  Store(bytes, offset + 8, VirtualSize, 4);
  Store(bytes, offset + 12, VirtualAddress, 4);
  Store(bytes, offset + 16, SizeOfRawData, 4);
  Store(bytes, offset + 20, PointerToRawData, 4);
  Store(bytes, offset + 24, PointerToRelocations, 4);
  Store(bytes, offset + 28, PointerToLinenumbers, 4);
  Store(bytes, offset + 32, NumberOfRelocations, 2);
  Store(bytes, offset + 34, NumberOfLinenumbers, 2);
  Store(bytes, offset + 36, Characteristics, 4);
}

TSectionHeader ReadSectionHeader(const TFieldReader& in, std::size_t offset) {
  TSectionHeader header;
  const auto name = in.Bytes(offset, header.Name.size(), "Section.Name");
  // The name is copied, so the header does not depend on the data after the read.
  std::memcpy(header.Name.data(), name.data(), name.size());
  header.VirtualSize = in.U32(offset + 8, "Section.VirtualSize");
  header.VirtualAddress = in.U32(offset + 12, "Section.VirtualAddress");
  header.SizeOfRawData = in.U32(offset + 16, "Section.SizeOfRawData");
  header.PointerToRawData = in.U32(offset + 20, "Section.PointerToRawData");
  header.PointerToRelocations = in.U32(offset + 24, "Section.PointerToRelocations");
  header.PointerToLinenumbers = in.U32(offset + 28, "Section.PointerToLinenumbers");
  header.NumberOfRelocations = in.U16(offset + 32, "Section.NumberOfRelocations");
  header.NumberOfLinenumbers = in.U16(offset + 34, "Section.NumberOfLinenumbers");
  header.Characteristics = in.U32(offset + 36, "Section.Characteristics");
  return header;
}

std::vector<TSectionHeader> ReadSectionTable(const TFieldReader& in, std::size_t offset, std::size_t count) {
  in.Require(offset, count * kSectionHeaderSize, "SectionTable");
  std::vector<TSectionHeader> sections;
  sections.reserve(count);
  for (std::size_t i = 0; i < count; ++i) sections.push_back(ReadSectionHeader(in, offset + i * kSectionHeaderSize));
  return sections;
}

}  // namespace formats
