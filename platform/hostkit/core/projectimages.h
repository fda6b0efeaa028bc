// The images the host's project tree shows for files of a kind: a package
// names the image of its file extensions in the host's image list.
#pragma once

#include "platform/rtl/system.h"

namespace hostkit {

// Extension with its dot (".htm"), letter case ignored. The running host
// forgets the images when it ends.
void RegisterDefaultImageIndex(const rtl::String& Extension, rtl::Integer ImageIndex);
// The image registered for Extension; -1 when none.
rtl::Integer DefaultImageIndex(const rtl::String& Extension);

}  // namespace hostkit
