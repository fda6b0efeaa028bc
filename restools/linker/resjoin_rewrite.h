// Rewriting an image around its resource section: the old ".rsrc" is taken out
// wherever it was, the sections behind it move down, the new one goes to the
// end (before a ".debug" section, and before the discardable sections that
// follow the old one when nothing points into them), and every address and
// file offset that the image keeps of the moved parts follows them: data
// directories, imports, exports, base relocations, debug directory entries,
// the symbol table and the overlay. The whole image is built in memory; nothing is written until
// it is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "restools/linker/resjoin_peimage.h"

namespace resjoin {

class TRewrite {
 public:
  // Plans the image without its resource section and, when SectionSize is not
  // 0, with a new one of that many bytes. Raises ECannotMove when the image's
  // sections cannot be moved safely.
  TRewrite(const TPEImage& image, std::uint32_t sectionSize);

  // The new section's relative virtual address (0 when removing) and file offset.
  std::uint32_t SectionAddress() const { return address_; }
  std::uint32_t SectionFileOffset() const;
  // The rewritten image with Section (SectionSize bytes) in place. Raises
  // ECannotMove when a table of the image cannot follow the move.
  std::vector<rtl::Byte> Build(std::span<const rtl::Byte> section) const;

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void Keep(std::size_t index, std::uint32_t address);
  bool Unreferenced(const TSectionHeader& section) const;
  void PlaceData();
  // Any section before the trailing ones changes its address, so absolute
  // addresses and the tables that hold addresses must follow.
  bool Moves() const;

  // Where an address or file offset of the old image lies in the new one;
  // none for what lay in the old resource section.
  std::optional<std::uint32_t> MapRva(std::uint32_t rva) const;
  std::optional<std::uint32_t> MapOffset(std::uint32_t offset) const;
  std::uint32_t MustMapRva(std::uint32_t rva) const;
  // The new section that holds a new address in memory.
  const TSectionHeader* SectionAt(std::uint32_t rva) const;
  // The file offset of Count bytes at a new address, in the headers behind the
  // section table or in a section's data.
  std::optional<std::size_t> Locate(std::uint32_t rva, std::uint64_t count) const;
  std::size_t MustLocate(std::uint32_t rva, std::uint64_t count) const;

  // Replaces a non-zero old address at Offset of the new image by its new one.
  void RemapRva(std::span<rtl::Byte> out, std::size_t offset) const;
  void WriteHeaders(std::span<rtl::Byte> out) const;
  void FixImports(std::span<rtl::Byte> out) const;
  void FixThunks(std::span<rtl::Byte> out, std::uint32_t rva) const;
  void FixExports(std::span<rtl::Byte> out) const;
  void FixRelocations(std::span<rtl::Byte> out) const;
  void FixDebugDirectory(std::span<rtl::Byte> out) const;

  const TPEImage& image_;
  std::uint32_t sectionSize_;
  std::optional<std::size_t> resources_;  // the old ".rsrc"
  std::uint32_t removed_ = 0;             // the memory it took, in whole section alignments
  std::vector<TSectionHeader> sections_;  // the new section table
  std::vector<std::size_t> from_;         // each new section's old index; npos for the new ".rsrc"
  std::vector<std::size_t> to_;           // each old section's new index; npos for the old ".rsrc"
  std::size_t newResources_ = npos;
  std::size_t trailing_ = 0;  // the first old section that follows the new ".rsrc"
  std::uint32_t address_ = 0;
  std::uint32_t dataStart_ = 0;
  std::uint32_t sizeOfHeaders_ = 0;
  std::uint32_t overlayStart_ = 0;
};

// The image checksum of Bytes, whose checksum field must hold 0.
std::uint32_t ImageCheckSum(std::span<const rtl::Byte> bytes);

}  // namespace resjoin
