/*
 * Resolves system colours to RGB values from a fixed table, shifts the lightness of a colour, and
 * converts colours to and from text. A lightness shift resolves the colour first, converts it to
 * hue, luminance and saturation, changes the luminance and converts back. All of this is
 * whole-number arithmetic, so a round trip can be off by a little. The text functions share one
 * table of names and fall back to numbers for colours that are not in it.
 */
#include "platform/pantil/graphics_colors.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

// The classic desktop scheme; index 25 has no colour.
constexpr std::array<TColor, COLOR_MENUBAR + 1> kSysColors = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(212, 208, 200),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    0,
    RGB(0, 0, 128),      // hot light
    RGB(166, 202, 240),  // gradient active caption
    RGB(192, 192, 192),  // gradient inactive caption
    RGB(10, 36, 106),    // menu highlight
    RGB(212, 208, 200),  // menu bar
};

// The name points to a string literal, so entries own nothing.
struct ColorName {
  TColor Color;
  const char16_t* Name;
};

// The names ColorToString writes and StringToColor reads; a colour with two
// names is written with the first.
constexpr ColorName kColorNames[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clLtGray, u"clLtGray"},
    {clDkGray, u"clDkGray"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
};

}  // namespace

// An index outside the table gives 0, which is black.
TColor GetSysColor(rtl::Integer Index) {
  return Index >= 0 && Index < static_cast<rtl::Integer>(kSysColors.size()) ? kSysColors[Index] : 0;
}

TColor ColorToRGB(TColor Color) {
  // A negative value is a system colour with its index in the low byte: $8000000F gives index 15,
  // the button face. Other values pass through unchanged.
  return Color < 0 ? GetSysColor(Color & 0xFF) : Color;
}

namespace {

// Hue, luminance and saturation on the scale of 0 to kHLSMax, in whole
// numbers rounded as the system's own conversion rounds them.
constexpr rtl::Integer kHLSMax = 240;
constexpr rtl::Integer kRGBMax = 255;

// S of 0 means grey, and then H has no influence on the colour.
struct THLS {
  rtl::Integer H = 0;
  rtl::Integer L = 0;
  rtl::Integer S = 0;
};

// Expects a resolved RGB value. Pure red (255, 0, 0) gives L = 61455 / 510 = 120, S = 240 and H =
// 0.
THLS RGBToHLS(TColor Color) {
  const rtl::Integer r = GetRValue(Color);
  const rtl::Integer g = GetGValue(Color);
  const rtl::Integer b = GetBValue(Color);
  const rtl::Integer high = std::max({r, g, b});
  const rtl::Integer low = std::min({r, g, b});
  THLS hls;
  // The average of the strongest and weakest channel, rescaled from 255 to 240; adding kRGBMax,
  // half the divisor, rounds to the nearest number.
  hls.L = ((high + low) * kHLSMax + kRGBMax) / (2 * kRGBMax);
  // Leaving here for greys also keeps the divisions below from dividing by zero: range is 0 for
  // every grey, and one of the two saturation divisors is 0 for black or white.
  if (high == low) {
    hls.H = kHLSMax * 2 / 3;
    return hls;
  }
  const rtl::Integer range = high - low;
  const rtl::Integer sum = high + low;
  hls.S = hls.L <= kHLSMax / 2 ? (range * kHLSMax + sum / 2) / sum
                               : (range * kHLSMax + (2 * kRGBMax - sum) / 2) / (2 * kRGBMax - sum);
  // How far a channel lies below the strongest one, scaled to 0 to 40, a sixth of the hue circle.
  const auto delta = [&](rtl::Integer c) { return ((high - c) * (kHLSMax / 6) + range / 2) / range; };
  // The strongest channel sets the base hue, 0 for red, 80 for green and 160 for blue, and the
  // other two shift it by up to 40 either way. On a tie red goes before green and green before
  // blue.
  if (r == high)
    hls.H = delta(b) - delta(g);
  else if (g == high)
    hls.H = kHLSMax / 3 + delta(r) - delta(b);
  else
    hls.H = 2 * kHLSMax / 3 + delta(g) - delta(r);
  // Hues between blue and red come out negative from the red branch: (255, 0, 255) gives 0 - 40,
  // which becomes 200.
  if (hls.H < 0) hls.H += kHLSMax;
  if (hls.H > kHLSMax) hls.H -= kHLSMax;
  return hls;
}

// Gives one channel's level between N1 and N2 for a position on the hue circle: rising over the
// first sixth, at N2 up to the half, falling until two thirds, and at N1 for the rest. With N1 = 0
// and N2 = 240, hue 20 gives 120.
rtl::Integer HueToRGB(rtl::Integer N1, rtl::Integer N2, rtl::Integer Hue) {
  // The caller shifts a hue by at most a third of the circle, so a single correction in either
  // direction is enough.
  if (Hue < 0) Hue += kHLSMax;
  if (Hue > kHLSMax) Hue -= kHLSMax;
  if (Hue < kHLSMax / 6) return N1 + ((N2 - N1) * Hue + kHLSMax / 12) / (kHLSMax / 6);
  if (Hue < kHLSMax / 2) return N2;
  if (Hue < kHLSMax * 2 / 3) return N1 + ((N2 - N1) * (kHLSMax * 2 / 3 - Hue) + kHLSMax / 12) / (kHLSMax / 6);
  return N1;
}

// The reverse of RGBToHLS. For H = 0, L = 120, S = 240 the levels are m2 = 240 and m1 = 0, which
// gives back (255, 0, 0).
TColor HLSToRGB(const THLS& HLS) {
  if (HLS.S == 0) {
    // This division truncates, so a grey can come back slightly darker: 128 becomes luminance 120
    // and returns as 127.
    const auto grey = static_cast<rtl::Byte>(HLS.L * kRGBMax / kHLSMax);
    return RGB(grey, grey, grey);
  }
  // The upper channel level; m1 below is the lower one, placed so that the two average to L.
  const rtl::Integer m2 = HLS.L <= kHLSMax / 2 ? (HLS.L * (kHLSMax + HLS.S) + kHLSMax / 2) / kHLSMax
                                               : HLS.L + HLS.S - (HLS.L * HLS.S + kHLSMax / 2) / kHLSMax;
  const rtl::Integer m1 = 2 * HLS.L - m2;
  const auto channel = [&](rtl::Integer Hue) {
    // The clamp keeps a rounding excess from wrapping around when the result is narrowed to a
    // byte.
    return static_cast<rtl::Byte>(
        std::clamp<rtl::Integer>((HueToRGB(m1, m2, Hue) * kRGBMax + kHLSMax / 2) / kHLSMax, 0, kRGBMax));
  };
  // The three channels read the same curve a third of the circle apart: red ahead of the hue, blue
  // behind it.
  return RGB(channel(HLS.H + kHLSMax / 3), channel(HLS.H), channel(HLS.H - kHLSMax / 3));
}

}  // namespace

