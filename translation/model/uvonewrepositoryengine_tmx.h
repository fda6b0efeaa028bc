// The time stamps of the repository's TMX header: UTC in the fixed form
// "20121231T235959Z", which does not depend on anybody's regional settings.
#pragma once

#include "platform/rtl/system.h"

namespace uvobase {

using namespace rtl;

String DateTimeToTMXStamp(TDateTime UTC);
// Reads the fixed form and the form with a separator between hours, minutes
// and seconds ("20121231T23:59:59Z", written by earlier releases with the
// user's time separator); false for anything else.
bool TryTMXStampToDateTime(StringView Stamp, TDateTime& UTC);

}  // namespace uvobase
