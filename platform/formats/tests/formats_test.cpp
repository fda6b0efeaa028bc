/*
 * Checks the PE header, icon directory and bitmap readers against small byte buffers built in the
 * tests. The PE tests start from TwoSectionHeaders and damage or shorten a copy, while the others
 * write their data with the library's own Put functions or field by field. Tests that look into an
 * EFormatError use try and catch with ADD_FAILURE after the call, so a read that wrongly succeeds
 * also fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/formats/dib.h"
#include "platform/formats/icondir.h"
#include "platform/formats/peimage.h"
#include "platform/formats/tests/versionimage.h"

namespace formats {
namespace {

std::vector<rtl::Byte> Zeros(std::size_t count) {
  return std::vector<rtl::Byte>(count, 0);
}

using testimage::Put16;
using testimage::Put32;

// A PE32 image's headers: the PE signature at 0x40, two sections.
std::vector<rtl::Byte> TwoSectionHeaders() {
  // The section table ends at 0x138 + 80 = 0x188, so 0x200 bytes hold all the headers.
  std::vector<rtl::Byte> bytes = Zeros(0x200);
  Put16(bytes, 0, kDosSignature);
  Put32(bytes, kPEOffsetAt, 0x40);
  Put32(bytes, 0x40, 0x00004550);
  Put16(bytes, 0x40 + peNumberOfSections, 2);
  Put16(bytes, 0x40 + peSizeOfOptionalHeader, 224);
  Put16(bytes, 0x40 + peOptionalHeader, kPE32Magic);
  Put32(bytes, 0x58 + optSectionAlignment, 0x1000);
  Put32(bytes, 0x58 + optNumberOfRvaAndSizes, 16);
  // The resource directory's address lies at 0x58 + 96 + 16 = 0xC8 and names the start of the
  // second section.
  Put32(bytes, 0x58 + optDataDirectories + 8 * dirResource, 0x2000);
  // The table follows the optional header: 0x58 + 224 = 0x138, or 312.
  const std::size_t table = 0x58 + 224;
  for (std::size_t i = 0; i < 2; ++i) {
    TSectionHeader section;
    // Name starts out zeroed, so the bytes after the copied text already end it.
    std::ranges::copy(std::string_view(i == 0 ? ".text" : ".rsrc"), section.Name.begin());
    section.VirtualAddress = static_cast<rtl::Cardinal>(0x1000 * (i + 1));
    section.Characteristics = 0x40000040;
    section.Write(bytes, table + kSectionHeaderSize * i);
  }
  return bytes;
}

TEST(PEImageTest, ReadsHeadersDirectoriesAndSections) {
  const std::vector<rtl::Byte> bytes = TwoSectionHeaders();
  const TFieldReader in(bytes);
  const TPEHeaders headers = ReadPEHeaders(in);
  EXPECT_EQ(headers.PEOffset, 0x40u);
  EXPECT_EQ(headers.NumberOfSections, 2);
  EXPECT_EQ(headers.NtHeadersSize(), 248u);
  EXPECT_EQ(ReadOptionalHeader32(in, headers).SectionAlignment, 0x1000u);
  // The PE32 directory offset is right here because the fixture's magic is PE32's.
  const auto directories = ReadDataDirectories(in, headers.OptionalHeader() + optDataDirectories, 16);
  EXPECT_EQ(directories[dirResource].VirtualAddress, 0x2000u);
  const auto sections = ReadSectionTable(in, headers.OptionalHeader() + headers.SizeOfOptionalHeader, 2);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_TRUE(sections[1].Is(".rsrc"));
  EXPECT_EQ(sections[1].VirtualAddress, 0x2000u);
  EXPECT_EQ(sections[1].Characteristics, 0x40000040u);
}

// Where a read fails: the field, its offset and the bytes it needs.
TEST(PEImageTest, FailuresNameTheFieldAndWhere) {
  struct TCase {
    const char* Name;
    std::size_t Keep;  // bytes of the headers left
    void (*Damage)(std::vector<rtl::Byte>&);
    std::string Field;
    std::size_t Offset;
    std::size_t Needed;
  };
  // The offsets follow from the layout. Ten bytes cannot hold a field at 60, and a signature at
  // 0x1FE would end at 0x202, past the 0x200 bytes. With 0x57 bytes left, Characteristics at 0x40
  // + 22 = 0x56 has one of its two bytes.
  const TCase cases[] = {
      {"no DOS header", 10, nullptr, "e_lfanew", 60, 4},
      {"signature", 0x200, [](std::vector<rtl::Byte>& b) { b[0x41] = 'X'; }, "Signature", 0x40, 4},
      {"magic", 0x200, [](std::vector<rtl::Byte>& b) { Put16(b, 0x58, 0x107); }, "Magic", 0x58, 2},
      {"PE offset outside", 0x200, [](std::vector<rtl::Byte>& b) { Put32(b, kPEOffsetAt, 0x1FE); }, "Signature", 0x1FE,
       4},
      {"cut in the file header", 0x57, nullptr, "Characteristics", 0x56, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<rtl::Byte> bytes = TwoSectionHeaders();
    if (c.Damage) c.Damage(bytes);
    // The cut comes after the damage, because the Put functions index the buffer without a check
    // and need it at full size.
    bytes.resize(c.Keep);
    try {
      ReadPEHeaders(TFieldReader(bytes));
      ADD_FAILURE() << "read";
    } catch (const EFormatError& e) {
      EXPECT_EQ(e.Field, c.Field);
      EXPECT_EQ(e.Offset, c.Offset);
      EXPECT_EQ(e.Needed, c.Needed);
      EXPECT_NE(e.Message.find(rtl::Utf8ToString(c.Field)), rtl::String::npos);
    }
  }
}

TEST(PEImageTest, SectionTableMustLieWholeInTheData) {
  std::vector<rtl::Byte> bytes = TwoSectionHeaders();
  const std::size_t table = 0x58 + 224;
  // Keeps the first section header and half of the second: 312 + 40 + 20 = 372 bytes. The error
  // must still name the whole table, which needs 80 bytes, and not a field of the second header.
  bytes.resize(table + kSectionHeaderSize + 20);
  try {
    ReadSectionTable(TFieldReader(bytes), table, 2);
    ADD_FAILURE() << "read";
  } catch (const EFormatError& e) {
    EXPECT_EQ(e.Field, "SectionTable");
    EXPECT_EQ(e.Offset, table);
    EXPECT_EQ(e.Needed, 2 * kSectionHeaderSize);
    EXPECT_EQ(e.Message, u"SectionTable: 80 bytes at offset 312, outside the 372 bytes of data");
  }
}

TEST(IconDirTest, WritesAndReadsBack) {
  std::vector<rtl::Byte> bytes;
  PutIconDirHeader(bytes, kIconType, 2);
  // The image offsets are consistent with the directory: 6 + 2 * 16 = 38 for the first image, and
  // 38 + 1128 = 1166 for the second.
  PutIconDirEntry(bytes, {16, 16, 0, 1, 32, 1128, 38});
  // In the icon format a width or height of 0 stands for 256; the reader is expected to return the
  // stored 0 unchanged.
  PutIconDirEntry(bytes, {0, 0, 0, 1, 32, 900, 1166});
  ASSERT_EQ(bytes.size(), IconDirSize(2));
  const TFieldReader in(bytes);
  const TIconDirHeader header = ReadIconDirHeader(in);
  EXPECT_EQ(header.Reserved, 0);
  EXPECT_EQ(header.Type, kIconType);
  EXPECT_EQ(header.Count, 2);
  const TIconDirEntry second = ReadIconDirEntry(in, 1);
  EXPECT_EQ(second.Width, 0);
  EXPECT_EQ(second.BitCount, 32);
  EXPECT_EQ(second.BytesInRes, 900u);
  EXPECT_EQ(second.ImageOffset, 1166u);
  try {
    // Index 2 is one past the last entry, so the read fails at its first field, right where the
    // data ends.
    ReadIconDirEntry(in, 2);
    ADD_FAILURE() << "read";
  } catch (const EFormatError& e) {
    EXPECT_EQ(e.Field, "IconDirEntry.Width");
    EXPECT_EQ(e.Offset, IconDirSize(2));
  }
}

// A row is rounded up to whole 32-bit units: 33 pixels of 1 bit need two units, or 8 bytes, and 3
// pixels of 24 bits take 9 bytes, stored as 12.
TEST(DibTest, RowsAreWordAlignedAndBottomUp) {
  EXPECT_EQ(DibStride(1, 1), 4u);
  EXPECT_EQ(DibStride(33, 1), 8u);
  EXPECT_EQ(DibStride(3, 24), 12u);
  EXPECT_EQ(DibStride(5, 32), 20u);
  // Two rows of 4 bits per pixel: the stored bottom row is the image's row 1.
  std::vector<rtl::Byte> bytes;
  PutDibHeader(bytes, 3, 2, 4);
  // Three 4-bit pixels fill a byte and a half, padded to 4 bytes. The second group, 0x12 0x30, is
  // the image's top row with pixels 1, 2, 3; the high half of a byte is the left pixel.
  bytes.insert(bytes.end(), {0xAB, 0xC0, 0, 0, 0x12, 0x30, 0, 0});
  const TFieldReader in(bytes);
  const TDibHeader header = ReadDibHeader(in);
  EXPECT_EQ(header.Width, 3);
  EXPECT_EQ(header.Height, 2);
  EXPECT_EQ(header.BitCount, 4);
  const TDibRows rows(in, kBitmapInfoHeaderSize, 3, 2, 4);
  EXPECT_EQ(rows.End(), bytes.size());
  EXPECT_EQ(rows.Index(rows.Row(0), 0), 1u);
  EXPECT_EQ(rows.Index(rows.Row(0), 2), 3u);
  EXPECT_EQ(rows.Index(rows.Row(1), 1), 0xBu);
  // Three rows would need 12 bytes, but only 8 follow the header.
  EXPECT_THROW(TDibRows(in, kBitmapInfoHeaderSize, 3, 3, 4), EFormatError);
}

// The core header has 16-bit fields: width at 4, height at 6 and bit count at 10.
TEST(DibTest, ReadsCoreHeadersAndRefusesOtherSizes) {
  std::vector<rtl::Byte> core = Zeros(12);
  Put32(core, 0, kBitmapCoreHeaderSize);
  Put16(core, 4, 7);
  Put16(core, 6, 14);
  Put16(core, 10, 8);
  const TDibHeader header = ReadDibHeader(TFieldReader(core));
  EXPECT_EQ(header.Width, 7);
  EXPECT_EQ(header.Height, 14);
  EXPECT_EQ(header.BitCount, 8);
  // Eight bits per pixel give 2^8 = 256 colors, while 24-bit pixels hold their color directly and
  // need no table.
  EXPECT_EQ(DefaultColors(header.BitCount), 256u);
  EXPECT_EQ(DefaultColors(24), 0u);
  // A size of 20 matches neither known header, so it must be refused even though the other fields
  // are unchanged.
  Put32(core, 0, 20);
  EXPECT_THROW(ReadDibHeader(TFieldReader(core)), EFormatError);
}

}  // namespace
}  // namespace formats
