/*
 * Builds the input of the link tests and takes its output apart again. ResFile and the helpers for
 * string blocks, groups and font directories append little-endian fields to a string, giving exact
 * bytes to compare with. ReadSection goes the other way: it walks the three directory levels of a
 * resource section, type, name and language, and lists each leaf with its data, so a test can
 * compare plain values.
 */
#include "restools/linker/tests/resfiles.h"

#include <gtest/gtest.h>

#include "platform/rtl/system.h"
#include "restools/linker/tests/lebytes.h"

namespace resjoin::test {

namespace {

// An ordinal is written as the marker 0xFFFF and the number, a string as UTF-16 with a closing
// zero.
void PutId(std::string& out, const TId& id) {
  if (!id.Named) {
    Put16(out, 0xFFFF);
    Put16(out, id.Ordinal);
    return;
  }
  for (const char16_t c : id.Name) Put16(out, c);
  Put16(out, 0);
}

void Pad4(std::string& out) {
  out.resize((out.size() + 3) / 4 * 4, '\0');
}

std::string Utf8(std::u16string_view text) {
  return rtl::StringToUtf8(text);
}

}  // namespace

std::string ResFile(const std::vector<TResource>& resources) {
  std::string file;
  const auto add = [&file](const TResource& resource) {
    std::string header;
    PutId(header, resource.Type);
    PutId(header, resource.Name);
    Pad4(header);
    Put32(header, resource.DataVersion);
    Put16(header, resource.MemoryFlags);
    Put16(header, resource.Language);
    Put32(header, resource.Version);
    Put32(header, resource.Characteristics);
    Put32(file, static_cast<std::uint32_t>(resource.Data.size()));
    // The header size includes the two size fields themselves. With ordinals for type and name it
    // is 8 + 16 + 8 = 32 bytes.
    Put32(file, static_cast<std::uint32_t>(header.size() + 8));
    file += header + resource.Data;
    Pad4(file);
  };
  add(TResource{0, 0});
  for (const TResource& resource : resources) add(resource);
  return file;
}

std::string StringBlock(const std::vector<std::u16string>& strings) {
  std::string data;
  // A block has sixteen length-prefixed strings in any case: a missing one is a zero length, and
  // strings past the sixteenth are dropped.
  for (std::size_t i = 0; i < 16; ++i) {
    const std::u16string text = i < strings.size() ? strings[i] : std::u16string();
    Put16(data, static_cast<std::uint16_t>(text.size()));
    for (const char16_t c : text) Put16(data, c);
  }
  return data;
}

std::string Group(const std::vector<std::uint16_t>& images) {
  std::string data;
  Put16(data, 0);
  Put16(data, 1);
  Put16(data, static_cast<std::uint16_t>(images.size()));
  for (const std::uint16_t image : images) {
    // Twelve filler bytes and the image's ordinal make an entry of 14 bytes.
    data += std::string(12, '\x01');
    Put16(data, image);
  }
  return data;
}

std::string FontDirectory(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& fonts) {
  std::string data;
  Put16(data, static_cast<std::uint16_t>(fonts.size()));
  for (const auto& [ordinal, version] : fonts) {
    std::string entry;
    Put16(entry, ordinal);
    Put16(entry, version);
    // The filler is the low byte of the ordinal, so entries in the wrong order or place show up in
    // a comparison.
    entry.resize(version == 0x0200 ? 162 : 152, static_cast<char>(ordinal));
    data += entry;
  }
  return data;
}

void PrintTo(const TSectionEntry& entry, std::ostream* out) {
  *out << "{" << entry.Type << ", " << entry.Name << ", 0x" << std::hex << entry.Language << std::dec << ", "
       << entry.Data.size() << " bytes: " << ::testing::PrintToString(entry.Data) << "}";
}

TSectionTree ReadSection(std::string_view section, std::uint32_t address) {
  TSectionTree tree;
  const auto idOf = [&](std::uint32_t value) -> std::string {
    if ((value & 0x80000000) == 0) return "#" + std::to_string(value);
    // The name's offset counts from the start of the section; a length in characters stands before
    // the text, and there is no closing zero.
    const std::size_t at = value & 0x7FFFFFFF;
    std::u16string name;
    for (std::size_t i = 0; i < Get16(section, at); ++i) name += static_cast<char16_t>(Get16(section, at + 2 + 2 * i));
    return Utf8(name);
  };
  // Each directory: 16 bytes, then named and ordinal entries of 8 bytes.
  const auto entries = [&](std::size_t directory, auto visit) {
    const std::size_t count = std::size_t(Get16(section, directory + 12)) + Get16(section, directory + 14);
    for (std::size_t i = 0; i < count; ++i) {
      visit(Get32(section, directory + 16 + 8 * i), Get32(section, directory + 20 + 8 * i));
    }
  };
  tree.TimeStamp = Get32(section, 4);
  entries(0, [&](std::uint32_t type, std::uint32_t names) {
    // The high bit marks an offset to a further directory; only the third level may lead to data.
    EXPECT_NE(names & 0x80000000, 0u);
    entries(names & 0x7FFFFFFF, [&](std::uint32_t name, std::uint32_t languages) {
      EXPECT_NE(languages & 0x80000000, 0u);
      entries(languages & 0x7FFFFFFF, [&](std::uint32_t language, std::uint32_t data) {
        const std::uint32_t rva = Get32(section, data);
        const std::uint32_t size = Get32(section, data + 4);
        EXPECT_GE(rva, address);
        EXPECT_EQ((rva - address) % 4, 0u);
        tree.DataAddresses.push_back(rva);
        // Data is addressed relative to the image, not the section: with the section at 0x3000,
        // address 0x3120 is offset 0x120.
        tree.Entries.push_back({idOf(type), idOf(name), static_cast<std::uint16_t>(language),
                                std::string(section.substr(rva - address, size))});
      });
    });
  });
  return tree;
}

}  // namespace resjoin::test
