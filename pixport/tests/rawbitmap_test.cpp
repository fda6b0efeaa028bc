/*
 * Checks both directions between icons and raw ARGB pixels. One half writes icon files of each bit
 * depth, loads them and compares what RasterizeIcon draws with the known pixels. The other half
 * has WriteIcoFile write pixels, then compares the file with a layout spelled out byte by byte, or
 * loads it again and expects the same pixels back. Files go into a temporary folder made by each
 * test that needs one.
 */
#include "pixport/rawbitmap.h"

#include <gtest/gtest.h>

#include "pixport/bytes.h"
#include "pixport/iconloader.h"
#include "pixport/tests/iconfixtures.h"
#include "platform/rtl/atomicfile.h"
#include "testing/tempdir.h"

namespace pixport {
namespace {

// One icon image as stored in a file, with the pixels that drawing it must give.
struct TDepthCase {
  const char* Name;
  TTestImage Image;
  TTestEntry Entry;
  std::vector<rtl::Cardinal> Expected;
};

// An odd size, so that rows need padding.
std::vector<TDepthCase> DepthCases() {
  // Icon rows are padded to 4 bytes, and a width of 13 needs that at each depth but 32: 2 bytes
  // become 4 at 1 bit, 7 become 8 at 4 bits, 13 become 16 at 8 bits, 39 become 40 at 24 bits.
  const TTestImage mono = FewColors(13, 13, 2);
  const TTestImage twoColors = FewColors(13, 13, 2, 2);
  const TTestImage sixteen = FewColors(13, 13, 16);
  const TTestImage many = FewColors(13, 13, 200);
  const TTestImage opaque = Gradient(13, 13);
  const TTestImage translucent = Gradient(13, 13, true);
  // Without alpha, every colour is kept and the mask gives the alpha.
  return {
      {"Monochrome", mono, BitmapEntry(mono, 1), mono.Pixels},
      {"OneBitColors", twoColors, BitmapEntry(twoColors, 1), twoColors.Pixels},
      {"FourBits", sixteen, BitmapEntry(sixteen, 4), sixteen.Pixels},
      {"EightBits", many, BitmapEntry(many, 8), many.Pixels},
      {"TwentyFourBits", opaque, BitmapEntry(opaque, 24), opaque.Pixels},
      {"ThirtyTwoBitsWithoutAlpha", opaque, BitmapEntry(opaque, 32, false), opaque.Pixels},
      {"ThirtyTwoBitsWithAlpha", translucent, BitmapEntry(translucent, 32), Drawn(translucent)},
      {"Png", translucent, PngEntry(translucent), Drawn(translucent)},
  };
}

// GoogleTest finds this by its name and argument type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const TDepthCase& c, std::ostream* os) {
  *os << c.Name;
}

class RasterizeTest : public ::testing::TestWithParam<TDepthCase> {};

TEST_P(RasterizeTest, DrawsIconsOfEveryKind) {
  const TDepthCase& c = GetParam();
  testing::ScopedTempDir dir;
  const auto icon = LoadIconFromFile(WriteIcon(dir.Path(), "icon.ico", {c.Entry}), 13);
  ASSERT_TRUE(icon);
  EXPECT_EQ(IconSize(*icon).Width, 13);
  EXPECT_EQ(IconSize(*icon).Height, 13);
  const auto image = RasterizeIcon(*icon, 13, 13);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Pixels, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(BitCounts, RasterizeTest, ::testing::ValuesIn(DepthCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST(RasterizeIconTest, MakesNothingOfAZeroSize) {
  // The last call draws the same icon at 1 by 1, which shows that the zero size and not the icon
  // makes the others return nothing.
  const TIcon icon{TColorBitmap{1, 1, {0xFF123456}}, TMaskBitmap{1, 1, {0}}};
  EXPECT_FALSE(RasterizeIcon(icon, 0, 1));
  EXPECT_FALSE(RasterizeIcon(icon, 1, 0));
  EXPECT_EQ(RasterizeIcon(icon, 1, 1)->Pixels, std::vector<rtl::Cardinal>{0xFF123456});
}

// Each field is a value and its size in bytes. Sizes other than 1, 2 and 4 add nothing.
std::string LittleEndian(std::initializer_list<std::pair<rtl::Cardinal, int>> fields) {
  std::vector<rtl::Byte> out;
  for (const auto& [value, size] : fields) {
    if (size == 1) out.push_back(static_cast<rtl::Byte>(value));
    if (size == 2) rtl::PutU16(out, static_cast<rtl::Word>(value));
    if (size == 4) rtl::PutU32(out, value);
  }
  return std::string(AsText(out));
}

TEST(WriteIcoFileTest, LaysOutThirtyTwoBitImagesWithEmptyMasks) {
  testing::ScopedTempDir dir;
  const TRawBitmap image{3, 2, {0x01020304, 0x05060708, 0x090A0B0C, 0x11121314, 0x15161718, 0x191A1B1C}};
  ASSERT_TRUE(WriteIcoFile(dir.File(u"out.ico"), {image}));
  // The data starts at 22, after 6 bytes of header and 16 of entry. The information header gives
  // the height as 4, twice the real 2, because it counts the mask's rows too. A mask row of 3 bits
  // is padded to 4 bytes.
  const std::string expected =
      LittleEndian({{0, 2}, {1, 2}, {1, 2}})                                               // header
      + LittleEndian({{3, 1}, {2, 1}, {0, 1}, {0, 1}, {1, 2}, {32, 2}, {72, 4}, {22, 4}})  // entry: 40 + 24 + 8 bytes
      + LittleEndian({{40, 4}, {3, 4}, {4, 4}, {1, 2}, {32, 2}}) + std::string(24, '\0')   // information header
      + LittleEndian({{0x11121314, 4}, {0x15161718, 4}, {0x191A1B1C, 4}})                  // bottom row first
      + LittleEndian({{0x01020304, 4}, {0x05060708, 4}, {0x090A0B0C, 4}})                  //
      + std::string(8, '\0');                                                              // mask: 2 rows of 4 bytes
  EXPECT_EQ(rtl::ReadFileBytes(dir.File(u"out.ico")), expected);
}

TEST(WriteIcoFileTest, WritesIconsTheLoaderReadsBack) {
  testing::ScopedTempDir dir;
  const TTestImage large = Gradient(256, 256, true);
  const TTestImage small = Gradient(16, 16, true);
  const std::vector<TRawBitmap> images{{256, 256, Drawn(large)}, {16, 16, Drawn(small)}};
  const rtl::String file = dir.File(u"out.ico");
  ASSERT_TRUE(WriteIcoFile(file, images));
  const std::string bytes = rtl::ReadFileBytes(file);
  EXPECT_EQ(bytes[6], 0) << "256 pixels are written as width 0";
  // Mask rows hold one bit per pixel: 256 pixels take 32 bytes, while 16 pixels take 2, padded to
  // 4. The whole file comes to 271,542 bytes.
  EXPECT_EQ(bytes.size(), 6 + 2 * 16 + (40 + 256 * 256 * 4 + 32 * 256) + (40 + 16 * 16 * 4 + 4 * 16));
  for (const TRawBitmap& image : images) {
    // Asking by width makes the loader pick each of the two images in turn.
    const auto icon = LoadIconFromFile(file, image.Width);
    ASSERT_TRUE(icon);
    EXPECT_EQ(RasterizeIcon(*icon, image.Width, image.Height)->Pixels, image.Pixels) << image.Width;
  }
}

TEST(WriteIcoFileTest, FailsWithoutImagesOrAWritableFolder) {
  testing::ScopedTempDir dir;
  EXPECT_FALSE(WriteIcoFile(dir.File(u"empty.ico"), {}));
  EXPECT_FALSE(WriteIcoFile(dir.File(u"no/such/folder.ico"), {{1, 1, {0}}}));
  // The failed call must leave no file behind, not even an empty one, so opening it has to fail.
  EXPECT_THROW(rtl::ReadFileBytes(dir.File(u"empty.ico")), rtl::EFOpenError);
}

}  // namespace
}  // namespace pixport
