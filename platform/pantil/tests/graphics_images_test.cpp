/*
 * Builds bitmap and icon files byte by byte in memory, loads them through streams or module
 * resources, and compares the pixels, sizes and formats that come out. The helpers nest: Dib makes
 * the headers, palette and rows, BmpFile puts the file header in front, and LoadBitmap feeds the
 * result to a bitmap. Resource data goes in without the file header. Damaged variants are mostly
 * made by changing a byte or two of a good file, so the offsets used there depend on the layout
 * the helpers write.
 */
#include <gtest/gtest.h>

#include "platform/pantil/graphics.h"
#include "platform/win/resources.h"

namespace pantil {
namespace {

using Bytes = std::vector<rtl::Byte>;

// Low byte first, as these file formats store numbers. The cast drops the higher bits.
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<rtl::Byte>(v));
  b.push_back(static_cast<rtl::Byte>(v >> 8));
}
void Put32(Bytes& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A bitmap as stored in a resource: info header, palette (blue, green, red,
// 0 per entry), rows as given (already padded).
Bytes Dib(int width, int height, int bits, const std::vector<rtl::Integer>& palette, const Bytes& rows) {
  // The fields up to the palette add up to the 40 bytes named in the first one. Tests patch the
  // compression field at offset 16, so the order and widths here must stay as they are.
  Bytes b;
  Put32(b, 40);
  Put32(b, static_cast<unsigned>(width));
  // A negative height wraps to its two's complement bit pattern, which is how a top-down bitmap is
  // marked.
  Put32(b, static_cast<unsigned>(height));
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(bits));
  Put32(b, 0);
  Put32(b, static_cast<unsigned>(rows.size()));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, static_cast<unsigned>(palette.size()));
  Put32(b, 0);
  for (TColor c : palette) {
    b.push_back(GetBValue(c));
    b.push_back(GetGValue(c));
    b.push_back(GetRValue(c));
    b.push_back(0);
  }
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// The same with the file header in front.
Bytes BmpFile(const Bytes& dib, std::size_t palette_entries) {
  // The file header takes 2 + 4 + 4 + 4 = 14 bytes. Its last field is the offset of the pixels
  // from the start of the file, for example 14 + 40 + 16 = 70 with four palette entries.
  Bytes b{'B', 'M'};
  Put32(b, static_cast<unsigned>(14 + dib.size()));
  Put32(b, 0);
  Put32(b, static_cast<unsigned>(14 + 40 + 4 * palette_entries));
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

void LoadBitmap(TBitmap& bitmap, const Bytes& bytes) {
  rtl::TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
  // Writing leaves the position at the end, where there would be nothing to load.
  stream.SetPosition(0);
  bitmap.LoadFromStream(stream);
}

std::vector<TColor> PixelsOf(const TBitmap& bitmap) {
  std::vector<TColor> pixels;
  // Top row first and left to right, whatever the row order in the file. Expected lists follow
  // this order.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Canvas().Pixels(x, y));
  return pixels;
}

TEST(BitmapTest, PixelsAreReadAndWrittenThroughTheCanvas) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  int changes = 0;
  bitmap.OnChange = [&](rtl::TObject*) { ++changes; };
  bitmap.SetSize(3, 2);
  EXPECT_EQ(bitmap.Canvas().Pixels(2, 1), clWhite);
  bitmap.Canvas().SetPixels(1, 1, clRed);
  bitmap.Canvas().SetPixels(0, 0, clBtnFace);  // stored as its colour
  bitmap.Canvas().SetPixels(5, 5, clRed);      // outside: ignored
  EXPECT_EQ(bitmap.Canvas().Pixels(1, 1), clRed);
  EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(bitmap.Canvas().Pixels(-1, 0), CLR_INVALID);
  EXPECT_EQ(bitmap.Canvas().Pixels(3, 0), CLR_INVALID);
  // One change for the size and one for each of the three writes. The write outside the bitmap
  // counts too, although it stores no pixel.
  EXPECT_EQ(changes, 4);

  bitmap.SetSize(4, 1);  // keeps the shared pixels, new ones white
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<TColor>{ColorToRGB(clBtnFace), clWhite, clWhite, clWhite}));
  // Refused are a negative side, a side of 70000, and an area of 100 million pixels.
  EXPECT_THROW(bitmap.SetSize(-1, 4), EInvalidGraphicOperation);
  EXPECT_THROW(bitmap.SetSize(70000, 1), EInvalidGraphicOperation);
  EXPECT_THROW(bitmap.SetSize(10000, 10000), EInvalidGraphicOperation);
}

