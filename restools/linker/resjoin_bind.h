// Binding the linked resource section into an executable image, or removing
// the image's resource section. The new image is written to a temporary file
// beside its target and renamed over it only when it is complete, so the
// target is never lost or left half written.
#pragma once

#include <cstdint>

#include "restools/linker/resjoin_host.h"
#include "restools/linker/resjoin_link.h"

namespace resjoin {

// Answers what BindToExe and RemoveFromExe answer. Errors after the image is
// read are left pending.
std::int32_t BindImage(const THost& host, TLink& link, TResjoinParams& params, bool bind);

}  // namespace resjoin
