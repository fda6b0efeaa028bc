// The callback object the bridge gives the core: it passes the core's
// messages and progress to the host for one compilation.
#pragma once

#include <string>

#include "restools/compiler/rescomp_com.h"

namespace rescomp {

// A new callback object with one reference. Report false silences it;
// FileName is the compiled file, which progress calls show.
TComRef<IRcCallback> NewCallback(bool report, std::string fileName);

}  // namespace rescomp