TEST(BitmapTest, TransparentColourIsTheBottomLeftPixelUntilFixed) {
  TBitmap bitmap;
  EXPECT_EQ(bitmap.TransparentColor(), clNone);
  bitmap.SetSize(2, 2);
  // With two rows the bottom left pixel is (0, 1), as y grows downwards.
  bitmap.Canvas().SetPixels(0, 1, clFuchsia);
  EXPECT_EQ(bitmap.TransparentColor(), clFuchsia);
  // Setting a colour also switches the mode to tmFixed, after which the pixel no longer decides.
  bitmap.SetTransparentColor(clLime);
  EXPECT_EQ(bitmap.TransparentMode(), tmFixed);
  EXPECT_EQ(bitmap.TransparentColor(), clLime);
}

TEST(BitmapTest, AssignMakesAnIndependentCopy) {
  TBitmap source;
  source.SetSize(2, 1);
  source.Canvas().SetPixels(0, 0, clNavy);
  source.SetTransparent(true);
  source.SetPixelFormat(pf32bit);
  TBitmap copy;
  copy.Assign(source);
  // Written after the assignment, so the copy would turn red as well if the two shared their
  // pixels.
  source.Canvas().SetPixels(0, 0, clRed);
  EXPECT_EQ(copy.Width(), 2);
  EXPECT_EQ(copy.Canvas().Pixels(0, 0), clNavy);
  EXPECT_TRUE(copy.Transparent());
  EXPECT_EQ(copy.PixelFormat(), pf32bit);
  TIcon icon;
  EXPECT_THROW(copy.Assign(icon), rtl::EConvertError);
}

TEST(BitmapTest, SavesAndLoadsTwentyFourAndThirtyTwoBitFiles) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(3, 2);  // 3 pixels: rows need padding at 24 bits
    const std::vector<TColor> colours{clRed, clLime, clBlue, RGB(1, 2, 3), clBlack, clTeal};
    // The index runs along the rows: i = 4 goes to x = 1, y = 1. This matches the order of
    // PixelsOf.
    for (int i = 0; i < 6; ++i) bitmap.Canvas().SetPixels(i % 3, i / 3, colours[i]);
    rtl::TMemoryStream stream;
    bitmap.SaveToStream(stream);
    const auto* bytes = static_cast<const rtl::Byte*>(stream.Memory());
    EXPECT_EQ(bytes[0], 'B');
    // The bit count lies 14 bytes into the info header, which itself starts at byte 14.
    EXPECT_EQ(bytes[28], format == pf32bit ? 32 : 24);
    EXPECT_EQ(stream.Size(), 54 + 2 * 12);  // 9 or 12 bytes a row, padded to 12
    stream.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.PixelFormat(), format);
    EXPECT_EQ(PixelsOf(loaded), colours);
  }
}

TEST(BitmapTest, ReadsPalettedAndTopDownFiles) {
  const std::vector<TColor> palette{clBlack, clRed, clLime, clBlue};
  // Each row is padded to four bytes. In the 4-bit case the bytes 0x32 0x10 hold the indexes 3, 2,
  // 1 from the high half down, giving blue, lime and red for the top row.
  struct Case {
    int bits;
    Bytes rows;  // bottom row first
    std::vector<TColor> pixels;
  } cases[] = {
      // 1 bit: 3 x 2, rows 0b010..., 0b101...
      {1, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}, {clRed, clBlack, clRed, clBlack, clRed, clBlack}},
      // 4 bits: indexes 3 2 1 / 0 1 2
      {4, {0x01, 0x20, 0, 0, 0x32, 0x10, 0, 0}, {clBlue, clLime, clRed, clBlack, clRed, clLime}},
      // 8 bits
      {8, {2, 2, 3, 0, 1, 0, 0, 0}, {clRed, clBlack, clBlack, clLime, clLime, clBlue}},
  };
  for (const auto& c : cases) {
    TBitmap bitmap;
    LoadBitmap(bitmap, BmpFile(Dib(3, 2, c.bits, palette, c.rows), palette.size()));
    EXPECT_EQ(PixelsOf(bitmap), c.pixels) << c.bits;
  }
  TBitmap top_down;
  // The height of -2 makes the first stored row the top one, so index 1, red, comes first.
  LoadBitmap(top_down, BmpFile(Dib(1, -2, 8, palette, {1, 0, 0, 0, 2, 0, 0, 0}), palette.size()));
  EXPECT_EQ(PixelsOf(top_down), (std::vector<TColor>{clRed, clLime}));
  EXPECT_EQ(top_down.PixelFormat(), pf8bit);
}

