/*
 * Checks fonts, pens and brushes as value holders that report changes, and the text measuring
 * built on font data. A font stores its height in pixels and derives the point size from it
 * through the resolution, so the rounding of MulDiv decides whether a size survives the round
 * trip. MeasureText works from fixed advances instead of real glyphs, which gives the same extents
 * on every machine.
 */
#include <gtest/gtest.h>

#include "platform/pantil/graphics.h"

namespace pantil {
namespace {

TEST(FontTest, StartsAsTheDefaultFont) {
  TFont font;
  EXPECT_EQ(font.Name(), u"Tahoma");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Pitch(), fpDefault);
  EXPECT_TRUE(font.Style().Empty());
}

TEST(FontTest, SizeAndHeightConvertAtNinetySixDotsPerInch) {
  const struct {
    rtl::Integer size;
    rtl::Integer height;
  } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {72, -96}};
  // Height is -size * 96 / 72, rounded: 14 points give -18.67, so -19, and going back 19 * 72 / 96
  // = 14.25 gives 14 again.
  for (const auto& c : cases) {
    TFont font;
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << c.size;
    font.SetHeight(c.height);
    EXPECT_EQ(font.Size(), c.size) << c.height;
  }
  TFont font;
  font.SetHeight(16);  // a cell height gives a negative size, as the class library's
  EXPECT_EQ(font.Size(), -12);
}

TEST(FontTest, OnChangeFiresForRealChangesOnly) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](rtl::TObject*) { ++changes; };
  font.SetName(u"Tahoma");
  // An empty name is ignored: it neither replaces Tahoma nor counts as a change.
  font.SetName(u"");
  // Size 8 converts to the height -11 that the font already has, so nothing changes.
  font.SetSize(8);
  font.SetColor(clWindowText);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(font.Name(), u"Tahoma");
  font.SetName(u"Marlett");
  font.SetStyle({fsBold, fsItalic});
  font.SetCharset(GB2312_CHARSET);
  EXPECT_EQ(changes, 3);
}

TEST(FontTest, AssignCopiesEverythingAndKeepsThePointSizeAcrossResolutions) {
  TFont source;
  source.SetName(u"SimSun");
  source.SetSize(12);
  source.SetStyle({fsUnderline});
  source.SetColor(clRed);
  source.SetCharset(GB2312_CHARSET);
  source.SetPitch(fpFixed);
  TFont target;
  int changes = 0;
  target.OnChange = [&](rtl::TObject*) { ++changes; };
  target.Assign(source);
  EXPECT_EQ(target.Data(), source.Data());
  // Six properties differ from the default font, yet the whole assignment raises one change.
  EXPECT_EQ(changes, 1);

  TFont printer;
  printer.SetPixelsPerInch(120);
  printer.Assign(source);
  // The point size wins over the pixel height: 12 * 120 / 72 = 20, where the source has 16 at 96
  // dots per inch.
  EXPECT_EQ(printer.Size(), 12);
  EXPECT_EQ(printer.Height(), -20);

  TPen pen;
  EXPECT_THROW(target.Assign(pen), rtl::EConvertError);
}

TEST(PenAndBrushTest, GivingAClearBrushAColourMakesItSolid) {
  TBrush brush;
  brush.SetStyle(bsClear);
  brush.SetColor(clWhite);
  EXPECT_EQ(brush.Style(), bsSolid);
  TPen pen;
  EXPECT_EQ(pen.Data(), (TPenData{clBlack, 1, psSolid, pmCopy}));
}

TEST(MeasureTextTest, GivesEveryCallerTheSameFixedAdvances) {
  TFontData normal;
  normal.Height = -11;  // advance 6, line 13
  TFontData bold = normal;
  bold.Style = {fsBold};  // advance 7
  TFontData big;
  big.Height = -16;  // advance 8, line 19
  // An extent is the sum of the advances by the line height. For the normal font "ab中" gives 6 + 6
  // + 12 = 24, and an empty text still has the full line height of 13.
  const struct {
    const TFontData& font;
    const char16_t* text;
    TSize extent;
  } cases[] = {
      {normal, u"", {0, 13}},
      {normal, u"|", {6, 13}},
      {normal, u"AaBbYyZz", {48, 13}},
      {normal, u"中文", {24, 13}},  // CJK twice as wide
      {normal, u"ab中", {24, 13}},
      {normal, u"ｶﾅ", {12, 13}},          // half-width kana are narrow
      {normal, u"ＡＢ", {24, 13}},        // full-width forms are wide
      {normal, u"e\u0301", {6, 13}},      // a combining mark does not advance
      {normal, u"a\u200Bb", {12, 13}},    // nor a zero-width space
      {normal, u"\U0001F600", {12, 13}},  // one wide character in a surrogate pair
      {bold, u"abc", {21, 13}},
      {bold, u"中", {14, 13}},
      {big, u"X", {8, 19}},
  };
  for (const auto& c : cases) EXPECT_EQ(MeasureText(c.font, c.text), c.extent) << rtl::StringToUtf8(c.text);
}

TEST(MeasureTextTest, HeightZeroMeansTheDefaultFontAndHugeHeightsDoNotOverflow) {
  TFontData zero;
  zero.Height = 0;
  EXPECT_EQ(MeasureText(zero, u"a"), (TSize{6, 13}));
  TFontData huge;
  // The smallest integer has no positive counterpart of the same type, so a plain negation would
  // overflow, and so could the width of 100000 characters.
  huge.Height = std::numeric_limits<rtl::Integer>::min();
  const TSize extent = MeasureText(huge, rtl::String(100000, u'W'));
  EXPECT_GT(extent.cx, 0);
  EXPECT_GT(extent.cy, 0);
}

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(8, 96, 72), 11);
  EXPECT_EQ(MulDiv(-11, 72, 96), -8);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  // A zero divisor gives -1 instead of a fault, and so does a result beyond 32 bits, as on the
  // next line, where the product is 2 to the power 32.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(0x40000000, 4, 1), -1);
}

}  // namespace
}  // namespace pantil
