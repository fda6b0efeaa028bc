// Compiled resource files built in code, and the linker's resource section
// read back, both written independently of the library.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace resjoin::test {

// A type or name: an ordinal, or a string.
struct TId {
  TId(int ordinal) : Ordinal(static_cast<std::uint16_t>(ordinal)) {}  // NOLINT: written inline in tables
  TId(const char16_t* name) : Name(name), Named(true) {}              // NOLINT
  std::uint16_t Ordinal = 0;
  std::u16string Name;
  bool Named = false;
};

struct TResource {
  TId Type;
  TId Name;
  std::uint16_t Language = 0;
  std::string Data{};
  std::uint16_t MemoryFlags = 0;
  std::uint32_t DataVersion = 0;
  std::uint32_t Version = 0;
  std::uint32_t Characteristics = 0;
};

// A 32-bit ".res" file: the empty resource, then each resource padded to 4.
std::string ResFile(const std::vector<TResource>& resources);
// The data of a string table block from its sixteen strings (missing ones empty).
std::string StringBlock(const std::vector<std::u16string>& strings);
// An icon or cursor group naming its images.
std::string Group(const std::vector<std::uint16_t>& images);
// A font directory of (ordinal, version) entries; version 0x0200 entries are
// 162 bytes long, the others 152, the ordinal included.
std::string FontDirectory(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& fonts);

// One resource as the section holds it: type and name as "#n" or the string
// in UTF-8, its language and data.
struct TSectionEntry {
  std::string Type;
  std::string Name;
  std::uint16_t Language = 0;
  std::string Data{};
  bool operator==(const TSectionEntry&) const = default;
};

void PrintTo(const TSectionEntry& entry, std::ostream* out);

struct TSectionTree {
  std::vector<TSectionEntry> Entries;
  std::vector<std::uint32_t> DataAddresses;  // of each entry
  std::uint32_t TimeStamp = 0;
};

// Walks a resource section laid out at Address; fails the test on anything
// out of place.
TSectionTree ReadSection(std::string_view section, std::uint32_t address);

}  // namespace resjoin::test
