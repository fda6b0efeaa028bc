// Dialog units, the measure dialogs are laid out in so that they grow with
// their font: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its character height.
#pragma once

#include "platform/pantil/graphics_fonts.h"

namespace pantil {

struct TDialogUnits {
  // The average character width: the width of the 52 letters "A" to "Z" and
  // "a" to "z" divided by 52 (rounded down).
  rtl::Integer X = 0;
  // The character height: the height of those letters.
  rtl::Integer Y = 0;

  // Units dialog units across and down, in pixels: MulDiv(Units, X, 4) and
  // MulDiv(Units, Y, 8), rounded to the nearest pixel.
  rtl::Integer Horz(rtl::Integer Units) const { return MulDiv(Units, X, 4); }
  rtl::Integer Vert(rtl::Integer Units) const { return MulDiv(Units, Y, 8); }
};

TDialogUnits DialogUnits(const TFontData& Font);
inline TDialogUnits DialogUnits(const TFont& Font) {
  return DialogUnits(Font.Data());
}

}  // namespace pantil
