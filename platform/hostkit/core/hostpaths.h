// The host's path layer. Project data keeps the Windows-style paths it was
// written with ("C:\P\App.mqproj", "\\srv\share\x.txt") as text: names are
// compared, shown and stored exactly as they came. Only where the host
// touches the file system is a name mapped, by MapHostPath, onto a folder
// of this system (see README.md beside this file).
#pragma once

#include "platform/rtl/system.h"

namespace hostkit {

// The folder that Windows drives and network shares are mapped below; empty
// (the default) stands for "/".
const rtl::String& HostPathRoot();
void SetHostPathRoot(const rtl::String& Folder);

// "X:\a\b" -> <root>/x/a/b, "\\srv\share\a" -> <root>/unc/srv/share/a,
// "\a" (rooted, no drive) -> <root>/c/a; any other name has its backslashes
// turned into slashes (a POSIX name passes unchanged).
rtl::String MapHostPath(const rtl::String& Path);

}  // namespace hostkit
