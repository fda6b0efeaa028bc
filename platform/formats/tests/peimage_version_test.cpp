/*
 * Runs ReadFixedFileVersion on images from VersionImage, first intact, then without version data,
 * then with one 32-bit value overwritten at a time. The cases separate an absent version, which
 * gives none, from damage, which raises an error naming the field.
 */
#include "platform/formats/peimage_version.h"

#include <gtest/gtest.h>

#include "platform/formats/tests/versionimage.h"

namespace formats {
namespace {

using testimage::Put32;
using testimage::VersionImage;

TEST(PEImageVersionTest, ReadsTheFixedFileVersion) {
  const auto bytes = VersionImage(std::array<rtl::Word, 4>{16, 0, 4504, 48759});
  const auto version = ReadFixedFileVersion(TFieldReader(bytes));
  ASSERT_TRUE(version);
  // The first two numbers share one value: 16 << 16 | 0 = 0x00100000.
  EXPECT_EQ(version->FileVersionMS, 0x00100000u);
  EXPECT_EQ(version->FileVersionLS, (4504u << 16) | 48759u);
}

TEST(PEImageVersionTest, AnImageWithoutVersionInformationHasNone) {
  EXPECT_FALSE(ReadFixedFileVersion(TFieldReader(VersionImage(std::nullopt))));
  // A resource section holding other types only.
  auto bytes = VersionImage(std::array<rtl::Word, 4>{1, 2, 3, 4});
  // Changes the root directory's only entry from type 16 to 14, so the search by number finds
  // nothing.
  Put32(bytes, testimage::kSectionAt + 16, 14);
  EXPECT_FALSE(ReadFixedFileVersion(TFieldReader(bytes)));
}

TEST(PEImageVersionTest, DamageNamesTheField) {
  struct TCase {
    const char* Name;
    std::size_t At;
    rtl::Cardinal Value;
    std::string Field;
  };
  const std::size_t s = testimage::kSectionAt;
  // The section has 0x200 bytes. A directory at 0x1F8 needs 16 and version data at 0x1F0 needs 92,
  // so both run past its end.
  const TCase cases[] = {
      {"subdirectory outside the section", s + 20, 0x80000000 | 0x1F8, "ResourceDirectory"},
      {"type entry is no directory", s + 20, 0x18, "ResourceDirectoryEntry.OffsetToData"},
      {"data outside the section", s + 0x48, testimage::kSectionRva + 0x1F0, "VS_VERSIONINFO"},
      {"fixed block without signature", s + testimage::kVersionBlock + 40, 0x12345678, "VS_FIXEDFILEINFO.dwSignature"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto bytes = VersionImage(std::array<rtl::Word, 4>{1, 2, 3, 4});
    Put32(bytes, c.At, c.Value);
    try {
      ReadFixedFileVersion(TFieldReader(bytes));
      ADD_FAILURE() << "no error";
    } catch (const EFormatError& e) {
      EXPECT_EQ(e.Field, c.Field);
    }
  }
}

}  // namespace
}  // namespace formats
