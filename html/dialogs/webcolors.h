// The named web colours the colour combo boxes offer (table in
// webcolors.inc), and conversions between colour texts and colours.
#pragma once

#include <optional>
#include <vector>

#include "platform/pantil/graphics_colors.h"
#include "platform/rtl/system.h"

namespace markpanels {

// Every web colour's name starts with this prefix.
inline const rtl::String kWebColorPrefix = u"clWeb";

using pantil::TColor;
using rtl::String;
using rtl::StringView;

struct TWebColor {
  String Name;  // "clWeb" and the colour's name
  TColor Value;
};

// The 138 named colours, in the order of the table.
const std::vector<TWebColor>& WebNamedColors();

// A name (with or without "clWeb", any letter case) or "#rrggbb"; none for
// any other text.
std::optional<TColor> WebColorStrToColor(StringView Text);
// The colour's name ("clWeb…"), or "#rrggbb" for a colour without one.
String ColorToWebColorName(TColor Color);
// The colour as "#rrggbb" (upper-case digits), whatever its name.
String ColorToWebHex(TColor Color);

}  // namespace markpanels
