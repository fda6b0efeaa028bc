// Which names are the designer's markers, and how a name of the page's own
// that would read as one travels through the designer.
#pragma once

#include "platform/rtl/sysutils.h"

namespace markdesk {

// The designer's markers are named with "quor_" first, in any letter case;
// "quor_" anywhere else in a name is the page's.
bool IsMarkerName(rtl::StringView Name);

// A name of the page's own that begins with "quor_" would read as a marker
// when the page comes back from the browser: it travels with one "_" before
// it, and so does one that begins with "_"s and "quor_" already, so that each
// name comes back as the page writes it and none is read as a marker.
rtl::String CarriedName(rtl::StringView PageName);
// The page's name Name carries; a name that carries none as it is.
rtl::String PageName(rtl::StringView Name);

}  // namespace markdesk
