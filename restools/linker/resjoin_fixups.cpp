// The tables of an image that hold addresses of its own sections, made to
// follow the sections the rewrite moved.
#include <set>

#include "restools/linker/resjoin_bytes.h"
#include "restools/linker/resjoin_rewrite.h"

namespace resjoin {

namespace {

constexpr std::size_t kImportDescriptor = 20;
constexpr std::size_t kExportDirectory = 40;
constexpr std::size_t kDebugEntry = 28;
constexpr std::uint32_t kImportByOrdinal = 0x80000000;

enum TRelocationType { relAbsolute = 0, relHigh = 1, relLow = 2, relHighLow = 3 };

}  // namespace

void TRewrite::RemapRva(std::span<rtl::Byte> out, std::size_t offset) const {
  const TMoveReader in(out, nullptr);
  if (const std::uint32_t rva = in.U32(offset); rva != 0) Store32(out, offset, MustMapRva(rva));
}

// The import descriptors up to the one without a name, with their lookup and
// address tables. A bound address table holds final addresses, not names, and
// is left as it is.
void TRewrite::FixImports(std::span<rtl::Byte> out) const {
  const TDataDirectory imports = image_.Directory(dirImport);
  if (imports.VirtualAddress == 0) return;
  const TMoveReader in(out, nullptr);
  std::set<std::uint32_t> thunks;  // tables shared by descriptors are fixed once
  for (std::uint32_t rva = imports.VirtualAddress;; rva += kImportDescriptor) {
    const std::size_t at = MustLocate(MustMapRva(rva), kImportDescriptor);
    if (in.U32(at + 12) == 0) break;
    const std::uint32_t lookup = in.U32(at);
    const bool bound = in.U32(at + 4) != 0;
    const std::uint32_t addresses = in.U32(at + 16);
    for (const std::size_t field : {0, 12, 16}) RemapRva(out, at + field);
    if (lookup != 0 && thunks.insert(lookup).second) FixThunks(out, lookup);
    if (addresses != 0 && !bound && thunks.insert(addresses).second) FixThunks(out, addresses);
  }
}

// A zero-ended table of imports by ordinal or by the address of a hint and name.
void TRewrite::FixThunks(std::span<rtl::Byte> out, std::uint32_t rva) const {
  const TMoveReader in(out, nullptr);
  for (std::size_t at = MustLocate(MustMapRva(rva), 4);; at += 4) {
    const std::uint32_t thunk = in.U32(at);
    if (thunk == 0) return;
    if ((thunk & kImportByOrdinal) == 0) Store32(out, at, MustMapRva(thunk));
  }
}

// The export directory's own addresses, and the addresses of functions
// (forwarders point into the export data) and of names.
void TRewrite::FixExports(std::span<rtl::Byte> out) const {
  const TDataDirectory exports = image_.Directory(dirExport);
  if (exports.VirtualAddress == 0) return;
  const TMoveReader in(out, nullptr);
  const std::size_t at = MustLocate(MustMapRva(exports.VirtualAddress), kExportDirectory);
  const std::uint32_t functions = in.U32(at + 28);
  const std::uint32_t names = in.U32(at + 32);
  for (const auto& [table, count] : {std::pair(functions, in.U32(at + 20)), std::pair(names, in.U32(at + 24))}) {
    if (table == 0 || count == 0) continue;
    const std::size_t first = MustLocate(MustMapRva(table), std::uint64_t{count} * 4);
    for (std::size_t i = 0; i < count; ++i) RemapRva(out, first + 4 * i);
  }
  for (const std::size_t field : {12, 28, 32, 36}) RemapRva(out, at + field);
}

// Each block's page, and the absolute addresses its entries point at. Only
// whole pages move; a block whose entries would move apart cannot be kept.
void TRewrite::FixRelocations(std::span<rtl::Byte> out) const {
  const TDataDirectory relocations = image_.Directory(dirBaseRelocation);
  if (relocations.VirtualAddress == 0) return;
  const TMoveReader in(out, nullptr);
  const std::size_t start = MustLocate(MustMapRva(relocations.VirtualAddress), relocations.Size);
  const std::uint32_t base = image_.ImageBase();
  // The addresses that moved down by the old section's size, for the 16-bit
  // kinds (which no 32-bit linker of today emits).
  const std::uint64_t low =
      std::uint64_t{base} + (resources_ ? image_.Sections()[*resources_].VirtualAddress : 0) + removed_;
  const std::uint64_t high = std::uint64_t{base} + image_.SizeOfImage();
  for (std::size_t block = 0; block + 8 <= relocations.Size;) {
    const std::uint32_t page = in.U32(start + block);
    const std::uint32_t size = in.U32(start + block + 4);
    if (page == 0 || size < 8 || size > relocations.Size - block) throw ECannotMove();
    const std::uint32_t newPage = MustMapRva(page);
    Store32(out, start + block, newPage);
    for (std::size_t entry = 8; entry + 2 <= size; entry += 2) {
      const rtl::Word word = in.U16(start + block + entry);
      const std::uint32_t offset = word & 0x0FFF;
      const int type = word >> 12;
      if (type == relAbsolute) continue;
      if (MustMapRva(page + offset) - (page + offset) != newPage - page) throw ECannotMove();
      const std::size_t width = type == relHighLow ? 4 : 2;
      if (SectionAt(newPage + offset) == nullptr) throw ECannotMove();
      const std::optional<std::size_t> at = Locate(newPage + offset, width);
      if (!at) continue;  // in memory the file does not hold
      switch (type) {
        case relHighLow: {
          const std::uint32_t value = in.U32(*at);
          if (value < base) break;
          if (const auto mapped = MapRva(value - base)) Store32(out, *at, base + *mapped);
          break;
        }
        case relHigh: {
          if ((removed_ & 0xFFFF) != 0) throw ECannotMove();
          const rtl::Word value = in.U16(*at);
          if (value >= low >> 16 && value < high >> 16)
            Store16(out, *at, static_cast<rtl::Word>(value - (removed_ >> 16)));
          break;
        }
        case relLow: {
          if ((low >> 16) != 0) throw ECannotMove();
          const rtl::Word value = in.U16(*at);
          if (value >= (low & 0xFFFF) && value < (high & 0xFFFF))
            Store16(out, *at, static_cast<rtl::Word>(value - removed_));
          break;
        }
        default:
          throw ECannotMove();
      }
    }
    block += size;
  }
}

// Every entry's address and file offset of its data.
void TRewrite::FixDebugDirectory(std::span<rtl::Byte> out) const {
  const TDataDirectory debug = image_.Directory(dirDebug);
  if (debug.VirtualAddress == 0 || debug.Size == 0) return;
  const std::size_t start = MustLocate(MustMapRva(debug.VirtualAddress), debug.Size);
  for (std::size_t entry = 0; entry + kDebugEntry <= debug.Size; entry += kDebugEntry) {
    RemapRva(out, start + entry + 20);
    const std::size_t pointer = start + entry + 24;
    if (const std::uint32_t offset = TMoveReader(out, nullptr).U32(pointer); offset != 0) {
      const std::optional<std::uint32_t> mapped = MapOffset(offset);
      if (!mapped) throw ECannotMove();
      Store32(out, pointer, *mapped);
    }
  }
}

}  // namespace resjoin
