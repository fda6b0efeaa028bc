// Whole-file reads and writes. Every file the system writes is written whole
// or not at all: the bytes go to a sibling temporary file that is flushed and
// then renamed over the target, so a failed save leaves the old file intact.
// The temporary file is named after the target: "<target>.tmp" and six
// letters or digits. One that a save killed before its rename left behind is
// removed by the next save of the same target.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/system.h"

namespace rtl {

// Raises EFCreateError naming the file when the file cannot be written, and
// before anything is written when it exists and is read-only or no regular
// file (see CheckReplaceable).
void WriteFileAtomically(StringView fileName, std::string_view bytes);
class TStream;

// Writes the file whole or not at all as above, with what Fill writes into
// the stream it is given: the bytes go on to the temporary file as they come,
// so a large file is never held in memory whole. The stream only writes
// forwards (emptying it while nothing is written is allowed, reading gives
// nothing). When Fill raises, the file stays as it was and the exception
// passes on; a failed write raises as WriteFileAtomically.
void WriteFileAtomically(StringView fileName, const std::function<void(TStream&)>& fill);
// The file's present content (none when it does not exist) followed by
// bytes, written whole or not at all as above; the old content is copied a
// block at a time, never held in memory. Raises as WriteFileAtomically.
void AppendFileAtomically(StringView fileName, std::string_view bytes);
// Raises EFOpenError naming the file when the file cannot be read or is no
// regular file.
std::string ReadFileBytes(StringView fileName);

}  // namespace rtl
