// File-version helper: the fixed version an executable image carries, as
// text.
#pragma once

#include "platform/rtl/system.h"

namespace langswap {

class ApplicationEx {
 public:
  // "major.minor.release.build" from the file's fixed version; empty when the
  // file is missing, no executable image or without version information;
  // "-1" when its version information is damaged.
  static rtl::String FileVersionToString(const rtl::String& FileName);
};

}  // namespace langswap
