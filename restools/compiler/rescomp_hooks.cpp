// The file operations the bridge puts into the core's hook table: the host's
// function when it gives one, else the C library's.
#include <fcntl.h>
#include <unistd.h>

#include "restools/compiler/rescomp.h"
#include "restools/compiler/rescomp_host.h"

namespace rescomp {

namespace {

// The open flags the core's C run time was given, in that run time's terms:
// binary (0x8000), random access (0x10) and read-write (2). The bit 0x40 of
// the plain open means delete-on-close there; the compiler's inputs must
// never be deleted, so that open is a plain read-only one here.
constexpr int kOpenReadFlags = 0x8040;
constexpr int kOpenStandardFlags = 0x8012;
constexpr int kReadWrite = 0x0002;

// A new file is an ordinary one, readable and writable as the umask allows.
constexpr mode_t kCreateMode = 0666;

// Only the access mode carries over: every file is binary here, and the
// access-pattern and delete-on-close bits are not honoured.
int PosixOpenFlags(int runTimeFlags) {
  return ((runTimeFlags & kReadWrite) != 0 ? O_RDWR : O_RDONLY) | O_CLOEXEC;
}

std::int32_t OpenFile(const char* fileName, int runTimeFlags) {
  return fileName == nullptr ? -1 : ::open(fileName, PosixOpenFlags(runTimeFlags));
}

}  // namespace

}  // namespace rescomp

using rescomp::Host;

extern "C" {

RESCOMP_API int32_t IDEOpenRead(const char* fileName) {
  return Host().Open ? Host().Open(fileName) : rescomp::OpenFile(fileName, rescomp::kOpenReadFlags);
}

RESCOMP_API int32_t IDEOpenStandardFile(const char* fileName) {
  return Host().Open ? Host().Open(fileName) : rescomp::OpenFile(fileName, rescomp::kOpenStandardFlags);
}

RESCOMP_API int32_t IDECreateStandardFile(const char* fileName) {
  if (Host().Create) return Host().Create(fileName);
  return fileName == nullptr ? -1 : ::creat(fileName, rescomp::kCreateMode);
}

RESCOMP_API int32_t IDECloseFile(int32_t handle) {
  return Host().Close ? Host().Close(handle) : ::close(handle);
}

RESCOMP_API int32_t IDESeekFile(int32_t handle, int32_t offset, int32_t origin) {
  if (Host().Seek) return Host().Seek(handle, offset, origin);
  return static_cast<int32_t>(::lseek(handle, offset, origin));
}

RESCOMP_API int32_t IDEReadFile(int32_t handle, void* buffer, int32_t count) {
  if (Host().Read) return Host().Read(handle, buffer, count);
  return count < 0 ? -1 : static_cast<int32_t>(::read(handle, buffer, static_cast<size_t>(count)));
}

RESCOMP_API int32_t IDEWriteFile(int32_t handle, const void* buffer, int32_t count) {
  if (Host().Write) return Host().Write(handle, buffer, count);
  return count < 0 ? -1 : static_cast<int32_t>(::write(handle, buffer, static_cast<size_t>(count)));
}

}  // extern "C"
