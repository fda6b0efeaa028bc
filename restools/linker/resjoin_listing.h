// How types and names of resources read in messages, and the verbose listing
// of the merged resources.
#pragma once

#include "platform/rtl/system.h"
#include "restools/linker/resjoin_link.h"
#include "restools/linker/resjoin_messages.h"

namespace resjoin {

// The standard ordinal types by their message texts, other ordinals as user
// defined, strings as they are.
rtl::String TypeName(const TResId& type);
// A string, or the ordinal in decimal.
rtl::String IdName(const TResId& name);

// One line per resource with its file, size, flags and language (verbose only).
void ListResources(const TMessages& messages, const TLink& link);

}  // namespace resjoin
