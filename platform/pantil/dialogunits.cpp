/*
 * Derives the dialog units from measured text; 52 letters 340 pixels wide give X = 6.
 */
#include "platform/pantil/dialogunits.h"

namespace pantil {

TDialogUnits DialogUnits(const TFontData& Font) {
  const TSize letters = MeasureText(Font, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return {letters.cx / 52, letters.cy};
}

}  // namespace pantil