// A positive Value lightens and a negative one darkens, on the scale of 0 to 240. Pure red with 60
// goes from luminance 120 to 180 and becomes (255, 128, 128); with -120 it becomes black. Beyond
// the ends of the scale the luminance stops at black or white.
TColor GetShadowColor(TColor Color, rtl::Integer Value) {
  THLS hls = RGBToHLS(ColorToRGB(Color));
  hls.L = std::clamp<rtl::Integer>(hls.L + Value, 0, kHLSMax);
  return HLSToRGB(hls);
}

// Compares the value as it stands, without resolving system colours, so a system colour keeps its
// own name even if its RGB value matches another entry. Ident is left untouched when nothing
// matches.
bool ColorToIdent(TColor Color, rtl::String& Ident) {
  for (const auto& entry : kColorNames) {
    if (entry.Color == Color) {
      Ident = entry.Name;
      return true;
    }
  }
  return false;
}

// Letter case does not matter. Color is left untouched when the name is unknown.
bool IdentToColor(rtl::StringView Ident, TColor& Color) {
  for (const auto& entry : kColorNames) {
    if (rtl::SameText(Ident, entry.Name)) {
      Color = entry.Color;
      return true;
    }
  }
  return false;
}

// A colour without a name is written as a dollar sign and eight hex digits, a form that
// StringToColor passes on to StrToInt.
rtl::String ColorToString(TColor Color) {
  rtl::String ident;
  return ColorToIdent(Color, ident) ? ident : u"$" + rtl::IntToHex(Color, 8);
}

// Names are tried first; any other text is left to StrToInt, which also decides what happens with
// text that is not a number.
TColor StringToColor(rtl::StringView S) {
  TColor color = 0;
  return IdentToColor(S, color) ? color : rtl::StrToInt(S);
}

}  // namespace pantil
