// The shared message catalogue of the translation environment: every
// user-visible text that is not part of a form.
#pragma once

#include "platform/rtl/system.h"

namespace uvobase {

inline const rtl::String sUnknown = u"<未知>";

}  // namespace uvobase
