// GIF and PNG pictures read into bitmaps, as the browser's glyphs and the
// web pages' images come.
#include "platform/pantil/graphics_webimages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/streams.h"

namespace pantil {
namespace {

// Made by hand: a 3 x 2 RGBA PNG (red, green, clear / blue, white, black at
// half alpha), a 2 x 1 PNG of 16-bit grey (black, white), and a 5 x 4 GIF
// of four colours whose last is transparent, long enough for its codes to
// grow a bit.
const std::string kPngRgba(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x06\x00\x00"
    "\x00\x9d\x74\x66\x1a\x00\x00\x00\x19\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x04\x39\x39\x39\x19\x80\xe0"
    "\x3f\x18\x00\x19\x0d\x00\x83\xc8\x0a\x92\xf7\xb4\xbf\x8a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    82);
// The length is given because the data contains zero bytes, at which a string made from the bare
// literal would end.
const std::string kPngGrey16(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x10\x00\x00\x00"
    "\x00\x81\xd9\xfc\x15\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\x60\x60\xf8\xff\x1f\x00\x03\x02\x01\xff\xe6\x77"
    "\x0b\xae\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);
const std::string kGif(
    "\x47\x49\x46\x38\x39\x61\x05\x00\x04\x00\x81\x00\x00\x00\x00\x00\xff\x00\x00\x00\x00\xff\xff\xff\xff\x21\xf9\x04"
    "\x01\x00\x00\x03\x00\x2c\x00\x00\x00\x00\x05\x00\x04\x00\x00\x02\x08\x8c\x2f\x19\x30\x03\x09\x45\x01\x00\x3b",
    55);

// Puts the bytes into a stream and rewinds it, since LoadWebImage reads from the current position.
// Errors pass through to the caller.
void ReadWebPicture(const std::string& Data, TBitmap& Bitmap) {
  rtl::TMemoryStream stream;
  stream.WriteBuffer(Data.data(), static_cast<rtl::Integer>(Data.size()));
  stream.SetPosition(0);
  LoadWebImage(stream, Bitmap);
}

// Lists the pixels top row first, the order in which the expected pictures are written.
std::vector<TColor> WebPixelsOf(const TBitmap& Bitmap) {
  std::vector<TColor> pixels;
  for (rtl::Integer y = 0; y < Bitmap.Height(); ++y) {
    for (rtl::Integer x = 0; x < Bitmap.Width(); ++x) pixels.push_back(Bitmap.Canvas().Pixels(x, y));
  }
  return pixels;
}

// A bitmap has no alpha channel here, so a fully clear pixel is expected as
// kWebImageTransparentColor. The black pixel at half alpha comes out as plain black, and 16-bit
// grey is reduced to ordinary colours.
TEST(WebImagesTest, ReadsEachFormatWithItsTransparency) {
  constexpr TColor clear = kWebImageTransparentColor;
  const TColor red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255),
               black = RGB(0, 0, 0);
  struct Case {
    const char* name;
    const std::string& bytes;
    rtl::Integer width, height;
    bool transparent;
    std::vector<TColor> pixels;
  };
  const Case cases[] = {
      {"rgba png", kPngRgba, 3, 2, true, {red, green, clear, blue, white, black}},
      {"16-bit grey png", kPngGrey16, 2, 1, false, {black, white}},
      {"gif", kGif, 5, 4, true, {red,   red,   red,   red,   red,  red,  blue, blue, blue, red,
                                 black, clear, clear, black, blue, blue, blue, blue, blue, blue}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap;
    ReadWebPicture(c.bytes, bitmap);
    EXPECT_EQ(bitmap.Width(), c.width) << c.name;
    EXPECT_EQ(bitmap.Height(), c.height) << c.name;
    EXPECT_EQ(bitmap.Transparent(), c.transparent) << c.name;
    EXPECT_EQ(WebPixelsOf(bitmap), c.pixels) << c.name;
    // The transparent colour is compared only for pictures with transparency. For the others the
    // flag checked above is what counts.
    if (c.transparent) {
      EXPECT_EQ(bitmap.TransparentColor(), clear) << c.name;
    }
  }
}

TEST(WebImagesTest, RefusesOtherAndDamagedFilesLeavingTheBitmapAsItWas) {
  struct Case {
    // Held by value, as several cases are pieces cut from the good files and have no other owner.
    std::string bytes;
    const char16_t* message;
  };
  // The message depends on how far reading gets. Without a known signature, as with the empty data
  // or the leading BM, the format is unknown. With the signature intact and the rest cut short or
  // wrong, the file is damaged.
  const Case cases[] = {
      {"BM not a web picture", u"Unknown picture file format"},
      {"", u"Unknown picture file format"},
      {kPngRgba.substr(0, 50), u"Picture file is damaged"},
      {kGif.substr(0, 30), u"Picture file is damaged"},
      // A code that the table does not hold yet.
      {kGif.substr(0, 44) + std::string("\x02\x0f\x0f\x00;", 5), u"Picture file is damaged"},
  };
  for (const Case& c : cases) {
    TBitmap bitmap;
    // A size of 1 x 1 differs from an empty bitmap and from the sample pictures, so the width
    // check at the end notices both a cleared and a partly loaded bitmap.
    bitmap.SetSize(1, 1);
    try {
      ReadWebPicture(c.bytes, bitmap);
      // Reached when nothing was thrown. It records a failure but lets the remaining cases run.
      ADD_FAILURE() << "no error for " << c.bytes.size() << " bytes";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message, c.message);
    }
    EXPECT_EQ(bitmap.Width(), 1);
  }
}

}  // namespace
}  // namespace pantil

namespace pantil {
namespace {

TEST(WebImagesTest, WritesGifsThatReadBackTheSame) {
  // Five colours in a picture large enough for several data blocks and
  // many clear codes; one colour alone; a transparent picture.
  const TColor colours[] = {clRed, clBlue, clWhite, clBlack, RGB(1, 2, 3)};
  // The count says how many entries of the colour list the picture uses, starting from the first.
  // A count of 3 takes in clWhite, which the transparent case needs.
  struct Case {
    rtl::Integer width, height;
    std::size_t colourCount;
    bool transparent;
  };
  for (const Case& c : {Case{40, 30, 5, false}, Case{3, 2, 1, false}, Case{7, 5, 3, true}}) {
    TBitmap bitmap;
    bitmap.SetSize(c.width, c.height);
    // The pattern changes colour from pixel to pixel: in the first case x = 0, 1, 2 in the top row
    // give the indexes 0, 7 % 5 = 2 and 14 % 5 = 4. With a count of 1 the index is 0 throughout,
    // so the picture is all red.
    for (rtl::Integer y = 0; y < c.height; ++y) {
      for (rtl::Integer x = 0; x < c.width; ++x)
        bitmap.Canvas().SetPixels(x, y, colours[static_cast<std::size_t>(x * 7 + y * 3) % c.colourCount]);
    }
    // Set only for the transparent case, because giving a colour also fixes the transparent mode
    // of the bitmap.
    if (c.transparent) bitmap.SetTransparentColor(clWhite);
    bitmap.SetTransparent(c.transparent);
    rtl::TMemoryStream stream;
    SaveWebImageGIF(bitmap, stream);
    // Saving leaves the stream at its end, so it is rewound before the same bytes are read back.
    stream.SetPosition(0);
    TBitmap read;
    LoadWebImage(stream, read);
    // The sizes must agree before the pixels are compared, or the loops would read outside the
    // loaded bitmap.
    ASSERT_EQ(read.Width(), c.width);
    ASSERT_EQ(read.Height(), c.height);
    EXPECT_EQ(read.Transparent(), c.transparent);
    for (rtl::Integer y = 0; y < c.height; ++y) {
      for (rtl::Integer x = 0; x < c.width; ++x) {
        const TColor want = bitmap.Canvas().Pixels(x, y);
        // The transparent colour does not survive as itself: white pixels of the transparent
        // picture come back as kWebImageTransparentColor. Other pixels, and white in the opaque
        // pictures, must come back exactly.
        ASSERT_EQ(read.Canvas().Pixels(x, y), c.transparent && want == clWhite ? kWebImageTransparentColor : want)
            << x << "," << y;
      }
    }
  }
  TBitmap many;
  many.SetSize(257, 1);
  // Makes 257 different colours: x from 0 to 255 gives that much red, and x = 256 gives RGB(0, 1,
  // 0). A GIF palette holds at most 256, so saving must throw instead of merging colours.
  for (rtl::Integer x = 0; x < 257; ++x) many.Canvas().SetPixels(x, 0, RGB(x % 256, x / 256, 0));
  rtl::TMemoryStream stream;
  EXPECT_THROW(SaveWebImageGIF(many, stream), EInvalidGraphic);
}

}  // namespace
}  // namespace pantil