// A 1 x 1 bitmap of 32 bits with colour masks after its 40-byte header.
Bytes MaskedFile(unsigned red_mask, unsigned blue_mask) {
  // The rows are left empty because the masks must come between the header and the pixel. The
  // image size field therefore stays 0.
  Bytes dib = Dib(1, 1, 32, {}, {});
  dib[16] = 3;  // colour masks
  Put32(dib, red_mask);
  Put32(dib, 0x0000FF00);
  Put32(dib, blue_mask);
  dib.insert(dib.end(), {0x10, 0x20, 0x30, 0xFF});
  return BmpFile(dib, 3);  // the masks take the room of three palette entries
}

TEST(BitmapTest, ReadsThirtyTwoBitFilesWithPlainColourMasks) {
  TBitmap bitmap;
  LoadBitmap(bitmap, MaskedFile(0x00FF0000, 0x000000FF));
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<TColor>{RGB(0x30, 0x20, 0x10)}));
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  // Swapping the red and blue masks is an error, not a request to reorder the bytes.
  EXPECT_THROW(LoadBitmap(bitmap, MaskedFile(0x000000FF, 0x00FF0000)), EInvalidGraphic);
}

TEST(BitmapTest, RejectsDataThatIsNoSupportedBitmap) {
  const std::vector<TColor> palette{clBlack, clRed};
  const Bytes good = BmpFile(Dib(1, 1, 8, palette, {1, 0, 0, 0}), 2);
  Bytes bad_magic = good;
  bad_magic[0] = 'X';
  Bytes compressed = good;
  compressed[14 + 16] = 1;  // run-length compression
  // Index 7 points past a palette of two entries.
  Bytes bad_index = BmpFile(Dib(1, 1, 8, palette, {7, 0, 0, 0}), 2);
  // The pixel's own byte is still there. Two of the three padding bytes are missing, and that
  // alone must fail.
  Bytes truncated(good.begin(), good.end() - 2);
  Bytes sixteen = BmpFile(Dib(1, 1, 16, {}, {0, 0, 0, 0}), 0);
  // There are no pixel bytes behind these dimensions, so the size has to be refused from the
  // header.
  Bytes huge = BmpFile(Dib(100000, 100000, 24, {}, {}), 0);
  for (const Bytes* bytes : {&bad_magic, &compressed, &bad_index, &truncated, &sixteen, &huge}) {
    TBitmap bitmap;
    EXPECT_THROW(LoadBitmap(bitmap, *bytes), EInvalidGraphic);
    // A failed load leaves a fresh bitmap empty, not half filled.
    EXPECT_TRUE(bitmap.Empty());
  }
}

TEST(BitmapTest, LoadsBitmapResourcesOfAModule) {
  const win::HMODULE module = 0x7E57;
  win::RegisterModuleResource(module, win::RT_BITMAP, u"FILEBITMAP", Dib(2, 1, 24, {}, {0, 0, 255, 255, 0, 0, 0, 0}));
  win::RegisterModuleResource(module, win::RT_BITMAP, win::WORD{7}, Dib(1, 1, 24, {}, {0, 255, 0, 0}));
  TBitmap bitmap;
  // The name is registered in capitals and found in mixed case.
  bitmap.LoadFromResourceName(module, u"FileBitmap");
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<TColor>{clRed, clBlue}));
  bitmap.LoadFromResourceID(module, 7);
  EXPECT_EQ(PixelsOf(bitmap), (std::vector<TColor>{clLime}));
  try {
    bitmap.LoadFromResourceName(module, u"KINDBITMAP");
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, u"Resource KINDBITMAP not found");
  }
  // The resources were registered under the module number, not tied to a local object, so the test
  // takes them back itself.
  win::UnregisterModuleResources(module);
}

