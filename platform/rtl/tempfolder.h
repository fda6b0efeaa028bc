// A folder of temporary files that belongs to this process alone: made on
// first use below the system's temporary directory with a name nobody can
// predict, readable only by its owner (mode 0700), and removed when the
// process ends once it is empty. Files in it are created exclusively, so a
// name never reaches a file or link somebody else placed there.
#pragma once

#include <string_view>

#include "platform/rtl/system.h"

namespace rtl {

// The folder with its trailing delimiter. Raises EInOutError when it cannot
// be made.
String PrivateTempDir();
// Creates FileName, which must not exist yet, and writes Bytes into it.
// Raises EFCreateError naming the file when it exists or cannot be written.
void WriteNewFile(StringView FileName, std::string_view Bytes);

}  // namespace rtl
