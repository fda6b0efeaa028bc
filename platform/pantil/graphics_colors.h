// Colours: a 32-bit value laid out as $00BBGGRR (red in the lowest byte); a
// negative value names a system colour (the high bit set, the system colour's
// index in the lowest byte). Conversions between colours, their names and
// their red, green and blue parts.
#pragma once

#include "platform/rtl/system.h"

namespace pantil {

using TColor = rtl::Integer;

// The indexes of the system colours.
inline constexpr rtl::Integer COLOR_SCROLLBAR = 0;
inline constexpr rtl::Integer COLOR_BACKGROUND = 1;
inline constexpr rtl::Integer COLOR_ACTIVECAPTION = 2;
inline constexpr rtl::Integer COLOR_INACTIVECAPTION = 3;
inline constexpr rtl::Integer COLOR_MENU = 4;
inline constexpr rtl::Integer COLOR_WINDOW = 5;
inline constexpr rtl::Integer COLOR_WINDOWFRAME = 6;
inline constexpr rtl::Integer COLOR_MENUTEXT = 7;
inline constexpr rtl::Integer COLOR_WINDOWTEXT = 8;
inline constexpr rtl::Integer COLOR_CAPTIONTEXT = 9;
inline constexpr rtl::Integer COLOR_ACTIVEBORDER = 10;
inline constexpr rtl::Integer COLOR_INACTIVEBORDER = 11;
inline constexpr rtl::Integer COLOR_APPWORKSPACE = 12;
inline constexpr rtl::Integer COLOR_HIGHLIGHT = 13;
inline constexpr rtl::Integer COLOR_HIGHLIGHTTEXT = 14;
inline constexpr rtl::Integer COLOR_BTNFACE = 15;
inline constexpr rtl::Integer COLOR_BTNSHADOW = 16;
inline constexpr rtl::Integer COLOR_GRAYTEXT = 17;
inline constexpr rtl::Integer COLOR_BTNTEXT = 18;
inline constexpr rtl::Integer COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr rtl::Integer COLOR_BTNHIGHLIGHT = 20;
inline constexpr rtl::Integer COLOR_3DDKSHADOW = 21;
inline constexpr rtl::Integer COLOR_3DLIGHT = 22;
inline constexpr rtl::Integer COLOR_INFOTEXT = 23;
inline constexpr rtl::Integer COLOR_INFOBK = 24;
inline constexpr rtl::Integer COLOR_HOTLIGHT = 26;
inline constexpr rtl::Integer COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr rtl::Integer COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr rtl::Integer COLOR_MENUHILIGHT = 29;
inline constexpr rtl::Integer COLOR_MENUBAR = 30;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);

inline constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR;
inline constexpr TColor clBackground = clSystemColor | COLOR_BACKGROUND;
inline constexpr TColor clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION;
inline constexpr TColor clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION;
inline constexpr TColor clMenu = clSystemColor | COLOR_MENU;
inline constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
inline constexpr TColor clWindowFrame = clSystemColor | COLOR_WINDOWFRAME;
inline constexpr TColor clMenuText = clSystemColor | COLOR_MENUTEXT;
inline constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
inline constexpr TColor clCaptionText = clSystemColor | COLOR_CAPTIONTEXT;
inline constexpr TColor clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER;
inline constexpr TColor clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER;
inline constexpr TColor clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE;
inline constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
inline constexpr TColor clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT;
inline constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
inline constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
inline constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
inline constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
inline constexpr TColor clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT;
inline constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
inline constexpr TColor cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW;
inline constexpr TColor cl3DLight = clSystemColor | COLOR_3DLIGHT;
inline constexpr TColor clInfoText = clSystemColor | COLOR_INFOTEXT;
inline constexpr TColor clInfoBk = clSystemColor | COLOR_INFOBK;
inline constexpr TColor clHotLight = clSystemColor | COLOR_HOTLIGHT;
inline constexpr TColor clGradientActiveCaption = clSystemColor | COLOR_GRADIENTACTIVECAPTION;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | COLOR_GRADIENTINACTIVECAPTION;
inline constexpr TColor clMenuHighlight = clSystemColor | COLOR_MENUHILIGHT;
inline constexpr TColor clMenuBar = clSystemColor | COLOR_MENUBAR;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = clSilver;
inline constexpr TColor clDkGray = clGray;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// What a pixel read answers where there is no pixel.
inline constexpr TColor CLR_INVALID = static_cast<TColor>(0xFFFFFFFFu);

constexpr TColor RGB(rtl::Byte R, rtl::Byte G, rtl::Byte B) {
  return static_cast<TColor>(R | (G << 8) | (B << 16));
}
constexpr rtl::Byte GetRValue(TColor Color) {
  return static_cast<rtl::Byte>(Color & 0xFF);
}
constexpr rtl::Byte GetGValue(TColor Color) {
  return static_cast<rtl::Byte>((Color >> 8) & 0xFF);
}
constexpr rtl::Byte GetBValue(TColor Color) {
  return static_cast<rtl::Byte>((Color >> 16) & 0xFF);
}

// The colour of a system colour index, from a fixed table of the classic
// desktop scheme (button face $C8D0D4, highlight $6A240A, window $FFFFFF,
// info background $E1FFFF ...); 0 for an index without a colour.
TColor GetSysColor(rtl::Integer Index);
// System colours become their RGB value (GetSysColor of the low byte); every
// other value is returned unchanged.
TColor ColorToRGB(TColor Color);

// The colour (a system colour taken as its RGB value) with its luminance
// moved by Value on the 0..240 scale of hue, luminance and saturation,
// kept within that scale: a shade darker for a negative Value, lighter for
// a positive one.
TColor GetShadowColor(TColor Color, rtl::Integer Value = -50);

// The colour's name ("clRed", "clBtnFace") when it has one, else "$" and
// eight upper-case hexadecimal digits of its value ("$00123456").
rtl::String ColorToString(TColor Color);
// A colour's name (letter case ignored) or an integer as StrToInt reads it
// ("$00FF0000", "255", "-2147483633"); anything else raises EConvertError.
TColor StringToColor(rtl::StringView S);
// The name of a colour that has one; false otherwise.
bool ColorToIdent(TColor Color, rtl::String& Ident);
// The colour of a name, letter case ignored; false for an unknown name.
bool IdentToColor(rtl::StringView Ident, TColor& Color);

}  // namespace pantil
