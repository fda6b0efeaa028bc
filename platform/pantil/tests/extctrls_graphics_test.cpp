// Paint boxes, bevels, images and the application's icon.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "testing/answerer.h"

namespace pantil {
namespace {

TEST(PaintBoxTest, TheOwnerPaintsInTheBoxFontAndColour) {
  TPaintBox box(nullptr);
  EXPECT_EQ(box.BoundsRect(), Rect(0, 0, 105, 105));
  box.Repaint();  // nothing to paint without a handler
  EXPECT_TRUE(box.Canvas()->Records().empty());

  box.SetColor(clYellow);
  box.Font()->SetColor(clRed);
  box.Font()->SetName(u"SimSun");
  std::vector<TObject*> senders;
  box.OnPaint = [&](TObject* Sender) {
    senders.push_back(Sender);
    box.Canvas()->FillRect(box.ClientRect());
    // The fill and the text each add a record; the colour changes that follow add none.
    box.Canvas()->TextOut(1, 2, u"x");
    // What one paint changes does not leak into the next.
    box.Canvas()->Brush().SetColor(clBlue);
    box.Canvas()->Font().SetColor(clGreen);
  };
  box.Repaint();
  box.Repaint();
  ASSERT_EQ(senders, (std::vector<TObject*>{&box, &box}));
  const auto& r = box.Canvas()->Records();
  // Two records for each of the two paints, so r[2] and r[3] belong to the second. They must show
  // the box's yellow and red again although the first paint left blue and green behind.
  ASSERT_EQ(r.size(), 4u);
  for (const TCanvasRecord& record : {r[2], r[3]}) {
    EXPECT_EQ(record.Brush.Color, clYellow);
    EXPECT_EQ(record.Font.Color, clRed);
    EXPECT_EQ(record.Font.Name, u"SimSun");
  }
}

// The lines a bevel draws: colour, start and end of each MoveTo/LineTo pair
// or polyline.
struct TLine {
  TColor Color;
  std::vector<TPoint> Points;
  // Lets EXPECT_EQ compare whole vectors of lines, including their order.
  friend bool operator==(const TLine&, const TLine&) = default;
};

std::vector<TLine> Lines(const TCanvas& Canvas) {
  std::vector<TLine> lines;
  for (const TCanvasRecord& record : Canvas.Records()) {
    // A move draws nothing, and the line record after it already holds both ends, such as {0, 0}
    // and {0, 30} for a left line.
    if (record.Call == ccMoveTo) continue;
    lines.push_back({record.Pen.Color, record.Points});
  }
  return lines;
}

TEST(BevelTest, ShapesAreDrawnInShadowAndHighlight) {
  const TColor sh = clBtnShadow;
  const TColor hi = clBtnHighlight;
  // For a bevel of 20 x 30, lowered puts the shadow on the upper or left side and raised swaps the
  // two colours. Line ends lie one pixel past the last one drawn, because GDI leaves out the end
  // point; hence 20, 30 and even -1. The frame is two boxes of 19 x 29 set one pixel apart, with
  // the shadow drawn last so that it covers the highlight where they cross.
  const struct {
    TBevelShape shape;
    TBevelStyle style;
    std::vector<TLine> lines;
  } cases[] = {
      {bsLeftLine, bsLowered, {{sh, {{0, 0}, {0, 30}}}, {hi, {{1, 0}, {1, 30}}}}},
      {bsLeftLine, bsRaised, {{hi, {{0, 0}, {0, 30}}}, {sh, {{1, 0}, {1, 30}}}}},
      {bsRightLine, bsLowered, {{sh, {{18, 0}, {18, 30}}}, {hi, {{19, 0}, {19, 30}}}}},
      {bsTopLine, bsLowered, {{sh, {{0, 0}, {20, 0}}}, {hi, {{0, 1}, {20, 1}}}}},
      {bsBottomLine, bsRaised, {{hi, {{0, 28}, {20, 28}}}, {sh, {{0, 29}, {20, 29}}}}},
      {bsBox, bsLowered, {{sh, {{0, 29}, {0, 0}, {19, 0}}}, {hi, {{19, 0}, {19, 29}, {-1, 29}}}}},
      {bsFrame,
       bsLowered,
       {{hi, {{1, 29}, {1, 1}, {19, 1}}},
        {hi, {{19, 1}, {19, 29}, {0, 29}}},
        {sh, {{0, 28}, {0, 0}, {18, 0}}},
        {sh, {{18, 0}, {18, 28}, {-1, 28}}}}},
      {bsSpacer, bsLowered, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", style " << c.style);
    TBevel bevel(nullptr);
    EXPECT_EQ(bevel.Shape(), bsBox);
    EXPECT_EQ(bevel.Style(), bsLowered);
    // The canvas has its origin at the bevel's own corner, so the 5, 5 here does not show up in
    // the expected lines.
    bevel.SetBounds(5, 5, 20, 30);
    bevel.SetShape(c.shape);
    bevel.SetStyle(c.style);
    bevel.Repaint();
    EXPECT_EQ(Lines(*bevel.Canvas()), c.lines);
  }
}

// Loads an icon file of one 32 x 32 image of one byte.
void LoadIcon(TIcon& Icon) {
  static const rtl::Byte kFile[] = {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 1, 0, 0, 0, 22, 0, 0, 0, 0xAB};
  rtl::TMemoryStream stream;
  stream.WriteBuffer(kFile, sizeof kFile);
  // Writing leaves the position at the end of the stream; without going back, the icon would find
  // nothing to read.
  stream.SetPosition(0);
  Icon.LoadFromStream(stream);
}

TEST(ImageTest, DrawsItsPictureAtItsOwnSizeOrStretched) {
  TImage image(nullptr);
  image.SetBounds(3, 4, 48, 40);
  image.Repaint();
  image.Picture()->Icon();  // an empty graphic draws nothing either
  image.Repaint();
  EXPECT_TRUE(image.Canvas()->Records().empty());

  TPicture picture;
  LoadIcon(picture.Icon());
  image.SetPicture(picture);
  picture.SetGraphic(nullptr);  // the image holds its own copy
  image.Repaint();
  image.SetStretch(true);
  image.Repaint();
  const auto& r = image.Canvas()->Records();
  // The two paints without a picture left no records, so r[0] is the plain paint and r[1] the
  // stretched one.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Call, ccDraw);
  EXPECT_EQ(r[0].Points.front(), Point(0, 0));
  EXPECT_EQ(r[0].GraphicClass, u"TIcon");
  EXPECT_EQ(r[0].GraphicSize, (TSize{32, 32}));
  EXPECT_EQ(r[1].Call, ccStretchDraw);
  // Stretching fills the control's 48 x 40 area, while the plain draw gives only a corner and
  // keeps the icon's 32 x 32.
  EXPECT_EQ(r[1].Rect, Rect(0, 0, 48, 40));
}

TEST(ApplicationIconTest, IsEmptyUntilTheProgramSetsOne) {
  testing::ApplicationScope app;
  EXPECT_TRUE(Application->Icon()->Empty());
  TIcon icon;
  LoadIcon(icon);
  Application->SetIcon(icon);
  // Both icons report the same handle, so setting the icon does not make a new system icon.
  EXPECT_EQ(Application->Icon()->Handle(), icon.Handle());
  EXPECT_EQ(Application->Icon()->Width(), 32);
}

}  // namespace
}  // namespace pantil
