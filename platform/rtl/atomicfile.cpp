#include "platform/rtl/atomicfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"

namespace rtl {

namespace {

// The process's umask, read without changing it (umask(2) can only be read
// by setting it, which races with other threads creating files).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The permission bits of the file being replaced, or a new file's.
mode_t TargetMode(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

// Writes every byte, resuming after interruptions and partial writes; false
// with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file a write of Path is meant for: Path itself, or for a symbolic link
// (a chain of them) the file it points to, which may not exist yet. Renaming
// over the link itself would replace the link with a regular file and leave
// the file it points to as it was.
std::string ResolvedTarget(std::string path) {
  // As many links as the system itself follows before it gives up.
  for (int links = 0; links < 40; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(length));
    if (link.front() != '/') {
      const std::size_t slash = path.rfind('/');
      link.insert(0, slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    }
    path = std::move(link);
  }
  return path;
}

// Makes the rename in Path's directory durable. Failure is not reported: the
// new content is complete either way, only its survival of a power loss is
// less certain.
void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary file of a save: the target's name followed by this. Every
// save of one target uses the same name, so finding the one a killed save
// left behind costs a single open, not a read of the whole folder.
constexpr std::string_view kTemporarySuffix = ".saving~";

// Opens the temporary file of Target for this save and locks it; its name
// goes to Temporary. The lock is held until the temporary is renamed into
// place, so a second save of the same target waits for the first one. A
// temporary that a killed save left (its lock died with it) is taken over
// and emptied. -1 with errno set on failure.
int OpenTemporary(const std::string& target, std::string& temporary) {
  temporary = target + std::string(kTemporarySuffix);
  for (;;) {
    int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    // One that this process may not write (another user's): removed, then
    // made anew.
    if (fd < 0) {
      const int error = errno;
      if (error == EACCES && ::unlink(temporary.c_str()) == 0) continue;
      errno = error;
      return -1;
    }
    struct stat opened {};
    struct stat named {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &opened) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    // The save this one waited for has renamed or removed it meanwhile:
    // what the name stands for now is another file, or none.
    if (::lstat(temporary.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) {
      ::close(fd);
      continue;
    }
    if (!S_ISREG(opened.st_mode) || ::ftruncate(fd, 0) != 0) {
      const int error = S_ISREG(opened.st_mode) ? errno : EISDIR;
      ::close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }
}

// Replaces the file named FileName with what Fill (a callable taking the
// temporary file's descriptor and the resolved target, answering false with
// errno set on failure) writes; with Modified, the new file bears that
// last-write time from the moment it has the target's name.
template <class TFill>
void ReplaceAtomically(StringView fileName, const timespec* modified, TFill&& Fill) {
  const std::string target = ResolvedTarget(StringToUtf8(fileName));
  // Through a link too: stat follows it to the file that would be replaced.
  CheckReplaceable(fileName);
  std::string temporary;
  const int fd = OpenTemporary(target, temporary);
  if (fd < 0) throw FileCreateError(fileName, errno);
  const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT}, modified ? *modified : timespec{}};
  // Renamed while still open, so that its lock covers it until it is the
  // target.
  if (::fchmod(fd, TargetMode(target)) != 0 || !Fill(fd, target) || (modified && ::futimens(fd, times) != 0) ||
      ::fsync(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    // Removed while still locked: a save waiting for it finds it gone.
    ::unlink(temporary.c_str());
    ::close(fd);
    throw FileCreateError(fileName, error);
  }
  ::close(fd);
  SyncDirectoryOf(target);
}

// Reads what is left of Fd into Bytes; false with errno set on failure.
bool ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

// Copies the file Source (when it exists) into Fd a block at a time; false
// with errno set on failure.
bool CopyExisting(const std::string& source, int fd) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno == ENOENT;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(in, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 || !WriteAll(fd, std::string_view(buffer, static_cast<std::size_t>(count)))) {
      const int error = errno;
      ::close(in);
      errno = error;
      return false;
    }
  }
  ::close(in);
  return true;
}

// The stream a file's content is written into on its way to the temporary
// file Fd, gathered into blocks so that many small pieces cost few writes.
class TForwardFileStream final : public TStream {
 public:
  explicit TForwardFileStream(int fd) : fd_(fd) { buffer_.reserve(kBlock); }

