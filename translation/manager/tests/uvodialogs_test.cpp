/*
 * Shows the message boxes and checks what they paint. A test builds a list of text runs, each with
 * its TFont as the item's object, and shows it through Run, whose answerer copies the caption,
 * width, icon and canvas records while the box is still open and then clicks Button1. The copies
 * are compared afterwards with positions worked out from MeasureText.
 */
#include "translation/manager/uvodialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "testing/answerer.h"

namespace uvobase {
namespace {

using namespace pantil;

// Runs Show with an answerer that keeps what the box painted.
class UvodialogsTest : public ::testing::Test {
 protected:
  void Run(const std::function<void()>& Show) {
    // The reference cast throws if a form of another type appears. Returning mrNone leaves the
    // modal result to the click, so Execute can still give mrOk.
    testing::ModalAnswerer answerer([&](TCustomForm& form) {
      auto& box = dynamic_cast<TUVOMessageForm&>(form);
      caption_ = box.Caption();
      width_ = box.Width();
      icon_ = box.StockIcon();
      records_ = box.Canvas()->Records();
      box.Button1->SimulateClick();
      return mrNone;
    });
    Show();
    questions_ = answerer.Questions();
  }

  testing::ApplicationScope app_;
  String caption_;
  Integer width_ = 0;
  Word icon_ = 0;
  std::vector<TCanvasRecord> records_;
  std::vector<String> questions_;
};

TEST_F(UvodialogsTest, RunsArePaintedInTheirFontsAfterTheIcon) {
  TFont plain;
  TFont bold;
  bold.SetStyle({fsBold});
  bold.SetColor(clRed);
  TStringList runs;
  runs.AddObject(u"File ", &plain);
  runs.AddObject(u"main.mfm", &bold);
  runs.AddObject(u" not found", &plain);
  Run([&] { UVOShowError(&runs); });

  EXPECT_EQ(caption_, u"错误");
  EXPECT_EQ(icon_, IDI_HAND);
  ASSERT_EQ(records_.size(), 4u);
  EXPECT_EQ(records_[0].Call, ccDraw);
  EXPECT_EQ(records_[0].GraphicClass, u"TIcon");
  const Integer widths[3] = {MeasureText(plain, u"File ").cx, MeasureText(bold, u"main.mfm").cx,
                             MeasureText(plain, u" not found").cx};
  // 37 is the icon's share; each run adds its width and 1, and each of the three steps between the
  // four items adds 2. A short text is centred in the minimum width; at 300 the margin stays 15
  // and the box grows to 330.
  const Integer text = 37 + widths[0] + widths[1] + widths[2] + 3 + 2 * 3;
  const Integer margin = std::max(15, (314 - text) / 2);
  EXPECT_EQ(width_, std::max(314, text + 30));
  EXPECT_EQ(records_[0].Points.at(0), (TPoint{margin, 20}));
  Integer x = margin + 37;
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(records_[i + 1].Text, runs.Strings(i));
    EXPECT_EQ(records_[i + 1].Points.at(0), (TPoint{x, 20}));
    EXPECT_EQ(records_[i + 1].Brush.Color, clBtnFace);
    x += widths[i] + 2;
  }
  EXPECT_EQ(records_[2].Font.Color, clRed);
  EXPECT_EQ(questions_, std::vector<String>{u"错误: File main.mfm not found"});
}

TEST_F(UvodialogsTest, AnEmptyListShowsOnlyTheIconAtTheMinimumWidth) {
  TStringList runs;
  Run([&] { UVOShowInformation(&runs); });
  EXPECT_EQ(caption_, u"信息");
  EXPECT_EQ(icon_, IDI_ASTERISK);
  EXPECT_EQ(width_, 314);
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].Points.at(0), (TPoint{(314 - 37) / 2, 20}));
}

TEST_F(UvodialogsTest, ACustomMessageHasNoIconAndALongLineWidensTheBox) {
  TFont font;
  TStringList runs;
  const String line(400, u'W');
  runs.AddObject(line, &font);
  Run([&] {
    TUVOMessageForm form(nullptr);
    EXPECT_EQ(form.Execute(&runs, u"Custom", mtCustom), mrOk);
  });
  EXPECT_EQ(icon_, 0);
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].Points.at(0), (TPoint{15, 20}));
  // One run without an icon has no step to add, so only 1 and the two margins of 15 come on top of
  // the measured line.
  EXPECT_EQ(width_, MeasureText(font, line).cx + 1 + 30);
  EXPECT_GT(width_, 1920);
}

}  // namespace
}  // namespace uvobase
