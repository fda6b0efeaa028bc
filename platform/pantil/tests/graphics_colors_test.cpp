/*
 * Checks the conversions between colour values, their red, green and blue parts, and their text.
 * System colours are numbers with the top bit set and must go through ColorToRGB before their
 * parts mean anything, while literal colours hold the parts directly. Text runs both ways through
 * ColorToString and StringToColor, with IdentToColor and ColorToIdent covering names alone.
 */
#include <gtest/gtest.h>

#include "platform/pantil/graphics.h"
#include "platform/rtl/exceptions.h"

namespace pantil {
namespace {

TEST(ColorsTest, SystemColoursResolveThroughTheClassicTable) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clHighlight), RGB(10, 36, 106));
  EXPECT_EQ(ColorToRGB(clInfoBk), RGB(255, 255, 225));
  EXPECT_EQ(ColorToRGB(clGrayText), clGray);
  EXPECT_NE(ColorToRGB(clBtnFace), clSilver);
  // Literal colours, clNone and clDefault pass unchanged.
  EXPECT_EQ(ColorToRGB(clSilver), clSilver);
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0x8000000F));
}

TEST(ColorsTest, AShadowColourMovesTheLuminanceAndKeepsTheHue) {
  // The expected values agree with a luminance scale of 0 to 240: grey 128 lies at 120, moves by
  // -50 to 70, and 70 * 255 / 240 gives 74.
  const struct {
    TColor Color;
    rtl::Integer Value;
    TColor Expected;
  } cases[] = {
      {clGrayText, -50, RGB(74, 74, 74)},  // a system colour by its RGB value
      {clRed, -50, RGB(149, 0, 0)},
      {clBlack, -50, clBlack},  // no darker than black
      {clWhite, 50, clWhite},   // no lighter than white
      {clNavy, 50, RGB(0, 0, 234)},
  };
  for (const auto& c : cases) EXPECT_EQ(GetShadowColor(c.Color, c.Value), c.Expected) << std::hex << c.Color;
}

TEST(ColorsTest, RgbPartsUseTheBlueGreenRedLayout) {
  const TColor c = RGB(0x12, 0x34, 0x56);
  // Red sits in the lowest byte, so the hexadecimal digits read in the reverse order of the
  // arguments.
  EXPECT_EQ(c, 0x563412);
  EXPECT_EQ(GetRValue(c), 0x12);
  EXPECT_EQ(GetGValue(c), 0x34);
  EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(ColorsTest, NamesAndHexadecimalTextRoundTrip) {
  const struct {
    TColor color;
    const char16_t* text;
  } cases[] = {
      {clRed, u"clRed"},          {clSilver, u"clSilver"},   {clBtnFace, u"clBtnFace"},       {clInfoBk, u"clInfoBk"},
      {clNone, u"clNone"},        {clDefault, u"clDefault"}, {clMoneyGreen, u"clMoneyGreen"}, {0x123456, u"$00123456"},
      {0x00ABCDEF, u"$00ABCDEF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    EXPECT_EQ(StringToColor(c.text), c.color);
  }
}

TEST(ColorsTest, StringToColorAcceptsAnyCaseAndIntegers) {
  EXPECT_EQ(StringToColor(u"CLRED"), clRed);
  EXPECT_EQ(StringToColor(u"clltgray"), clSilver);
  EXPECT_EQ(StringToColor(u"255"), clRed);
  // This is 0x8000000F read as a signed 32-bit number: -2147483648 + 15.
  EXPECT_EQ(StringToColor(u"-2147483633"), clBtnFace);
  EXPECT_THROW(StringToColor(u"clNoSuchColour"), rtl::EConvertError);
  TColor color = 7;
  // Hexadecimal text is no name, so the call returns false and must leave the caller's variable at
  // 7.
  EXPECT_FALSE(IdentToColor(u"$00FF0000", color));
  EXPECT_EQ(color, 7);
  rtl::String name;
  EXPECT_FALSE(ColorToIdent(0x010203, name));
}

}  // namespace
}  // namespace pantil
