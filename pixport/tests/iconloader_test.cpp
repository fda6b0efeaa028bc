#include "pixport/iconloader.h"

#include <gtest/gtest.h>

#include "pixport/rawbitmap.h"
#include "pixport/tests/iconfixtures.h"
#include "platform/rtl/atomicfile.h"
#include "testing/tempdir.h"

namespace pixport {
namespace {

class IconLoaderTest : public ::testing::Test {
 protected:
  rtl::String Write(const std::vector<TTestEntry>& entries) { return WriteIcon(dir_.Path(), "icon.ico", entries); }

  // The pixels the icon loaded at Size draws.
  std::vector<rtl::Cardinal> Load(const rtl::String& file, rtl::Integer size) {
    const auto icon = LoadIconFromFile(file, size);
    if (!icon) return {};
    const TIconSize own = IconSize(*icon);
    return RasterizeIcon(*icon, own.Width, own.Height)->Pixels;
  }

  testing::ScopedTempDir dir_;
};

std::vector<rtl::Cardinal> Filled(rtl::Integer size, rtl::Cardinal pixel) {
  return std::vector<rtl::Cardinal>(static_cast<std::size_t>(size) * size, pixel);
}

TEST_F(IconLoaderTest, PicksTheImageThatSuitsTheSizeBest) {
  const rtl::String file = Write({
      BitmapEntry(Solid(16, 16, 0xFF000016), 24),
      BitmapEntry(FewColors(32, 32, 1, 2), 8),     // red, 8 bits
      BitmapEntry(Solid(32, 32, 0xFF000032), 32),  // more bits per pixel: preferred
      BitmapEntry(Solid(32, 32, 0xFF000099), 32),  // the same again: the first wins
      BitmapEntry(Solid(48, 48, 0xFF000048), 24),
  });
  struct TCase {
    rtl::Integer Size;
    rtl::Integer Drawn;
    rtl::Cardinal Pixel;
  };
  for (const TCase& c : {TCase{16, 16, 0xFF000016}, TCase{32, 32, 0xFF000032}, TCase{24, 24, 0xFF000032},
                         TCase{40, 40, 0xFF000048}, TCase{64, 64, 0xFF000048}, TCase{0, 32, 0xFF000032}}) {
    EXPECT_EQ(Load(file, c.Size), Filled(c.Drawn, c.Pixel)) << "size " << c.Size;
  }
}

TEST_F(IconLoaderTest, PassesOverImagesItCannotDecode) {
  TTestEntry damaged = BitmapEntry(Solid(32, 32, 0xFF000032), 32);
  damaged.Data.resize(damaged.Data.size() - 1);  // the mask's last byte is missing
  TTestEntry unsupported = BitmapEntry(Solid(32, 32, 0xFF000033), 32);
  unsupported.Data[14] = 16;  // 16 bits per pixel
  const rtl::String file = Write({damaged, unsupported, BitmapEntry(Solid(16, 16, 0xFF000016), 32)});
  EXPECT_EQ(Load(file, 32), Filled(32, 0xFF000016));

  const rtl::String none = Write({damaged, unsupported});
  EXPECT_FALSE(LoadIconFromFile(none, 32));
}

// Thirty PNG entries of a few dozen bytes whose headers ask for 4096 x 4096
// pixels: each is refused for what its data can hold, before anything the size
// of the image is allocated, and the loader goes on to the image that decodes.
TEST_F(IconLoaderTest, PassesOverImagesTooLargeForTheirData) {
  const std::vector<std::vector<rtl::Byte>> row(1, std::vector<rtl::Byte>(4 * kMaxImageDimension, 0));
  const TTestEntry crafted{PngFile(kMaxImageDimension, kMaxImageDimension, 8, 6, row), 0, 0, 0, 32};
  std::vector<TTestEntry> entries(30, crafted);
  entries.push_back(BitmapEntry(Solid(16, 16, 0xFF000016), 32));
  EXPECT_LT(IcoFile(entries).size(), 5000u);
  EXPECT_EQ(Load(Write(entries), 16), Filled(16, 0xFF000016));
  entries.pop_back();
  EXPECT_FALSE(LoadIconFromFile(Write(entries), 16));
}

TEST_F(IconLoaderTest, LoadsNothingFromFilesThatAreNotIcons) {
  EXPECT_FALSE(LoadIconFromFile(dir_.File(u"missing.ico"), 16));
  rtl::WriteFileAtomically(dir_.File(u"text.ico"), "this is not an icon file at all");
  EXPECT_FALSE(LoadIconFromFile(dir_.File(u"text.ico"), 16));
  // An entry that points beyond the end of the file.
  std::string cut = IcoFile({BitmapEntry(Solid(16, 16, 0xFF000016), 32)});
  rtl::WriteFileAtomically(dir_.File(u"cut.ico"), cut.substr(0, cut.size() - 1));
  EXPECT_FALSE(LoadIconFromFile(dir_.File(u"cut.ico"), 16));
}

TEST_F(IconLoaderTest, AveragesTranslucentIconsByAreaAndOpacity) {
  // Opaque red, transparent green, opaque blue, half-transparent white: the
  // transparent green lends no colour.
  const TTestImage image{2, 2, {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0x80FFFFFF}};
  const rtl::String file = Write({PngEntry(image)});
  EXPECT_EQ(Load(file, 1), std::vector<rtl::Cardinal>{0xA0993399});
  // Enlarged twice, each pixel becomes a block of four.
  EXPECT_EQ(Load(file, 4), (std::vector<rtl::Cardinal>{0xFFFF0000, 0xFFFF0000, 0, 0,                    //
                                                       0xFFFF0000, 0xFFFF0000, 0, 0,                    //
                                                       0xFF0000FF, 0xFF0000FF, 0x80FFFFFF, 0x80FFFFFF,  //
                                                       0xFF0000FF, 0xFF0000FF, 0x80FFFFFF, 0x80FFFFFF}));
}

TEST_F(IconLoaderTest, SamplesMaskedIconsAtPixelCentres) {
  // Halved, each new pixel takes the colour and mask of source pixel (2x+1, 2y+1).
  for (const int bitCount : {1, 24}) {
    const TTestImage image = bitCount == 1 ? FewColors(4, 4, 2) : Gradient(4, 4);
    const rtl::String file = Write({BitmapEntry(image, bitCount)});
    EXPECT_EQ(Load(file, 2),
              (std::vector<rtl::Cardinal>{image.At(1, 1), image.At(3, 1), image.At(1, 3), image.At(3, 3)}))
        << bitCount << " bits";
  }
}

}  // namespace
}  // namespace pixport
