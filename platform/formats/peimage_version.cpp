/*
 * Finds the fixed file version by going from the data directory to the section that holds the
 * resources, then down three directory levels to a data entry and its version block.
 * TResourceSection does the address work: Entry picks an entry, Subdirectory checks that it leads
 * to another level, and Offset turns each address into a checked file position. Missing
 * information ends the walk with none, while contradictory structures go to Invalid.
 */
#include "platform/formats/peimage_version.h"

namespace formats {

namespace {

constexpr rtl::Cardinal kSubdirectoryFlag = 0x80000000;
constexpr std::size_t kResourceDirectorySize = 16;
// The header of VS_VERSIONINFO: length, value length, type, then the key
// "VS_VERSION_INFO" in UTF-16 with its terminator, padded to four bytes.
constexpr std::size_t kVersionInfoValueAt = 40;
constexpr std::size_t kFixedFileInfoSize = 52;

// File offsets of the resource section's data, by relative virtual address.
class TResourceSection {
 public:
  // Both arguments are kept by reference, so the reader and the section header must outlive this
  // object.
  TResourceSection(const TFieldReader& in, const TSectionHeader& section) : in_(in), section_(section) {}

  // Maps an address to its file offset and makes sure Count bytes follow. For a section at 0x1000
  // with 0x200 raw bytes at file offset 0x200, address 0x1058 gives 0x258. The limit is the raw
  // size, since memory beyond it has no bytes in the file.
  std::size_t Offset(rtl::Cardinal rva, std::size_t count, const char* field) const {
    const rtl::Cardinal start = section_.VirtualAddress;
    // The order matters: rva - start is meaningful only once rva is known not to lie below start,
    // and the last subtraction only once the distance is within the raw size.
    if (rva < start || rva - start > section_.SizeOfRawData || section_.SizeOfRawData - (rva - start) < count)
      in_.Invalid(section_.PointerToRawData, section_.SizeOfRawData, field);
    const std::size_t at = std::size_t{section_.PointerToRawData} + (rva - start);
    // The section header may claim more raw data than the file has, so the range is checked
    // against the data too.
    in_.Require(at, count, field);
    return at;
  }

  // The data of the first entry of the directory at Offset within the
  // section (named or numbered alike), or of the entry numbered Id.
  std::optional<rtl::Cardinal> Entry(rtl::Cardinal offset, std::optional<rtl::Word> id) const {
    // A sum that wraps past 32 bits ends up below the section's start, which Offset refuses.
    const std::size_t at = Offset(section_.VirtualAddress + offset, kResourceDirectorySize, "ResourceDirectory");
    const std::size_t named = in_.U16(at + 12, "ResourceDirectory.NumberOfNamedEntries");
    const std::size_t numbered = in_.U16(at + 14, "ResourceDirectory.NumberOfIdEntries");
    const std::size_t entries = at + kResourceDirectorySize;
    in_.Require(entries, (named + numbered) * 8, "ResourceDirectory.Entries");
    if (!id) {
      if (named + numbered == 0) return std::nullopt;
      return in_.U32(entries + 4, "ResourceDirectoryEntry.OffsetToData");
    }
    // Named entries come first and their first field refers to a string, so the search for a
    // number starts after them.
    for (std::size_t i = named; i < named + numbered; ++i)
      if (in_.U32(entries + 8 * i, "ResourceDirectoryEntry.Name") == *id)
        return in_.U32(entries + 8 * i + 4, "ResourceDirectoryEntry.OffsetToData");
    return std::nullopt;
  }

  // Follows a directory entry's data that must be a subdirectory.
  rtl::Cardinal Subdirectory(rtl::Cardinal data) const {
    // The high bit marks a subdirectory and the other bits are its offset: 0x80000018 leads to
    // 0x18.
    if ((data & kSubdirectoryFlag) == 0)
      in_.Invalid(section_.PointerToRawData, 0, "ResourceDirectoryEntry.OffsetToData");
    return data & ~kSubdirectoryFlag;
  }

