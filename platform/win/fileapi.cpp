/*
 * Files are opened, queried and closed here through handles that stand for Linux descriptors.
 * CreateFileW turns access and disposition into open flags, refuses what is not a regular file and
 * enters the descriptor in one process-wide, mutex-guarded table. The time and size calls look the
 * handle up there, and CloseHandle takes it out. The attribute calls work on names instead,
 * reading and changing permission bits.
 */
#include "platform/win/fileapi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/rtl/fileutils.h"
#include "platform/win/timezone.h"

namespace win {

namespace {

constexpr std::int64_t kNanosecondsPerTick = 100;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The requested rights stay beside the descriptor because SetFileTime checks them later.
struct OpenFile {
  int fd = -1;
  DWORD access = 0;
};

// The open handles. Values are issued once and never reused, so a stale
// handle is refused rather than reaching a file opened later.
class HandleTable {
 public:
  HANDLE Add(OpenFile file) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Stepping before the insert makes 4 the first handle, so neither 0 nor INVALID_HANDLE_VALUE
    // is issued.
    next_ += 4;
    files_.emplace(next_, file);
    return HANDLE{next_};
  }
  // Returns a copy, so the lock covers the look-up and not the system call that follows it.
  std::optional<OpenFile> Find(HANDLE handle) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(static_cast<std::intptr_t>(handle));
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  // Look-up and erase share one lock: of two threads closing the same handle, one gets the
  // descriptor and the other gets nothing.
  std::optional<OpenFile> Remove(HANDLE handle) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(static_cast<std::intptr_t>(handle));
    if (it == files_.end()) return std::nullopt;
    const OpenFile file = it->second;
    files_.erase(it);
    return file;
  }