// An icon file with the given (width, height, image size) entries.
Bytes IconFile(const std::vector<std::array<int, 3>>& entries) {
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(entries.size()));
  // The images start after the 6-byte header and the 16-byte entries. Two entries put the first
  // image at 38, and with 10 bytes in it the second at 48.
  unsigned offset = 6 + 16 * static_cast<unsigned>(entries.size());
  for (const auto& e : entries) {
    b.push_back(static_cast<rtl::Byte>(e[0]));
    b.push_back(static_cast<rtl::Byte>(e[1]));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, static_cast<unsigned>(e[2]));
    Put32(b, offset);
    offset += static_cast<unsigned>(e[2]);
  }
  // The images are filler bytes, enough because these tests look at the directory and the raw data
  // but never at icon pixels.
  for (const auto& e : entries) b.insert(b.end(), static_cast<std::size_t>(e[2]), 0xAB);
  return b;
}

TEST(IconTest, KeepsTheIconFileAndReadsItsSizeFromTheDirectory) {
  const Bytes file = IconFile({{32, 32, 10}, {0, 0, 5}});
  rtl::TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<rtl::Integer>(file.size()));
  stream.WriteBuffer("tail", 4);  // whatever follows the icon stays unread
  stream.SetPosition(0);
  TIcon icon;
  EXPECT_EQ(icon.Handle(), 0u);
  icon.LoadFromStream(stream);
  EXPECT_EQ(stream.Position(), static_cast<rtl::Int64>(file.size()));
  // The 32 x 32 entry gives the size, although the other entry's 0 stands for 256.
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  EXPECT_NE(icon.Handle(), 0u);
  EXPECT_TRUE(icon.Transparent());
  EXPECT_THROW(icon.SetWidth(16), EInvalidGraphicOperation);

  rtl::TMemoryStream saved;
  icon.SaveToStream(saved);
  ASSERT_EQ(saved.Size(), static_cast<rtl::Int64>(file.size()));
  EXPECT_EQ(std::memcmp(saved.Memory(), file.data(), file.size()), 0);

  TIcon big;
  saved.SetPosition(0);
  const Bytes big_file = IconFile({{0, 0, 4}});
  rtl::TMemoryStream big_stream;
  big_stream.WriteBuffer(big_file.data(), static_cast<rtl::Integer>(big_file.size()));
  big_stream.SetPosition(0);
  big.LoadFromStream(big_stream);
  EXPECT_EQ(big.Width(), 256);
  EXPECT_NE(big.Handle(), icon.Handle());
}

TEST(IconTest, RejectsDataThatIsNoIcon) {
  Bytes cursor = IconFile({{32, 32, 4}});
  // The type word at offset 2 is 1 for an icon and 2 for a cursor.
  cursor[2] = 2;
  Bytes empty = IconFile({});
  Bytes truncated = IconFile({{32, 32, 10}});
  truncated.pop_back();
  for (const Bytes* bytes : {&cursor, &empty, &truncated}) {
    rtl::TMemoryStream stream;
    stream.WriteBuffer(bytes->data(), static_cast<rtl::Integer>(bytes->size()));
    stream.SetPosition(0);
    TIcon icon;
    EXPECT_THROW(icon.LoadFromStream(stream), EInvalidGraphic);
    EXPECT_TRUE(icon.Empty());
  }
}

TEST(PictureTest, HoldsACopyOfOneGraphicOfAnyKind) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](rtl::TObject*) { ++changes; };
  EXPECT_EQ(picture.Graphic(), nullptr);
  // Asking an empty picture for its bitmap creates one, and that already counts as a change.
  picture.Bitmap().SetSize(4, 3);
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(changes, 2);  // the new bitmap, then its size

  TBitmap other;
  other.SetSize(1, 1);
  picture.SetGraphic(&other);
  // The picture took a copy, so it keeps the width 1.
  other.SetSize(9, 9);
  EXPECT_EQ(picture.Width(), 1);

  // Asking for the other kind replaces the bitmap held so far with a new, empty icon.
  TIcon& icon = picture.Icon();
  EXPECT_EQ(picture.Graphic(), &icon);
  EXPECT_TRUE(icon.Empty());

  TPicture copy;
  copy.Assign(picture);
  EXPECT_NE(dynamic_cast<TIcon*>(copy.Graphic()), nullptr);
  copy.SetGraphic(nullptr);
  EXPECT_EQ(copy.Graphic(), nullptr);
}

}  // namespace
}  // namespace pantil
