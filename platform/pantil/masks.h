// File masks: '*' matches any run of characters, '?' any one character and
// '[...]' one character of a set ('a-z' a range, a leading '!' the
// complement). Letter case is ignored, as file names compare.
#pragma once

#include "platform/rtl/system.h"

namespace pantil {

bool MatchesMask(rtl::StringView Filename, rtl::StringView Mask);

}  // namespace pantil
