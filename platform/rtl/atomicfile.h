// Whole-file reads and writes. Every file the system writes is written whole
// or not at all: the bytes go to a sibling temporary file that is flushed and
// then renamed over the target, so a failed save leaves the old file intact.
// The temporary file is the target's name followed by ".saving~"; saves of
// one target take turns on it (a lock on it is held until its rename), and
// one that a killed save left behind is taken over by the next save of the
// same target. No save reads the folder: a thousand saves into one folder
// cost a thousand times one.
#pragma once

#include <ctime>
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
// As the two above; the file bears Modified as its last-write time from the moment
// it has its name (the time is set before the rename), so no stop on the way
// leaves the new content under the time of the write.
void WriteFileAtomically(StringView fileName, std::string_view bytes, const timespec& modified);
void WriteFileAtomically(StringView fileName, const std::function<void(TStream&)>& fill, const timespec& modified);
// Copies Source to Dest whole or not at all, the copy bearing Source's
// last-write time from the moment it has its name. Raises EFOpenError when
// Source cannot be read, else as WriteFileAtomically.
void CopyFileKeepingDate(StringView source, StringView dest);
// The file's present content (none when it does not exist) followed by
// bytes, written whole or not at all as above; the old content is copied a
// block at a time, never held in memory. Raises as WriteFileAtomically.
void AppendFileAtomically(StringView fileName, std::string_view bytes);
// Raises EFOpenError naming the file when the file cannot be read or is no
// regular file.
std::string ReadFileBytes(StringView fileName);

}  // namespace rtl
