// The svg and math elements in which a browser reads HTML again, each
// language's own: a name of the other language's list is no HTML there.
#pragma once

#include <string_view>

#include "platform/rtl/sysutils.h"

namespace markdesk {

inline constexpr std::u16string_view kHtmlInSvg[] = {u"foreignObject", u"desc", u"title"};
inline constexpr std::u16string_view kHtmlInMath[] = {u"mi", u"mo", u"mn", u"ms", u"mtext"};
// The elements of math's that those of kHtmlInMath keep math's.
inline constexpr std::u16string_view kMathInMathText[] = {u"mglyph", u"malignmark"};

// Whether an annotation-xml of this encoding holds HTML.
inline bool IsHtmlEncoding(rtl::StringView Encoding) {
  return rtl::SameText(Encoding, u"text/html") || rtl::SameText(Encoding, u"application/xhtml+xml");
}

}  // namespace markdesk
