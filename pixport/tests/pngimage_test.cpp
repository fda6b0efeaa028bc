/*
 * Builds small PNG files in memory from computed sample values and checks that DecodePng returns
 * the right ARGB pixels or refuses the file with EInvalidImage. Encode and Expected both start
 * from Sample: one packs the values into rows and chunks, the other works out the colour that must
 * come back, so a wrong pixel points at the decoding between them. The error tests damage a sound
 * file or write one whose parts disagree. The last test sets the size a header declares against
 * the compressed bytes that are there.
 */
#include "pixport/pngimage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pixport/bytes.h"
#include "pixport/tests/iconfixtures.h"

namespace pixport {
namespace {

constexpr rtl::Integer kWidth = 13;  // odd: packed samples cross byte boundaries
constexpr rtl::Integer kHeight = 7;  // every filter type, and some twice

// ColorType holds the number of the PNG header: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB
// with alpha.
struct TPngCase {
  const char* Name;
  int ColorType;
  int Depth;
  bool Transparency;  // a tRNS chunk: a colour key, or alphas for part of the palette
};

int Channels(int colorType) {
  return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
}

// A sample value that varies by pixel and channel, spread over its range.
unsigned Sample(const TPngCase& c, rtl::Integer x, rtl::Integer y, int channel) {
  const unsigned range = c.ColorType == 3 ? std::min(5u, 1u << c.Depth) : 1u << c.Depth;  // 5 palette entries
  // With a power of two as range only the low bits count. At depth 4 the multiplier is 1 modulo
  // 16, so pixel (1, 0) gives 5 and pixel (3, 2) gives 21 % 16 = 5 as well.
  return static_cast<unsigned>(static_cast<rtl::UInt64>(x * 5 + y * 3 + channel * 7) * 2654435761u % range);
}

std::vector<rtl::Byte> Row(const TPngCase& c, rtl::Integer y) {
  // Rounded up to whole bytes, as each PNG row starts on a byte: 13 samples of 1 bit take 2 bytes,
  // 13 of 4 bits take 7.
  std::vector<rtl::Byte> row((static_cast<std::size_t>(kWidth) * Channels(c.ColorType) * c.Depth + 7) / 8);
  std::size_t bit = 0;
  for (rtl::Integer x = 0; x < kWidth; ++x) {
    for (int channel = 0; channel < Channels(c.ColorType); ++channel, bit += c.Depth) {
      const unsigned value = Sample(c, x, y, channel);
      if (c.Depth == 16) {
        row[bit / 8] = static_cast<rtl::Byte>(value >> 8);
        row[bit / 8 + 1] = static_cast<rtl::Byte>(value);
      } else {
        // The leftmost pixel goes into the high bits. At depth 2 the fourth sample starts at bit 6
        // and is shifted by 8 - 2 - 6 = 0, into the lowest two bits. The OR relies on the row
        // starting as zeros.
        row[bit / 8] = static_cast<rtl::Byte>(row[bit / 8] | (value << (8 - c.Depth - bit % 8)));
      }
    }
  }
  return row;
}

constexpr rtl::Cardinal kPalette[] = {0x102030, 0xFFFFFF, 0x000000, 0xABCDEF, 0x7F0080};
constexpr rtl::Byte kPaletteAlpha[] = {0, 128, 255};  // the last two entries stay opaque

rtl::Cardinal Expected(const TPngCase& c, rtl::Integer x, rtl::Integer y) {
  const auto scaled = [&](int channel) -> rtl::Cardinal {
    const unsigned value = Sample(c, x, y, channel);
    // Depths below 8 are stretched so that the largest sample becomes 255: at depth 2, a 2 gives 2
    // * 255 / 3 = 170. At depth 16 the high byte is kept.
    return c.Depth == 16 ? value >> 8 : value * 255 / ((1u << c.Depth) - 1);
  };
  // The key is the colour of pixel (1, 0).
  const auto keyed = [&] {
    if (!c.Transparency) return false;
    // Compares the unscaled samples, as the key is stored unscaled too. Every channel must match,
    // and other pixels that happen to have the key's colour turn transparent with it.
    for (int channel = 0; channel < Channels(c.ColorType); ++channel)
      if (Sample(c, x, y, channel) != Sample(c, 1, 0, channel)) return false;
    return true;
  };
  switch (c.ColorType) {
    case 0:
      // A keyed pixel loses its alpha but keeps its colour. The multiplication copies the grey
      // level into red, green and blue: 0x55 becomes 0x555555.
      return (keyed() ? 0u : 0xFF000000u) | scaled(0) * 0x010101;
    case 2:
      return (keyed() ? 0u : 0xFF000000u) | scaled(0) << 16 | scaled(1) << 8 | scaled(2);
    case 3: {
      const unsigned index = Sample(c, x, y, 0);
      const rtl::Cardinal alpha = c.Transparency && index < 3 ? kPaletteAlpha[index] : 255;
      return alpha << 24 | kPalette[index];
    }
    case 4:
      return scaled(1) << 24 | scaled(0) * 0x010101;
    default:
      return scaled(3) << 24 | scaled(0) << 16 | scaled(1) << 8 | scaled(2);
  }
}

std::string Encode(const TPngCase& c) {
  std::vector<std::vector<rtl::Byte>> rows;
  for (rtl::Integer y = 0; y < kHeight; ++y) rows.push_back(Row(c, y));
  // The explicit length keeps the zero byte inside the text, where a plain C string would end
  // after "Comment". The decoder has to pass over this chunk in each case.
  std::vector<std::pair<std::string, std::string>> chunks{{"tEXt", std::string("Comment\0made by a test", 22)}};
  if (c.ColorType == 3) {
    std::string palette;
    for (const rtl::Cardinal color : kPalette)
      for (const int shift : {16, 8, 0}) palette += static_cast<char>((color >> shift) & 0xFF);
    // PLTE is added before tRNS, the order PNG requires, since the alphas refer to palette
    // entries.
    chunks.push_back({"PLTE", palette});
  }
  if (c.Transparency) {
    std::string transparency;
    if (c.ColorType == 3) {
      for (const rtl::Byte alpha : kPaletteAlpha) transparency += static_cast<char>(alpha);
    } else {
      for (int channel = 0; channel < Channels(c.ColorType); ++channel) {
        const unsigned key = Sample(c, 1, 0, channel);
        // A colour key takes two bytes per channel, high byte first, whatever the depth: the key 5
        // of a 4-bit image is written as 00 05.
        transparency += static_cast<char>(key >> 8);
        transparency += static_cast<char>(key & 0xFF);
      }
    }
    chunks.push_back({"tRNS", transparency});
  }
  return PngFile(kWidth, kHeight, c.Depth, c.ColorType, rows, chunks);
}

class PngDecodeTest : public ::testing::TestWithParam<TPngCase> {};

TEST_P(PngDecodeTest, DecodesEveryPixel) {
  const TPngCase& c = GetParam();
  const std::string png = Encode(c);
  const TColorBitmap bitmap = DecodePng(AsBytes(png));
  // The size is asserted first because the pixel index below is computed from kWidth and kHeight
  // and would run past a smaller bitmap.
  ASSERT_EQ(bitmap.Width, kWidth);
  ASSERT_EQ(bitmap.Height, kHeight);
  for (rtl::Integer y = 0; y < kHeight; ++y)
    for (rtl::Integer x = 0; x < kWidth; ++x)
      ASSERT_EQ(bitmap.Pixels[static_cast<std::size_t>(y * kWidth + x)], Expected(c, x, y)) << x << "," << y;
}

// The cases with an alpha channel of their own (4 and 6) leave Transparency off, as PNG allows no
// tRNS chunk there. The names become test name suffixes, so they must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(ColorTypesAndDepths, PngDecodeTest,
                         ::testing::Values(TPngCase{"Gray1", 0, 1, false}, TPngCase{"Gray2", 0, 2, false},
                                           TPngCase{"Gray4", 0, 4, true}, TPngCase{"Gray8Keyed", 0, 8, true},
                                           TPngCase{"Gray16", 0, 16, true}, TPngCase{"Rgb8Keyed", 2, 8, true},
                                           TPngCase{"Rgb16", 2, 16, false}, TPngCase{"Palette1", 3, 1, false},
                                           TPngCase{"Palette2", 3, 2, true}, TPngCase{"Palette4", 3, 4, true},
                                           TPngCase{"Palette8", 3, 8, false}, TPngCase{"GrayAlpha8", 4, 8, false},
                                           TPngCase{"GrayAlpha16", 4, 16, false}, TPngCase{"Rgba8", 6, 8, false},
                                           TPngCase{"Rgba16", 6, 16, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// The number of rows is given apart from the height, so that a test can write a header that
// disagrees with its data.
std::string Rgba8(rtl::Integer width, rtl::Integer height, int rowsGiven,
                  const std::vector<std::pair<std::string, std::string>>& chunks = {}, int interlace = 0) {
  std::vector<std::vector<rtl::Byte>> rows(static_cast<std::size_t>(rowsGiven),
                                           std::vector<rtl::Byte>(static_cast<std::size_t>(width) * 4, 0x55));
  return PngFile(width, height, 8, 6, rows, chunks, interlace);
}

TEST(PngDecodeErrorsTest, RefusesDamagedAndUnsupportedImages) {
  const std::string good = Rgba8(4, 4, 4);
  // Shows that the undamaged file decodes; otherwise the cases made from it could throw for some
  // other reason.
  ASSERT_NO_THROW(DecodePng(AsBytes(good)));
  std::string badCrc = good;
  // Skips the four letters of the type and two bytes of data, then flips one bit, so the chunk no
  // longer matches its stored CRC.
  badCrc[good.find("IDAT") + 6] ^= 0x01;
  // Six palette bytes make two entries, so index 2 is the first one outside.
  std::string badPalette = PngFile(2, 1, 8, 3, {{0, 2}}, {{"PLTE", std::string(6, '\x10')}});
  std::string noPalette = PngFile(2, 1, 8, 3, {{0, 1}});
  // A valid text chunk moved in front of IHDR (signature 8 bytes, IHDR 25).
  const std::string withText = Rgba8(4, 4, 4, {{"tEXt", std::string("a\0b", 3)}});
  // The text chunk takes 15 bytes: length 4, type 4, data 3, CRC 4. It starts at 8 + 25 = 33
  // because the extra chunks come straight after IHDR.
  const std::string headerLater = good.substr(0, 8) + withText.substr(33, 15) + good.substr(8);

  // IEND takes 12 bytes, so removing 12 drops just that chunk, while removing 20 also cuts into
  // the one before it. A capital first letter marks a chunk as critical, which is why "ABCD" may
  // not be skipped.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"not a PNG", "GIF89a" + good.substr(6)},
      {"CRC mismatch", badCrc},
      {"cut short", good.substr(0, good.size() - 20)},
      {"no IEND", good.substr(0, good.size() - 12)},
      {"fewer rows than the header", Rgba8(4, 4, 3)},
      {"more rows than the header", Rgba8(4, 4, 5)},
      {"too wide", Rgba8(kMaxImageDimension + 1, 1, 1)},
      {"palette index beyond the palette", badPalette},
      {"palette image without palette", noPalette},
      {"first chunk not IHDR", headerLater},
      {"bit depth not allowed for RGB", PngFile(2, 1, 4, 2, {{0}})},
      {"unknown critical chunk", Rgba8(4, 4, 4, {{"ABCD", "x"}})},
      {"interlaced", Rgba8(4, 4, 4, {}, 1)},
  };
  for (const auto& [name, png] : cases) EXPECT_THROW(DecodePng(AsBytes(png)), EInvalidImage) << name;
}

TEST(PngDecodeErrorsTest, NamesInterlacedImagesAsUnsupported) {
  try {
    DecodePng(AsBytes(Rgba8(4, 4, 4, {}, 1)));
    FAIL() << "an interlaced image was decoded";
  } catch (const EInvalidImage& e) {
    EXPECT_NE(e.Message.find(u"Interlaced"), rtl::String::npos);
  }
}

// A header may ask for up to 134 MB of image data; the compressed data bounds
// what is allocated, so a small image asking for much is refused before it is
// inflated, while data compressed as far as deflate goes still decodes.
TEST(PngDecodeErrorsTest, RefusesImagesWhoseDataCannotFillThem) {
  const std::string crafted = Rgba8(kMaxImageDimension, kMaxImageDimension, 1);
  ASSERT_LT(crafted.size(), 1000u);
  try {
    DecodePng(AsBytes(crafted));
    FAIL() << "decoded";
  } catch (const EInvalidImage& e) {
    // The exact message tells this refusal apart from the one for too few rows, which throws the
    // same type.
    EXPECT_EQ(e.Message, u"The PNG image holds too little data for its size");
  }
  // Deflate reaches about 1032 to 1 at best, so fewer than 1000 bytes can give about 1.03 million,
  // just under this limit of 1,048,576.
  EXPECT_LT(MaxInflatedSize(crafted.size()), std::size_t{1} << 20);

  const std::vector<std::vector<rtl::Byte>> zeros(1024, std::vector<rtl::Byte>(4 * 1024, 0));
  const std::string dense = PngFile(1024, 1024, 8, 6, zeros);
  // Each row is 4096 bytes and a filter byte, 4,195,328 in all, so the file must be at most 8390
  // bytes. This guards against a limit set too tight.
  ASSERT_LT(dense.size() * 500, 1024u * 4097u);  // compressed better than 500:1
  EXPECT_EQ(DecodePng(AsBytes(dense)).Pixels.size(), 1024u * 1024u);
}

}  // namespace
}  // namespace pixport
