/*
 * Draws on a canvas and then reads back its list of records, which is how the output can be
 * checked without a screen. A record keeps the pen, brush and font as they stood at the call, so a
 * setting must be made before the drawing it should affect. Text measuring and pixel access use
 * the same canvas object.
 */
#include <gtest/gtest.h>

#include "platform/pantil/graphics.h"

namespace pantil {
namespace {

TEST(CanvasTest, RecordsEachCallWithThePenBrushAndFontInForce) {
  TCanvas canvas;
  int changes = 0;
  canvas.OnChange = [&](rtl::TObject*) { ++changes; };
  canvas.Brush().SetColor(clBtnFace);
  canvas.FillRect(Rect(0, 0, 10, 10));
  canvas.Font().SetStyle({fsBold});
  canvas.Font().SetColor(clRed);
  canvas.TextRect(Rect(0, 0, 50, 20), 2, 2, u"Hello");
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetWidth(2);
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(3, 3, 9, 9);
  canvas.MoveTo(1, 1);
  canvas.LineTo(5, 1);
  canvas.LineTo(5, 5);
  canvas.Polyline({{0, 0}, {1, 1}, {2, 0}});

  const auto& r = canvas.Records();
  // MoveTo is recorded as well, as r[3], between Rectangle and the two LineTo calls. The six pen,
  // brush and font settings raise no change of the canvas, so the counter stands at 7 too.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(r[0].Call, ccFillRect);
  EXPECT_EQ(r[0].Rect, Rect(0, 0, 10, 10));
  EXPECT_EQ(r[0].Brush, (TBrushData{clBtnFace, bsSolid}));
  // The font became bold after this call, so an empty style shows that the record holds a copy.
  EXPECT_TRUE(r[0].Font.Style.Empty());
  EXPECT_EQ(r[1].Call, ccTextRect);
  EXPECT_EQ(r[1].Text, u"Hello");
  EXPECT_EQ(r[1].Points, (std::vector<TPoint>{{2, 2}}));
  EXPECT_EQ(r[1].Font.Style, TFontStyles{fsBold});
  EXPECT_EQ(r[1].Font.Color, clRed);
  EXPECT_EQ(r[2].Call, ccRectangle);
  EXPECT_EQ(r[2].Pen.Width, 2);
  EXPECT_EQ(r[2].Brush.Style, bsClear);
  EXPECT_EQ(r[4].Points, (std::vector<TPoint>{{1, 1}, {5, 1}}));
  EXPECT_EQ(r[5].Points, (std::vector<TPoint>{{5, 1}, {5, 5}}));
  // Polyline leaves the pen where the last LineTo put it, not at its own end (2, 0).
  EXPECT_EQ(canvas.PenPos(), Point(5, 5));
  EXPECT_EQ(r[6].Points.size(), 3u);

  canvas.ClearRecords();
  EXPECT_TRUE(canvas.Records().empty());
}

TEST(CanvasTest, DrawingAGraphicRecordsItsClassAndSize) {
  TCanvas canvas;
  TBitmap bitmap;
  bitmap.SetSize(16, 8);
  canvas.Draw(4, 5, bitmap);
  canvas.StretchDraw(Rect(0, 0, 32, 16), bitmap);
  ASSERT_EQ(canvas.Records().size(), 2u);
  EXPECT_EQ(canvas.Records()[0].GraphicClass, u"TBitmap");
  EXPECT_EQ(canvas.Records()[0].GraphicSize, (TSize{16, 8}));
  EXPECT_EQ(canvas.Records()[1].Rect, Rect(0, 0, 32, 16));
}

TEST(CanvasTest, MeasuresTextInItsOwnFont) {
  TCanvas canvas;
  canvas.Font().SetSize(12);
  EXPECT_EQ(canvas.TextHeight(u"|"), 19);
  // Size 12 is height -16 with an advance of 8, and the CJK character counts twice: 16 + 8 = 24.
  EXPECT_EQ(canvas.TextWidth(u"中a"), 24);
  EXPECT_EQ(canvas.TextExtent(u"ab"), MeasureText(canvas.Font(), u"ab"));
}

TEST(CanvasTest, APlainCanvasHasNoPixelsButRecordsWrites) {
  TCanvas canvas;
  canvas.SetPixels(1, 2, clRed);
  EXPECT_EQ(canvas.Pixels(1, 2), CLR_INVALID);
  ASSERT_EQ(canvas.Records().size(), 1u);
  EXPECT_EQ(canvas.Records()[0].Call, ccPixel);
  EXPECT_EQ(canvas.Records()[0].Color, clRed);
}

}  // namespace
}  // namespace pantil
