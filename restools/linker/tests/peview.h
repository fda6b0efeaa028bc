// A small reader of 32-bit executable images for the tests, written apart
// from the library: what a bound or stripped image must still say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace resjoin::test {

struct TPESection {
  std::string Name;
  std::uint32_t VirtualSize = 0;
  std::uint32_t VirtualAddress = 0;
  std::uint32_t SizeOfRawData = 0;
  std::uint32_t PointerToRawData = 0;
  std::uint32_t Characteristics = 0;
};

// Where an address lies: a section's name and the offset in it.
using TPlace = std::pair<std::string, std::uint32_t>;

class TPEView {
 public:
  explicit TPEView(std::string bytes);

  std::size_t PEOffset() const { return pe_; }
  std::size_t OptionalHeader() const { return pe_ + 24; }
  std::uint32_t ImageBase() const;
  std::uint32_t SectionAlignment() const;
  std::uint32_t SizeOfImage() const;
  std::uint32_t SizeOfHeaders() const;
  std::uint32_t CheckSum() const;
  // The checksum the image should carry.
  std::uint32_t ComputedCheckSum() const;
  std::pair<std::uint32_t, std::uint32_t> Directory(std::size_t index) const;
  const std::vector<TPESection>& Sections() const { return sections_; }
  const TPESection* Find(const std::string& name) const;
  std::optional<TPlace> PlaceOf(std::uint32_t rva) const;
  std::string SectionData(const std::string& name) const;
  std::string AtRva(std::uint32_t rva, std::size_t count) const;
  // The addresses of the 32-bit base relocations.
  std::vector<std::uint32_t> Relocations() const;
  // "DLL!function" of every import by name, in table order.
  std::vector<std::string> Imports() const;
  // The exported names.
  std::vector<std::string> Exports() const;
  // Each debug directory entry's data, read through its address and through
  // its file offset.
  std::vector<std::pair<std::string, std::string>> DebugData() const;
  // The bytes behind the last section's data.
  std::string Overlay() const;

 private:
  std::string Text(std::uint32_t rva) const;

  std::string bytes_;
  std::size_t pe_ = 0;
  std::vector<TPESection> sections_;
};

}  // namespace resjoin::test