 private:
  std::mutex mutex_;
  std::map<std::intptr_t, OpenFile> files_;
  std::intptr_t next_ = 0;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

std::string FileNameOf(LPCWSTR fileName) {
  return rtl::StringToUtf8(fileName);
}

// Non-blocking, so that opening a pipe or a device never waits: such files
// are refused once open, and regular files ignore the flag.
std::optional<int> OpenFlags(DWORD access, DWORD disposition) {
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (access & (GENERIC_READ | GENERIC_WRITE)) {
    case GENERIC_READ | GENERIC_WRITE:
      flags |= O_RDWR;
      break;
    case GENERIC_WRITE:
      flags |= O_WRONLY;
      break;
    case GENERIC_READ:
      flags |= O_RDONLY;
      break;
    default:
      // O_PATH ignores O_CREAT, so a handle without access cannot make a file.
      if (disposition != OPEN_EXISTING) return std::nullopt;
      flags |= O_PATH;
  }
  switch (disposition) {
    case CREATE_ALWAYS:
      return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
      return flags | O_CREAT;
    case OPEN_EXISTING:
      return flags;
    default:
      return std::nullopt;
  }
}

// A null target counts as success, which lets GetFileTime pass its optional arguments straight
// through. Fractions of a tick are dropped: 250 ns adds 2 ticks.
bool StoreTime(const statx_timestamp& time, FILETIME* target) {
  if (target == nullptr) return true;
  std::int64_t ticks = 0;
  // A time before FILETIME's zero point in 1601 gives negative ticks and fails, as does one too
  // large for 64 bits.
  if (__builtin_mul_overflow(time.tv_sec, FileTimeTicksPerSecond, &ticks) ||
      __builtin_add_overflow(ticks, FileTimeUnixEpoch + time.tv_nsec / kNanosecondsPerTick, &ticks) || ticks < 0) {
    return false;
  }
  *target = QuadWordToFileTime(static_cast<QWORD>(ticks));
  return true;
}

// The time to set for one FILETIME argument: UTIME_OMIT for null or zero.
std::optional<timespec> TimeToSet(const FILETIME* time) {
  timespec result{.tv_sec = 0, .tv_nsec = UTIME_OMIT};
  const QWORD value = time != nullptr ? FileTimeToQuadWord(*time) : 0;
  if (value == 0) return result;
  // A larger value would turn negative in the signed cast below.
  if (value > static_cast<QWORD>(INT64_MAX)) return std::nullopt;
  const auto ticks = static_cast<std::int64_t>(value);
  result.tv_sec = (ticks - FileTimeUnixEpoch) / FileTimeTicksPerSecond;
  result.tv_nsec = (ticks - FileTimeUnixEpoch) % FileTimeTicksPerSecond * kNanosecondsPerTick;
  // Division rounds toward zero, but tv_nsec must not be negative. One tick before the Unix epoch
  // gives 0 s and -100 ns, which becomes -1 s and 999,999,900 ns.
  if (result.tv_nsec < 0) {
    result.tv_sec -= 1;
    result.tv_nsec += FileTimeTicksPerSecond * kNanosecondsPerTick;
  }
  return result;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                   const SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD /*dwFlagsAndAttributes*/, HANDLE /*hTemplateFile*/) {
  const std::optional<int> flags = OpenFlags(dwDesiredAccess, dwCreationDisposition);
  if (lpFileName == nullptr || !flags) return INVALID_HANDLE_VALUE;
  const int fd = ::open(FileNameOf(lpFileName).c_str(), *flags, 0666);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  struct stat info {};
  // The descriptor is not in the table yet, so a refusal has to close it here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  return Handles().Add(OpenFile{.fd = fd, .access = dwDesiredAccess});
}

BOOL CloseHandle(HANDLE hObject) {
  // The entry goes before the descriptor is closed, so the handle is invalid afterwards even when
  // close reports an error.
  const std::optional<OpenFile> file = Handles().Remove(hObject);
  return file && ::close(file->fd) == 0 ? TRUE : FALSE;
}

BOOL GetFileTime(HANDLE hFile, FILETIME* lpCreationTime, FILETIME* lpLastAccessTime, FILETIME* lpLastWriteTime) {
  const std::optional<OpenFile> file = Handles().Find(hFile);
  struct statx info {};
  if (!file || ::statx(file->fd, "", AT_EMPTY_PATH, STATX_ATIME | STATX_MTIME | STATX_BTIME, &info) != 0) {
    return FALSE;
  }
  // Requesting STATX_BTIME does not guarantee it; stx_mask tells what was delivered.
  const statx_timestamp& creation = (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_mtime;
  // Stops at the first time that does not fit, so earlier targets may already be written when
  // FALSE is returned.
  return StoreTime(creation, lpCreationTime) && StoreTime(info.stx_atime, lpLastAccessTime) &&
                 StoreTime(info.stx_mtime, lpLastWriteTime)
             ? TRUE
             : FALSE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME* /*lpCreationTime*/, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime) {
  const std::optional<OpenFile> file = Handles().Find(hFile);
  // futimens goes by file ownership and would accept a read-only descriptor, so the access rule is
  // enforced here.
  if (!file || (file->access & GENERIC_WRITE) == 0) return FALSE;
  const std::optional<timespec> access = TimeToSet(lpLastAccessTime);
  const std::optional<timespec> write = TimeToSet(lpLastWriteTime);
  // Both times are converted before either is set, so one bad value leaves the file unchanged.
  if (!access || !write) return FALSE;
  const timespec times[2] = {*access, *write};
  return ::futimens(file->fd, times) == 0 ? TRUE : FALSE;
}

DWORD GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh) {
  const std::optional<OpenFile> file = Handles().Find(hFile);
  struct stat info {};
  if (!file || ::fstat(file->fd, &info) != 0) return INVALID_FILE_SIZE;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // A size of 5,368,709,120 bytes gives 1 here and 1,073,741,824 as the result.
  if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size);
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  struct stat info {};
  if (lpFileName == nullptr || ::stat(FileNameOf(lpFileName).c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if ((info.st_mode & kWriteBits) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  if (lpFileName == nullptr) return FALSE;
  const std::string name = FileNameOf(lpFileName);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return FALSE;
  // Keeps the permission, set-ID and sticky bits and drops the file type.
  mode_t mode = info.st_mode & 07777;
  if ((dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    mode &= ~kWriteBits;
  } else if ((mode & kWriteBits) == 0) {
    // Group and other write bits are not restored: 0664 made read-only is 0444, and clearing the
    // attribute gives 0644.
    mode |= S_IWUSR;
  }
  return ::chmod(name.c_str(), mode) == 0 ? TRUE : FALSE;
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  const rtl::String path = rtl::TempDirectory();
  const auto length = static_cast<DWORD>(path.size());
  // For a path of 5 characters, a buffer of 5 answers 6 and a buffer of 6 answers 5, so a result
  // below nBufferLength means the path was copied.
  if (lpBuffer == nullptr || length >= nBufferLength) return length + 1;
  path.copy(lpBuffer, length);
  lpBuffer[length] = 0;
  return length;
}

}  // namespace win
