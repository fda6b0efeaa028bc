// Keyboard shortcuts of menu items and actions: a virtual-key code in the
// low byte and the modifier keys as the bits scShift, scCtrl and scAlt, and
// their English text ("Ctrl+S", "F3", "Shift+Ctrl+F").
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

using TShortCut = rtl::Word;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// 0 when Key does not fit in a byte.
TShortCut ShortCut(rtl::Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, rtl::Word& Key, TShiftState& Shift);
// The modifiers in the order "Shift+", "Ctrl+", "Alt+", then the key's name:
// letters and digits as themselves, "F1".."F24", "BkSp", "Tab", "Enter",
// "Esc", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right",
// "Down", "Ins", "Del", "Num 0".."Num 9", "Num *", "Num +", "Num -",
// "Num Del", "Num /" and the punctuation keys of the US keyboard (";", "=",
// ",", "-", ".", "/", "`", "[", "\", "]", "'"). "" for 0 or a key without a
// name.
rtl::String ShortCutToText(TShortCut ShortCut);
// The reverse of ShortCutToText, modifiers in any order and letter case
// ignored; 0 for text that names no shortcut.
TShortCut TextToShortCut(rtl::StringView Text);

}  // namespace pantil
