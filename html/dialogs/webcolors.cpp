/*
 * Holds the table of named colours and converts between its entries, "#rrggbb" text and TColor,
 * which has red and blue the other way round. Lookups run through the table in order and names are
 * compared without regard to case.
 */
#include "html/dialogs/webcolors.h"

#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace markpanels {

namespace {

// The table's #rrggbb as a colour (blue in the high byte).
constexpr TColor FromRGB(unsigned RGB) {
  // 0xFF8000 becomes 0x0080FF: red and blue trade places and green stays.
  return static_cast<TColor>(((RGB & 0xFF) << 16) | (RGB & 0xFF00) | ((RGB >> 16) & 0xFF));
}

}  // namespace

const std::vector<TWebColor>& WebNamedColors() {
  static const std::vector<TWebColor> colors = {
#define WEB_COLOR(name, rgb) {kWebColorPrefix + name, FromRGB(rgb)},
#include "html/dialogs/webcolors.inc"
#undef WEB_COLOR
  };
  return colors;
}

std::optional<TColor> WebColorStrToColor(StringView Text) {
  const String text = rtl::Trim(Text);
  if (text.size() == 7 && text[0] == u'#') {
    rtl::Integer rgb = 0;
    // The digits are checked first, so that only six plain hex digits reach the conversion, where
    // "$" marks them as hexadecimal.
    if (text.find_first_not_of(u"0123456789abcdefABCDEF", 1) != String::npos ||
        !rtl::TryStrToInt(u"$" + text.substr(1), rgb)) {
      return std::nullopt;
    }
    return FromRGB(static_cast<unsigned>(rgb));
  }
  const bool prefixed =
      text.size() >= kWebColorPrefix.size() && rtl::SameText(text.substr(0, kWebColorPrefix.size()), kWebColorPrefix);
  // Both "Red" and "clWebRed" are looked up as "clWebRed".
  const String name = prefixed ? text : kWebColorPrefix + text;
  for (const TWebColor& c : WebNamedColors()) {
    if (rtl::SameText(c.Name, name)) return c.Value;
  }
  return std::nullopt;
}

String ColorToWebColorName(TColor Color) {
  for (const TWebColor& c : WebNamedColors()) {
    if (c.Value == Color) return c.Name;
  }
  return ColorToWebHex(Color);
}

String ColorToWebHex(TColor Color) {
  const unsigned bgr = static_cast<unsigned>(Color);
  return u"#" +
         rtl::IntToHex(static_cast<rtl::Integer>(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF)), 6);
}

}  // namespace markpanels
