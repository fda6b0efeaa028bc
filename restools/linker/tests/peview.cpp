/*
 * Parses the headers and section table of a 32-bit PE image once, on construction, and answers
 * later questions from the bytes it keeps. Contents are reached by address: Directory gives an
 * address and size, PlaceOf finds the section around the address, and AtRva cuts the bytes out of
 * that section's data. The walks over relocations, imports, exports and debug entries are built on
 * these steps, and an address without data behind it ends them with an exception. The bytes do not
 * change after construction; the checksum is computed on a copy.
 */
#include "restools/linker/tests/peview.h"

#include <algorithm>
#include <stdexcept>

#include "restools/linker/tests/lebytes.h"

namespace resjoin::test {

// The member order matters: bytes_ is declared before pe_, so it is already filled when pe_ is
// read from it.
TPEView::TPEView(std::string bytes) : bytes_(std::move(bytes)), pe_(Get32(bytes_, 60)) {
  if (bytes_.compare(pe_, 4, std::string("PE\0\0", 4)) != 0) throw std::runtime_error("no PE signature");
  const std::size_t table = OptionalHeader() + Get16(bytes_, pe_ + 20);
  for (std::size_t i = 0; i < Get16(bytes_, pe_ + 6); ++i) {
    const std::size_t at = table + 40 * i;
    // Names are padded with zeros to eight bytes. One that fills all eight has no zero; find then
    // gives npos and substr keeps the whole name.
    const std::string name = bytes_.substr(at, 8);
    sections_.push_back({name.substr(0, name.find('\0')), Get32(bytes_, at + 8), Get32(bytes_, at + 12),
                         Get32(bytes_, at + 16), Get32(bytes_, at + 20), Get32(bytes_, at + 36)});
  }
}

std::uint32_t TPEView::ImageBase() const {
  return Get32(bytes_, OptionalHeader() + 28);
}

std::uint32_t TPEView::SectionAlignment() const {
  return Get32(bytes_, OptionalHeader() + 32);
}

std::uint32_t TPEView::SizeOfImage() const {
  return Get32(bytes_, OptionalHeader() + 56);
}

std::uint32_t TPEView::SizeOfHeaders() const {
  return Get32(bytes_, OptionalHeader() + 60);
}

std::uint32_t TPEView::CheckSum() const {
  return Get32(bytes_, OptionalHeader() + 64);
}

// Adds the file's 16-bit words with the carry folded back in, then the file's length. The checksum
// field counts as zero, or the result would depend on the old value. For example 0xFFFF + 0x0002 =
// 0x10001, which folds to 0x0002.
std::uint32_t TPEView::ComputedCheckSum() const {
  std::string copy = bytes_;
  Set32(copy, OptionalHeader() + 64, 0);
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < copy.size(); i += 2) {
    sum += i + 1 < copy.size() ? Get16(copy, i) : static_cast<unsigned char>(copy[i]);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return static_cast<std::uint32_t>(((sum & 0xFFFF) + (sum >> 16)) + copy.size());
}

std::pair<std::uint32_t, std::uint32_t> TPEView::Directory(std::size_t index) const {
  const std::size_t at = OptionalHeader() + 96 + 8 * index;
  return {Get32(bytes_, at), Get32(bytes_, at + 4)};
}

const TPESection* TPEView::Find(const std::string& name) const {
  const auto found = std::ranges::find(sections_, name, &TPESection::Name);
  return found == sections_.end() ? nullptr : &*found;
}

std::optional<TPlace> TPEView::PlaceOf(std::uint32_t rva) const {
  for (const TPESection& section : sections_) {
    // Either size can be the larger: raw data is padded to the file alignment, while a ".bss"
    // takes memory without data in the file.
    const std::uint32_t extent = std::max(section.VirtualSize, section.SizeOfRawData);
    if (rva >= section.VirtualAddress && rva - section.VirtualAddress < extent)
      return TPlace(section.Name, rva - section.VirtualAddress);
  }
  return std::nullopt;
}

std::string TPEView::SectionData(const std::string& name) const {
  const TPESection* section = Find(name);
  if (section == nullptr) throw std::runtime_error("no section " + name);
  return bytes_.substr(section->PointerToRawData, section->SizeOfRawData);
}

std::string TPEView::AtRva(std::uint32_t rva, std::size_t count) const {
  const std::optional<TPlace> place = PlaceOf(rva);
  if (!place) throw std::runtime_error("address outside the sections");
  const std::string data = SectionData(place->first);
  // An address can lie in a section's memory but behind its data in the file; there are no bytes
  // to return for it.
  if (place->second + count > data.size()) throw std::runtime_error("address outside the section's data");
  return data.substr(place->second, count);
}

std::vector<std::uint32_t> TPEView::Relocations() const {
  std::vector<std::uint32_t> sites;
  const auto [rva, size] = Directory(5);
  if (rva == 0) return sites;  // relocations stripped
  const std::string table = AtRva(rva, size);
  for (std::size_t block = 0; block + 8 <= table.size();) {
    const std::uint32_t page = Get32(table, block);
    const std::uint32_t blockSize = Get32(table, block + 4);
    for (std::size_t entry = 8; entry < blockSize; entry += 2) {
      const std::uint16_t word = Get16(table, block + entry);
      // The top four bits are the type, the low twelve the offset in the page: word 0x3024 in page
      // 0x1000 gives the site 0x1024. Other types, such as the zero entries that pad a block, are
      // skipped.
      if (word >> 12 == 3) sites.push_back(page + (word & 0xFFF));
    }
    block += blockSize;
  }
  return sites;
}

std::string TPEView::Text(std::uint32_t rva) const {
  std::string text;
  for (char c; (c = AtRva(rva++, 1)[0]) != '\0';) text += c;
  return text;
}

std::vector<std::string> TPEView::Imports() const {
  std::vector<std::string> imports;
  for (std::uint32_t descriptor = Directory(1).first;; descriptor += 20) {
    const std::string fields = AtRva(descriptor, 20);
    if (Get32(fields, 12) == 0) break;
    const std::string library = Text(Get32(fields, 12));
    // The lookup table is preferred because a loader overwrites the address table; images without
    // one have just the latter.
    const std::uint32_t lookup = Get32(fields, 0) != 0 ? Get32(fields, 0) : Get32(fields, 16);
    for (std::uint32_t thunk = lookup;; thunk += 4) {
      const std::uint32_t entry = Get32(AtRva(thunk, 4), 0);
      if (entry == 0) break;
      // Entry 0x80000005 is an import by ordinal and gives "#5". Otherwise the entry is the
      // address of a two-byte hint, skipped here, and the name.
      imports.push_back(library + "!" +
                        ((entry & 0x80000000) != 0 ? "#" + std::to_string(entry & 0xFFFF) : Text(entry + 2)));
    }
  }
  return imports;
}

std::vector<std::string> TPEView::Exports() const {
  std::vector<std::string> exports;
  if (Directory(0).first == 0) return exports;
  const std::string directory = AtRva(Directory(0).first, 40);
  // The image's own name from the export directory comes first, before the exported functions.
  exports.push_back(Text(Get32(directory, 12)));
  for (std::uint32_t i = 0; i < Get32(directory, 24); ++i) {
    exports.push_back(Text(Get32(AtRva(Get32(directory, 32) + 4 * i, 4), 0)));
  }
  return exports;
}

std::vector<std::pair<std::string, std::string>> TPEView::DebugData() const {
  std::vector<std::pair<std::string, std::string>> data;
  const auto [rva, size] = Directory(6);
  for (std::uint32_t entry = 0; entry + 28 <= size; entry += 28) {
    const std::string fields = AtRva(rva + entry, 28);
    const std::uint32_t length = Get32(fields, 16);
    data.emplace_back(AtRva(Get32(fields, 20), length), bytes_.substr(Get32(fields, 24), length));
  }
  return data;
}

std::string TPEView::Overlay() const {
  std::size_t end = 0;
  for (const TPESection& section : sections_) {
    // The farthest end counts, whatever the order of the section table.
    end = std::max<std::size_t>(end, section.PointerToRawData + section.SizeOfRawData);
  }
  return bytes_.substr(end);
}

}  // namespace resjoin::test
