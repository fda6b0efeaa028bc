#include "restools/linker/resjoin_rewrite.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "restools/linker/resjoin_bytes.h"

namespace resjoin {

namespace {

// Initialized data, shared, readable, writable.
constexpr std::uint32_t kResourceCharacteristics = 0xD0000040;
// The loader need not keep the section in memory.
constexpr std::uint32_t kDiscardable = 0x02000000;

TSectionHeader NewResourceHeader() {
  TSectionHeader header;
  std::ranges::copy(std::string_view(".rsrc"), header.Name.begin());
  header.Characteristics = kResourceCharacteristics;
  return header;
}

}  // namespace

TRewrite::TRewrite(const TPEImage& image, std::uint32_t sectionSize) : image_(image), sectionSize_(sectionSize) {
  const std::vector<TSectionHeader>& old = image.Sections();
  const std::uint32_t alignment = image.SectionAlignment();
  std::optional<std::size_t> debug;
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (old[i].Is(".rsrc")) {
      if (resources_) throw ECannotMove();
      resources_ = i;
    }
    if (old[i].Is(".debug")) {
      if (i + 1 != old.size()) throw ECannotMove();
      debug = i;
    }
  }
  if (resources_) removed_ = static_cast<std::uint32_t>(AlignUp(old[*resources_].Extent(), alignment));
  const auto behind = [&](std::size_t i) { return resources_ && i > *resources_ ? removed_ : 0; };
  // The sections that follow the new ".rsrc": ".debug", and before it the
  // ones behind the old ".rsrc" when nothing needs them where they are.
  trailing_ = debug.value_or(old.size());
  if (resources_ && std::all_of(old.begin() + std::ptrdiff_t(*resources_ + 1), old.begin() + std::ptrdiff_t(trailing_),
                                [&](const TSectionHeader& section) { return Unreferenced(section); }))
    trailing_ = *resources_ + 1;

  to_.assign(old.size(), npos);
  for (std::size_t i = 0; i < std::min(trailing_, old.size()); ++i) {
    if (i != resources_) Keep(i, old[i].VirtualAddress - behind(i));
  }
  const auto grown = static_cast<std::uint32_t>(AlignUp(sectionSize, alignment));
  if (sectionSize != 0) {
    if (trailing_ < old.size()) {
      address_ = old[trailing_].VirtualAddress - behind(trailing_);
    } else if (resources_ && *resources_ + 1 == old.size()) {
      address_ = old[*resources_].VirtualAddress;
    } else if (!sections_.empty()) {
      address_ = static_cast<std::uint32_t>(AlignedEnd(sections_.back(), alignment));
    }
    TSectionHeader header = resources_ ? old[*resources_] : NewResourceHeader();
    header.VirtualSize = grown;
    header.SizeOfRawData = sectionSize;
    header.VirtualAddress = address_;
    newResources_ = sections_.size();
    sections_.push_back(header);
    from_.push_back(npos);
  }
  for (std::size_t i = trailing_; i < old.size(); ++i) Keep(i, old[i].VirtualAddress + grown - behind(i));
  if (sections_.empty() || sections_.size() > kMaxSections || AlignedEnd(sections_.back(), alignment) > UINT32_MAX)
    throw ECannotMove();
  // Without base relocations nothing would follow the absolute addresses in
  // the code and data of the moved sections.
  if (Moves() && (image.RelocationsStripped() || image.Directory(dirBaseRelocation).VirtualAddress == 0))
    throw ECannotMove();
  PlaceData();
}

// Debug information and the like: the loader may drop it, and no directory
// points into it, so it may lie anywhere behind the sections the image uses.
bool TRewrite::Unreferenced(const TSectionHeader& section) const {
  if ((section.Characteristics & kDiscardable) == 0) return false;
  const std::uint64_t end = AlignedEnd(section, image_.SectionAlignment());
  return std::none_of(image_.Directories().begin(), image_.Directories().end(), [&](const TDataDirectory& directory) {
    return directory.VirtualAddress >= section.VirtualAddress && directory.VirtualAddress < end;
  });
}

