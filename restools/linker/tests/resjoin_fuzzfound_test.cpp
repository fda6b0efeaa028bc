// Inputs the fuzzer found mishandled, each reduced to the damage that did it.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "restools/linker/tests/imagetest.h"
#include "restools/linker/tests/lebytes.h"

namespace resjoin::test {
namespace {

using FuzzFoundTest = TImageTest;

// The file offset (and relative virtual address) of the section table.
std::size_t SectionTable(const std::string& bytes) {
  const std::size_t pe = Get32(bytes, 60);
  return pe + 24 + Get16(bytes, pe + 20);
}

// Points data directory Index at Size bytes from Rva.
void SetDirectory(std::string& bytes, std::size_t index, std::uint32_t rva, std::uint32_t size) {
  const std::size_t at = Get32(bytes, 60) + 24 + 96 + 8 * index;
  Set32(bytes, at, rva);
  Set32(bytes, at + 4, size);
}

// An image of one section with raw data, aligned in memory and in the file to
// Alignment.
std::string OneSectionImage(std::uint32_t alignment) {
  std::string bytes(0x400, '\0');
  bytes.replace(0, 2, "MZ");
  Set32(bytes, 60, 0x40);
  bytes.replace(0x40, 4, std::string("PE\0\0", 4));
  Set16(bytes, 0x40 + 6, 1);     // sections
  Set16(bytes, 0x40 + 20, 224);  // optional header size
  const std::size_t optional = 0x40 + 24;
  Set16(bytes, optional, 0x10B);
  Set32(bytes, optional + 32, alignment);      // in memory
  Set32(bytes, optional + 36, alignment);      // in the file
  Set32(bytes, optional + 56, 2 * alignment);  // size of image
  Set32(bytes, optional + 60, 0x200);          // size of headers
  Set32(bytes, optional + 92, 16);             // data directories
  const std::size_t section = optional + 224;
  bytes.replace(section, 5, ".text");
  Set32(bytes, section + 8, 0x10);
  Set32(bytes, section + 12, alignment);
  Set32(bytes, section + 16, 0x200);
  Set32(bytes, section + 20, 0x200);
  return bytes;
}

struct TDamagedImage {
  const char* Case;
  const char* Image;
  std::function<void(std::string&)> Patch;
  std::uint32_t Number;
};

// Images that rewritten would no longer read back (a table the image claims
// in its own headers would be written over the section table, a new section
// would follow one at an unaligned address), or would grow to gigabytes from
// a few bytes (everything is padded to the file alignment). Each is refused
// as it is.
TEST_F(FuzzFoundTest, DamagedImagesAreRefusedUnchanged) {
  const std::vector<TDamagedImage> images = {
      {"debug directory over the section table", "app.exe",
       [](std::string& bytes) { SetDirectory(bytes, 6, static_cast<std::uint32_t>(SectionTable(bytes)) - 20, 28); },
       7569},
      {"debug directory over the optional header", "dbg.dll",
       [](std::string& bytes) { SetDirectory(bytes, 6, static_cast<std::uint32_t>(Get32(bytes, 60)), 56); }, 7569},
      {"imports over the section table", "mid.dll",
       [](std::string& bytes) { SetDirectory(bytes, 1, static_cast<std::uint32_t>(SectionTable(bytes)), 40); }, 7569},
      {"\".debug\" at an unaligned address", "dbg.dll",
       [](std::string& bytes) {
         const std::size_t debug = SectionTable(bytes) + 40 * (Get16(bytes, Get32(bytes, 60) + 6) - 1u);
         Set32(bytes, debug + 12, Get32(bytes, debug + 12) + 1);
         SetDirectory(bytes, 6, 0, 0);
       },
       7563},
      {"file alignment above 64 KiB (an image of its own)", "app.exe",
       [](std::string& bytes) { bytes = OneSectionImage(0x100000); }, 7563},
  };
  for (const TDamagedImage& damaged : images) {
    for (const bool bind : {true, false}) {
      SCOPED_TRACE(std::string(damaged.Case) + (bind ? ", binding" : ", removing"));
      host.Messages.clear();
      std::string bytes = Read(Fixture(damaged.Image));
      damaged.Patch(bytes);
      const std::string image = Write(damaged.Image, bytes);
      EXPECT_EQ(bind ? Bind(image) : Remove(image), 0);
      EXPECT_EQ(Errors(), std::vector<std::uint32_t>{damaged.Number});
      EXPECT_TRUE(Read(image) == bytes) << "the image was changed";
      EXPECT_TRUE(Leftovers().empty());
    }
  }
}

// Every entry of a later group names an icon whose number the first file has
// taken: each is renumbered to the next free number in turn. Scanning all
// items for every candidate number would make this link take minutes.
TEST_F(FuzzFoundTest, ManyCollidingIconsAreRenumberedInTurn) {
  constexpr std::uint16_t kIcons = 3000;
  std::vector<TResource> later(kIcons, TResource{3, 1, 0, "i"});
  later.push_back({14, 2, 0, Group(std::vector<std::uint16_t>(kIcons, 1))});
  const TSectionTree tree =
      Link({Write("a.res", ResFile({{3, 1, 0, "a"}, {14, 1, 0, Group({1})}})), Write("b.res", ResFile(later))});
  std::vector<std::uint16_t> renumbered(kIcons);
  std::iota(renumbered.begin(), renumbered.end(), std::uint16_t{2});
  ASSERT_EQ(tree.Entries.size(), kIcons + 3u);
  EXPECT_EQ(tree.Entries[kIcons].Name, "#" + std::to_string(kIcons + 1));
  EXPECT_EQ(tree.Entries.back(), (TSectionEntry{"#14", "#2", 0, Group(renumbered)}));
}

}  // namespace
}  // namespace resjoin::test