  Integer Read(void*, Integer) override { return 0; }
  Integer Write(const void* buffer, Integer count) override {
    if (count <= 0 || error_ != 0) return 0;
    const std::string_view bytes(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    if (buffer_.size() + bytes.size() > kBlock && !Flush()) return 0;
    if (bytes.size() >= kBlock) {
      if (!WriteAll(fd_, bytes)) {
        error_ = errno;
        return 0;
      }
    } else {
      buffer_.append(bytes);
    }
    written_ += count;
    return count;
  }
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    if ((origin == soBeginning ? offset : offset + written_) != written_)
      throw EStreamError(u"The stream of a file being written only goes forwards");
    return written_;
  }
  void SetSize(Int64 newSize) override {
    if (newSize != written_) throw EStreamError(u"The stream of a file being written only goes forwards");
  }

  // Writes what is gathered; false with the error kept on failure.
  bool Flush() {
    if (error_ == 0 && !WriteAll(fd_, buffer_)) error_ = errno;
    buffer_.clear();
    return error_ == 0;
  }
  // The system's error of a failed write, 0 when none failed.
  int Error() const { return error_; }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  const int fd_;
  std::string buffer_;
  Int64 written_ = 0;
  int error_ = 0;
};

// What Fill writes, as it comes, replacing the file; with Modified, bearing it.
void WriteStreamed(StringView fileName, const timespec* modified, const std::function<void(TStream&)>& fill) {
  // An exception of Fill is kept while the temporary file is discarded,
  // then raised in place of the failed write's.
  std::exception_ptr failure;
  try {
    ReplaceAtomically(fileName, modified, [&](int fd, const std::string&) {
      TForwardFileStream stream(fd);
      try {
        fill(stream);
      } catch (...) {
        if (stream.Error() != 0) {
          errno = stream.Error();
          return false;
        }
        failure = std::current_exception();
        errno = 0;
        return false;
      }
      if (stream.Flush()) return true;
      errno = stream.Error();
      return false;
    });
  } catch (...) {
    if (failure) std::rethrow_exception(failure);
    throw;
  }
}

}  // namespace

void WriteFileAtomically(StringView fileName, const std::function<void(TStream&)>& fill) {
  WriteStreamed(fileName, nullptr, fill);
}

void WriteFileAtomically(StringView fileName, const std::function<void(TStream&)>& fill, const timespec& modified) {
  WriteStreamed(fileName, &modified, fill);
}

void WriteFileAtomically(StringView fileName, std::string_view bytes) {
  ReplaceAtomically(fileName, nullptr, [&](int fd, const std::string&) { return WriteAll(fd, bytes); });
}

void WriteFileAtomically(StringView fileName, std::string_view bytes, const timespec& modified) {
  ReplaceAtomically(fileName, &modified, [&](int fd, const std::string&) { return WriteAll(fd, bytes); });
}

void CopyFileKeepingDate(StringView source, StringView dest) {
  const int in = OpenRegularFile(source, O_RDONLY, false);
  std::string bytes;
  struct stat info {};
  // The date of the bytes read: taken from the same open file, after them.
  const bool read = ReadAll(in, bytes) && ::fstat(in, &info) == 0;
  const int error = errno;
  ::close(in);
  if (!read) throw FileOpenError(source, error);
  WriteFileAtomically(dest, bytes, info.st_mtim);
}

void AppendFileAtomically(StringView fileName, std::string_view bytes) {
  ReplaceAtomically(fileName, nullptr,
                    [&](int fd, const std::string& target) { return CopyExisting(target, fd) && WriteAll(fd, bytes); });
}

std::string ReadFileBytes(StringView fileName) {
  const int fd = OpenRegularFile(fileName, O_RDONLY, false);
  std::string bytes;
  const bool read = ReadAll(fd, bytes);
  const int error = errno;
  ::close(fd);
  if (!read) throw FileOpenError(fileName, error);
  return bytes;
}

}  // namespace rtl