void TRewrite::Keep(std::size_t index, std::uint32_t address) {
  to_[index] = sections_.size();
  from_.push_back(index);
  sections_.push_back(image_.Sections()[index]);
  sections_.back().VirtualAddress = address;
}

// The data of all sections, in table order from where the headers end; the
// headers grow by one file alignment when the table no longer fits.
void TRewrite::PlaceData() {
  const std::vector<rtl::Byte>& bytes = image_.Bytes();
  const std::size_t oldTableEnd = image_.SectionTable() + kSectionHeaderSize * image_.Sections().size();
  const std::size_t tableEnd = image_.SectionTable() + kSectionHeaderSize * sections_.size();
  dataStart_ = static_cast<std::uint32_t>(
      std::max<std::uint64_t>(image_.DataStart(), AlignUp(tableEnd, image_.FileAlignment())));
  sizeOfHeaders_ = image_.SizeOfHeaders();
  if (dataStart_ != image_.DataStart()) {
    sizeOfHeaders_ = dataStart_;
    if (sizeOfHeaders_ > sections_.front().VirtualAddress) throw ECannotMove();
  } else if (tableEnd > oldTableEnd &&
             !std::all_of(bytes.begin() + std::ptrdiff_t(oldTableEnd), bytes.begin() + std::ptrdiff_t(tableEnd),
                          [](rtl::Byte b) { return b == 0; })) {
    throw ECannotMove();  // the headers keep something there (bound imports)
  }
  std::uint64_t position = dataStart_;
  for (TSectionHeader& section : sections_) {
    section.PointerToRawData = 0;
    if (section.SizeOfRawData == 0) continue;
    position = AlignUp(position, image_.FileAlignment());
    section.PointerToRawData = static_cast<std::uint32_t>(std::min<std::uint64_t>(position, UINT32_MAX));
    position += section.SizeOfRawData;
  }
  const std::uint64_t size = position + (bytes.size() - image_.DataEnd());
  if (size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) throw ECannotMove();
  overlayStart_ = static_cast<std::uint32_t>(position);
}

bool TRewrite::Moves() const {
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (from_[i] == npos || from_[i] >= trailing_) continue;
    if (image_.Sections()[from_[i]].VirtualAddress != sections_[i].VirtualAddress) return true;
  }
  return false;
}

std::uint32_t TRewrite::SectionFileOffset() const {
  return newResources_ == npos ? 0 : sections_[newResources_].PointerToRawData;
}

std::optional<std::uint32_t> TRewrite::MapRva(std::uint32_t rva) const {
  const std::vector<TSectionHeader>& old = image_.Sections();
  for (std::size_t i = old.size(); i-- > 0;) {
    if (old[i].VirtualAddress > rva) continue;
    if (rva >= AlignedEnd(old[i], image_.SectionAlignment())) return rva;
    if (i == resources_) return std::nullopt;
    return rva - old[i].VirtualAddress + sections_[to_[i]].VirtualAddress;
  }
  return rva;  // in the headers
}

std::optional<std::uint32_t> TRewrite::MapOffset(std::uint32_t offset) const {
  const std::vector<TSectionHeader>& old = image_.Sections();
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (offset < old[i].PointerToRawData || offset - old[i].PointerToRawData >= old[i].SizeOfRawData) continue;
    if (i == resources_) return std::nullopt;
    return offset - old[i].PointerToRawData + sections_[to_[i]].PointerToRawData;
  }
  if (offset >= image_.DataEnd()) return offset - image_.DataEnd() + overlayStart_;
  if (offset < image_.DataStart()) return offset;
  return std::nullopt;
}

std::uint32_t TRewrite::MustMapRva(std::uint32_t rva) const {
  const std::optional<std::uint32_t> mapped = MapRva(rva);
  if (!mapped) throw ECannotMove();
  return *mapped;
}

const TSectionHeader* TRewrite::SectionAt(std::uint32_t rva) const {
  for (const TSectionHeader& section : sections_) {
    if (rva >= section.VirtualAddress && rva < AlignedEnd(section, image_.SectionAlignment())) return &section;
  }
  return nullptr;
}

