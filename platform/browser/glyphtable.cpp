/*
 * Writes the glyph entries out as one marked-up text: each field stands between its own opening
 * and closing marks, and each entry ends with a mark of its own.
 */
#include "platform/browser/glyphtable.h"

#include "platform/rtl/sysutils.h"

namespace browser {

rtl::String TGlyphTable::Text() const {
  rtl::String text;
  const auto field = [&text](rtl::StringView Value) {
    text += u"%%";
    text += Value;
    text += u"^^";
  };
  for (const Entry& e : entries_) {
    field(e.TagName);
    field(e.ImageURL);
    for (rtl::Integer n : {e.TagType, e.Alignment, e.Positioning, e.Direction, e.Width, e.Height})
      field(rtl::IntToStr(n));
    text += u"**";
  }
  return text;
}

}  // namespace browser
