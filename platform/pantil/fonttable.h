// The screen's installed fonts, each with whether it is a TrueType font, and
// the metrics of a font as the screen sets it: what a program asks to tell
// outline fonts from bitmap ones.
#pragma once

#include <vector>

#include "platform/pantil/graphics_fonts.h"

namespace pantil {

// The pitch-and-family bit of an outline (TrueType) font.
inline constexpr rtl::Byte TMPF_TRUETYPE = 4;

struct TInstalledFont {
  rtl::String Name;
  bool TrueType;
};

// The installed fonts, by name.
const std::vector<TInstalledFont>& InstalledFonts();

struct TTextMetric {
  rtl::Integer tmHeight = 0;
  rtl::Integer tmAveCharWidth = 0;
  rtl::Byte tmPitchAndFamily = 0;
};

// The metrics of Font as the screen sets it: a face it does not have (letter
// case ignored) is set in the font mapper's choice, Arial.
TTextMetric GetTextMetrics(const TFontData& Font);

}  // namespace pantil
