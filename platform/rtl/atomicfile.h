// Whole-file reads and writes. Every file the system writes is written whole
// or not at all: the bytes go to a sibling temporary file that is flushed and
// then renamed over the target, so a failed save leaves the old file intact.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/system.h"

namespace rtl {

// Raises EFCreateError naming the file when the file cannot be written.
void WriteFileAtomically(StringView fileName, std::string_view bytes);
// Raises EFOpenError naming the file when the file cannot be read.
std::string ReadFileBytes(StringView fileName);

}  // namespace rtl
