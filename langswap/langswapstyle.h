// The visual style the switcher wears: a style file of the class library,
// carried zlib-compressed among the program's resources. Its first section
// names the style ("[Style]", "Name=..."); the rest (colours) is for a class
// library that paints, which this headless one does not.
#pragma once

#include "platform/rtl/exceptions.h"

namespace langswap {

using rtl::Exception;
RTL_DECLARE_EXCEPTION(EStyleError, Exception);

inline const rtl::String kStyleTitle = u"Granite Dusk";

// Inflates the style resource and makes it the active style when it is the
// style named StyleName. Raises EResNotFound for a missing resource and
// EStyleError for damaged data or a style of another name.
void SetStyleFromResource(const rtl::String& StyleName);
// The name of the active style; empty before one was set.
const rtl::String& ActiveStyleName();

// Program start: sets the carried style, showing the class library's error
// box when that fails.
void ApplyCarriedStyle();

}  // namespace langswap