std::optional<std::size_t> TRewrite::Locate(std::uint32_t rva, std::uint64_t count) const {
  if (rva < sections_.front().VirtualAddress) {
    // Up to the end of the section table, old or new, the headers are the
    // rewrite's own: a table there would be written over them.
    const std::size_t tableEnd =
        image_.SectionTable() + kSectionHeaderSize * std::max(sections_.size(), image_.Sections().size());
    if (rva < tableEnd || rva + count > std::min(sizeOfHeaders_, dataStart_)) return std::nullopt;
    return rva;
  }
  const TSectionHeader* section = SectionAt(rva);
  if (section == nullptr || rva - section->VirtualAddress + count > section->SizeOfRawData) return std::nullopt;
  return section->PointerToRawData + (rva - section->VirtualAddress);
}

std::size_t TRewrite::MustLocate(std::uint32_t rva, std::uint64_t count) const {
  const std::optional<std::size_t> offset = Locate(rva, count);
  if (!offset) throw ECannotMove();
  return *offset;
}

std::vector<rtl::Byte> TRewrite::Build(std::span<const rtl::Byte> section) const {
  if (section.size() != sectionSize_) throw std::invalid_argument("resjoin: section of another size");
  const std::vector<rtl::Byte>& in = image_.Bytes();
  std::vector<rtl::Byte> out(overlayStart_ + (in.size() - image_.DataEnd()));
  std::copy_n(in.begin(), image_.DataStart(), out.begin());
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].SizeOfRawData == 0) continue;
    const auto data = from_[i] == npos ? section
                                       : std::span(in).subspan(image_.Sections()[from_[i]].PointerToRawData,
                                                               sections_[i].SizeOfRawData);
    std::ranges::copy(data.first(sections_[i].SizeOfRawData), out.begin() + sections_[i].PointerToRawData);
  }
  std::copy(in.begin() + image_.DataEnd(), in.end(), out.begin() + overlayStart_);
  WriteHeaders(out);
  if (Moves()) {
    FixImports(out);
    FixExports(out);
    FixRelocations(out);
  }
  FixDebugDirectory(out);
  if (image_.CheckSum() != 0) {
    const std::size_t checkSum = image_.OptionalHeader() + optCheckSum;
    Store32(out, checkSum, 0);
    Store32(out, checkSum, ImageCheckSum(out));
  }
  return out;
}

void TRewrite::WriteHeaders(std::span<rtl::Byte> out) const {
  const std::size_t pe = image_.PEOffset();
  const std::size_t optional = image_.OptionalHeader();
  Store16(out, pe + peNumberOfSections, static_cast<std::uint16_t>(sections_.size()));
  if (image_.PointerToSymbolTable() != 0) {
    const std::optional<std::uint32_t> symbols = MapOffset(image_.PointerToSymbolTable());
    if (!symbols) throw ECannotMove();
    Store32(out, pe + pePointerToSymbolTable, *symbols);
  }
  const TSectionHeader& last = sections_.back();
  Store32(out, optional + optSizeOfImage, static_cast<std::uint32_t>(AlignedEnd(last, image_.SectionAlignment())));
  Store32(out, optional + optSizeOfHeaders, sizeOfHeaders_);
  const std::vector<TDataDirectory>& directories = image_.Directories();
  for (std::size_t i = 0; i < directories.size(); ++i) {
    const std::size_t at = optional + optDataDirectories + 8 * i;
    if (i == dirResource) {
      Store32(out, at, address_);
      Store32(out, at + 4, sectionSize_);
    } else if (directories[i].VirtualAddress != 0) {
      Store32(out, at, MustMapRva(directories[i].VirtualAddress));
    }
  }
  const std::size_t table = image_.SectionTable();
  std::fill_n(out.begin() + std::ptrdiff_t(table), kSectionHeaderSize * image_.Sections().size(), rtl::Byte{0});
  for (std::size_t i = 0; i < sections_.size(); ++i) sections_[i].Write(out, table + kSectionHeaderSize * i);
}

std::uint32_t ImageCheckSum(std::span<const rtl::Byte> bytes) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    sum += bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + bytes.size());
}

}  // namespace resjoin