 private:
  const TFieldReader& in_;
  const TSectionHeader& section_;
};

}  // namespace

std::optional<TFixedFileVersion> ReadFixedFileVersion(const TFieldReader& in) {
  const TPEHeaders headers = ReadPEHeaders(in);
  // PE32+ has 16 more bytes before its directories, which puts them at 112 instead of 96. In both
  // layouts the directory count is the four bytes just before them.
  const std::size_t directoriesAt =
      headers.OptionalHeader() + (headers.Magic == kPE64Magic ? optDataDirectories + 16 : optDataDirectories);
  const rtl::Cardinal directoryCount = in.U32(directoriesAt - 4, "NumberOfRvaAndSizes");
  // The resource directory has index 2, so at least three directories are needed.
  if (directoryCount <= dirResource) return std::nullopt;
  const TDataDirectory resources = ReadDataDirectories(in, directoriesAt, dirResource + 1)[dirResource];
  if (resources.VirtualAddress == 0) return std::nullopt;
  const auto sections =
      ReadSectionTable(in, headers.OptionalHeader() + headers.SizeOfOptionalHeader, headers.NumberOfSections);
  // The section is matched by the larger of its two sizes, but Offset later accepts only the part
  // backed by raw data.
  const auto holder = std::ranges::find_if(sections, [&](const TSectionHeader& section) {
    return resources.VirtualAddress >= section.VirtualAddress &&
           resources.VirtualAddress - section.VirtualAddress < section.Extent();
  });
  if (holder == sections.end()) return std::nullopt;
  const TResourceSection section(in, *holder);
  const rtl::Cardinal rootOffset = resources.VirtualAddress - holder->VirtualAddress;

  const auto type = section.Entry(rootOffset, kVersionResourceType);
  if (!type) return std::nullopt;
  const auto name = section.Entry(section.Subdirectory(*type), std::nullopt);
  if (!name) return std::nullopt;
  const auto language = section.Entry(section.Subdirectory(*name), std::nullopt);
  if (!language) return std::nullopt;
  // The third level must lead to a data entry, so a further subdirectory here is damage.
  if (*language & kSubdirectoryFlag) in.Invalid(holder->PointerToRawData, 0, "ResourceDataEntry");
  const std::size_t dataEntry = section.Offset(holder->VirtualAddress + *language, 16, "ResourceDataEntry");
  const rtl::Cardinal dataRva = in.U32(dataEntry, "ResourceDataEntry.OffsetToData");
  const rtl::Cardinal dataSize = in.U32(dataEntry + 4, "ResourceDataEntry.Size");

  // The data entry holds a relative virtual address, unlike the directory entries, so no section
  // start is added.
  const std::size_t block = section.Offset(dataRva, dataSize, "VS_VERSIONINFO");
  // This must come before the read of the value length, which a shorter block might not contain.
  if (dataSize < kVersionInfoValueAt) return std::nullopt;
  if (in.U16(block + 2, "VS_VERSIONINFO.wValueLength") < kFixedFileInfoSize) return std::nullopt;
  // The block claims a fixed value but is too short to hold it: 40 + 52 = 92 bytes are needed.
  if (dataSize < kVersionInfoValueAt + kFixedFileInfoSize) in.Invalid(block, dataSize, "VS_FIXEDFILEINFO");
  const std::size_t fixed = block + kVersionInfoValueAt;
  if (in.U32(fixed, "VS_FIXEDFILEINFO.dwSignature") != kFixedFileInfoSignature)
    in.Invalid(fixed, 4, "VS_FIXEDFILEINFO.dwSignature");
  return TFixedFileVersion{in.U32(fixed + 8, "VS_FIXEDFILEINFO.dwFileVersionMS"),
                           in.U32(fixed + 12, "VS_FIXEDFILEINFO.dwFileVersionLS"),
                           in.U32(fixed + 16, "VS_FIXEDFILEINFO.dwProductVersionMS"),
                           in.U32(fixed + 20, "VS_FIXEDFILEINFO.dwProductVersionLS")};
}

}  // namespace formats
