/*
 * Tests writing and reading of Apple icon files through real files in a temporary folder. The
 * writer's tests read their output back with ReadIcnsFile and compare chunk types, order and bytes
 * with the pixels that went in. The reader's tests build files by hand from Chunk and Icns, whose
 * length fields are independent of the real data, so that damaged files can be made as easily as
 * sound ones.
 */
#include "pixport/icnsfile.h"

#include <gtest/gtest.h>

#include "pixport/bytes.h"
#include "pixport/tests/iconfixtures.h"
#include "pixport/tests/jp2decode.h"
#include "platform/rtl/atomicfile.h"
#include "testing/tempdir.h"

namespace pixport {
namespace {

// The expected pixel chunk: big-endian words, so each pixel's bytes run alpha, red, green, blue.
std::string ArgbBytes(const std::vector<rtl::Cardinal>& pixels) {
  std::vector<rtl::Byte> out;
  for (const rtl::Cardinal pixel : pixels) PutBE32(out, pixel);
  return std::string(AsText(out));
}

// The expected mask chunk: one alpha byte per pixel, in the same order as the pixels.
std::string AlphaBytes(const std::vector<rtl::Cardinal>& pixels) {
  std::string out;
  for (const rtl::Cardinal pixel : pixels) out += static_cast<char>(pixel >> 24);
  return out;
}

TEST(WriteIcnsFileTest, WritesChunksInListOrder) {
  testing::ScopedTempDir dir;
  const std::vector<rtl::Cardinal> large = Drawn(Gradient(256, 256, true));
  const std::vector<rtl::Cardinal> medium = Drawn(Gradient(32, 32, true));
  const std::vector<rtl::Cardinal> small = Drawn(Gradient(16, 16, true));
  const rtl::String file = dir.File(u"out.icns");
  ASSERT_TRUE(WriteIcnsFile(file, {{256, 256, large}, {32, 32, medium}, {16, 16, small}}));

  const TIcnsFile icns = ReadIcnsFile(file);
  EXPECT_EQ(icns.Magic, "icns");
  EXPECT_EQ(icns.Length, rtl::ReadFileBytes(file).size());
  // One chunk for the 256 size, which has no separate mask, and a pixel and a mask chunk for each
  // of the other two.
  ASSERT_EQ(icns.Chunks.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> classic{{"il32", ArgbBytes(medium)},
                                                                 {"l8mk", AlphaBytes(medium)},
                                                                 {"is32", ArgbBytes(small)},
                                                                 {"s8mk", AlphaBytes(small)}};
  EXPECT_EQ(icns.Chunks[0].Type, "ic08");
  // The compressed bytes are not compared, only the decoded pixels; exact equality demands
  // lossless compression.
  EXPECT_EQ(DecodeJp2(icns.Chunks[0].Data).Pixels, large);
  for (std::size_t i = 0; i < classic.size(); ++i) {
    // Shifted by one because chunk 0 is the JPEG-2000 image checked above.
    const TIcnsChunk& chunk = icns.Chunks[i + 1];
    EXPECT_EQ(chunk.Type, classic[i].first);
    EXPECT_EQ(chunk.Data, classic[i].second) << chunk.Type;
    // A chunk's length field includes its own 8-byte header.
    EXPECT_EQ(chunk.Length, chunk.Data.size() + 8);
  }
}

TEST(WriteIcnsFileTest, StoresEveryClassicSizeUncompressed) {
  testing::ScopedTempDir dir;
  const rtl::String file = dir.File(u"out.icns");
  ASSERT_TRUE(WriteIcnsFile(file, {{128, 128, Drawn(Gradient(128, 128))}, {48, 48, Drawn(Gradient(48, 48))}}));
  const TIcnsFile icns = ReadIcnsFile(file);
  ASSERT_EQ(icns.Chunks.size(), 4u);
  const std::vector<std::pair<std::string, std::size_t>> expected{
      {"it32", 128 * 128 * 4}, {"t8mk", 128 * 128}, {"ih32", 48 * 48 * 4}, {"h8mk", 48 * 48}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(icns.Chunks[i].Type, expected[i].first);
    EXPECT_EQ(icns.Chunks[i].Data.size(), expected[i].second);
  }
}

TEST(WriteIcnsFileTest, WritesNothingForSizesWithoutChunkTypes) {
  testing::ScopedTempDir dir;
  const rtl::String file = dir.File(u"out.icns");
  // Size 24 has no row in the size table, and that one image makes the whole write fail although
  // 16 alone would be accepted.
  EXPECT_FALSE(WriteIcnsFile(file, {{16, 16, Drawn(Gradient(16, 16))}, {24, 24, Drawn(Gradient(24, 24))}}));
  EXPECT_FALSE(WriteIcnsFile(file, {}));
  // The failed open shows that neither call above left a file behind.
  EXPECT_THROW(rtl::ReadFileBytes(file), rtl::EFOpenError);
  EXPECT_FALSE(WriteIcnsFile(dir.File(u"no/folder.icns"), {{16, 16, Drawn(Gradient(16, 16))}}));
}

// The length field is passed apart from the number of data bytes, so a test can make the two
// disagree. The data is filled with 0xAB.
std::string Chunk(std::string_view type, rtl::Cardinal length, std::size_t dataBytes) {
  std::vector<rtl::Byte> out;
  PutText(out, type);
  PutBE32(out, length);
  out.resize(out.size() + dataBytes, 0xAB);
  return std::string(AsText(out));
}

std::string Icns(rtl::Cardinal length, const std::string& chunks) {
  std::vector<rtl::Byte> out;
  PutText(out, "icns");
  PutBE32(out, length);
  return std::string(AsText(out)) + chunks;
}

std::string Chunks(int count) {
  std::string chunks;
  // Each chunk is 10 bytes, 8 of header and 2 of data, which the callers use to work out the total
  // length.
  for (int i = 0; i < count; ++i) chunks += Chunk("is32", 10, 2);
  return chunks;
}

TEST(ReadIcnsFileTest, ReadsChunksUpToTheTotalLength) {
  testing::ScopedTempDir dir;
  const rtl::String file = dir.File(u"in.icns");
  // The total is 8 + 120 = 128 bytes, and the text appended after it must not be taken for another
  // chunk. Twelve chunks are accepted here, while the next test expects thirteen to be refused.
  rtl::WriteFileAtomically(file, Icns(8 + 12 * 10, Chunks(12)) + "trailing bytes");
  const TIcnsFile icns = ReadIcnsFile(file);
  EXPECT_EQ(icns.Length, 128u);
  ASSERT_EQ(icns.Chunks.size(), 12u);
  EXPECT_EQ(icns.Chunks[11].Type, "is32");
  EXPECT_EQ(icns.Chunks[11].Length, 10u);
  EXPECT_EQ(icns.Chunks[11].Data, "\xAB\xAB");
}

TEST(ReadIcnsFileTest, ReportsWhyAFileCannotBeRead) {
  testing::ScopedTempDir dir;
  // The lengths carry the faults. The ic08 chunk claims 100 bytes but has 58; a total of 24 leaves
  // 6 bytes after a 10-byte chunk, too few for a header; and a chunk length of 4 is less than the
  // 8 bytes of its own header.
  const std::vector<std::tuple<const char*, std::string, TReadError>> cases{
      {"not an Apple icon file", std::string("ICNS\0\0\0\x08", 8), reWrongKind},
      {"header cut short", "icns\0\0", reShortRead},
      {"chunk beyond the end", Icns(8 + 100, Chunk("ic08", 100, 50)), reShortRead},
      {"chunk header beyond the end", Icns(8 + 16, Chunk("is32", 10, 2)), reShortRead},
      {"chunk length below its header", Icns(8 + 16, Chunk("is32", 4, 8)), reShortRead},
      {"thirteen chunks", Icns(8 + 13 * 10, Chunks(13)), reShortRead},
  };
  for (const auto& [name, bytes, code] : cases) {
    const rtl::String file = dir.File(u"case.icns");
    rtl::WriteFileAtomically(file, bytes);
    try {
      ReadIcnsFile(file);
      // Reached only if no exception came, so a file that is wrongly accepted fails the test under
      // its case name.
      ADD_FAILURE() << name << ": read";
    } catch (const EIconReadError& e) {
      EXPECT_EQ(e.Code, code) << name;
    }
  }
  try {
    ReadIcnsFile(dir.File(u"missing.icns"));
    ADD_FAILURE() << "a missing file was read";
  } catch (const EIconReadError& e) {
    EXPECT_EQ(e.Code, reCannotOpen);
  }
}

}  // namespace
}  // namespace pixport
