/*
 * Exercises TImageList, which keeps images of one size and hands them back or draws them by index.
 * Paint builds the source bitmaps, the list cuts them into images when they are added, and
 * GetBitmap lays an image over an output bitmap whose pixels are then read. An output painted blue
 * beforehand shows which pixels were transparent. Indexes start at 0, and bad ones raise
 * EInvalidOperation except in Draw, which ignores them.
 */
#include "platform/pantil/imglist.h"

#include <gtest/gtest.h>

namespace pantil {
namespace {

// A bitmap of width x height in Fill, with its bottom-left pixel in Corner.
void Paint(TBitmap& bitmap, int width, int height, TColor fill, TColor corner) {
  // The size must be set first, because the loops and the corner pixel write within it.
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.Canvas().SetPixels(x, y, fill);
  bitmap.Canvas().SetPixels(0, height - 1, corner);
}

TEST(ImageListTest, AddMaskedMakesTheMaskColourTransparent) {
  TImageList list(nullptr);
  list.SetSize(2, 2);
  int changes = 0;
  list.OnChange = [&](rtl::TObject*) { ++changes; };
  TBitmap image;
  Paint(image, 2, 2, clRed, clFuchsia);
  // The bottom-left pixel is fuchsia, and the checks on image 0 show that this is the colour
  // TransparentColor() gave. The next call masks red instead, so image 1 keeps only its corner.
  EXPECT_EQ(list.AddMasked(image, image.TransparentColor()), 0);
  EXPECT_EQ(list.AddMasked(image, clRed), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(changes, 2);

  TBitmap out;
  Paint(out, 2, 2, clBlue, clBlue);
  list.GetBitmap(0, out);  // transparent pixels keep what the bitmap held
  EXPECT_EQ(out.Canvas().Pixels(0, 0), clRed);
  EXPECT_EQ(out.Canvas().Pixels(0, 1), clBlue);
  Paint(out, 2, 2, clBlue, clBlue);
  list.GetBitmap(1, out);
  EXPECT_EQ(out.Canvas().Pixels(0, 0), clBlue);
  EXPECT_EQ(out.Canvas().Pixels(0, 1), clFuchsia);
}

TEST(ImageListTest, ReplaceMaskedChangesOneImageInPlace) {
  TImageList list(nullptr);
  list.SetSize(1, 1);
  TBitmap red, green;
  Paint(red, 1, 1, clRed, clRed);
  Paint(green, 1, 1, clLime, clLime);
  // With clNone as the mask colour the red pixels stay opaque.
  list.AddMasked(red, clNone);
  list.AddMasked(red, clNone);
  list.ReplaceMasked(1, green, clNone);
  TBitmap out;
  list.GetBitmap(0, out);
  EXPECT_EQ(out.Canvas().Pixels(0, 0), clRed);
  list.GetBitmap(1, out);
  EXPECT_EQ(out.Canvas().Pixels(0, 0), clLime);
  EXPECT_THROW(list.ReplaceMasked(2, green, clNone), rtl::EInvalidOperation);
  EXPECT_THROW(list.GetBitmap(-1, out), rtl::EInvalidOperation);
}

TEST(ImageListTest, AWideBitmapAddsOneImagePerWidthAndAMaskMarksTransparency) {
  TImageList list(nullptr);
  list.SetSize(2, 1);
  TBitmap strip, mask;
  Paint(strip, 6, 1, clRed, clRed);
  Paint(mask, 6, 1, clBlack, clWhite);  // first pixel transparent
  EXPECT_EQ(list.Add(strip, &mask), 0);
  EXPECT_EQ(list.Count(), 3);
  // A strip 6 wide cut at width 2 gives three images, 0 to 2, so the next strip starts at 3.
  EXPECT_EQ(list.Add(strip, nullptr), 3);
  TBitmap out;
  Paint(out, 2, 1, clBlue, clBlue);
  list.GetBitmap(0, out);
  EXPECT_EQ(out.Canvas().Pixels(0, 0), clBlue);
  EXPECT_EQ(out.Canvas().Pixels(1, 0), clRed);

  list.Delete(0);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_THROW(list.Delete(5), rtl::EInvalidOperation);
  list.SetWidth(4);  // a new size empties the list
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(list.SetHeight(0), rtl::EInvalidOperation);
}

TEST(ImageListTest, DrawIsRecordedOnTheCanvas) {
  TImageList list(nullptr);
  TBitmap image;
  Paint(image, 16, 16, clRed, clRed);
  list.AddMasked(image, clNone);
  TCanvas canvas;
  // The list still has its default size, 16 x 16, which the recorded GraphicSize repeats.
  list.Draw(canvas, 3, 4, 0, false);
  list.Draw(canvas, 3, 4, 9);  // no such image: nothing drawn
  ASSERT_EQ(canvas.Records().size(), 1u);
  const auto& r = canvas.Records()[0];
  EXPECT_EQ(r.Call, ccImageListDraw);
  EXPECT_EQ(r.Points, (std::vector<TPoint>{{3, 4}}));
  EXPECT_EQ(r.ImageIndex, 0);
  EXPECT_FALSE(r.Enabled);
  EXPECT_EQ(r.GraphicClass, u"TImageList");
  EXPECT_EQ(r.GraphicSize, (TSize{16, 16}));
}

}  // namespace
}  // namespace pantil
