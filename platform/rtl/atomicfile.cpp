#include "platform/rtl/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fstream>
#include <memory>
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

// A temporary file is the target's name followed by this and the six
// letters or digits that mkostemp puts in place of its X's.
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryRandom = 6;

bool IsTemporaryOf(std::string_view entry, std::string_view targetName) {
  if (entry.size() != targetName.size() + kTemporarySuffix.size() + kTemporaryRandom ||
      !entry.starts_with(targetName) || entry.substr(targetName.size(), kTemporarySuffix.size()) != kTemporarySuffix) {
    return false;
  }
  const std::string_view random = entry.substr(entry.size() - kTemporaryRandom);
  return std::all_of(random.begin(), random.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Removes the temporary files that saves of Target killed before their
// rename left behind. A save in progress holds a lock on its temporary file
// for as long as it runs, so only abandoned ones are removed; the lock dies
// with the process that held it.
void RemoveStaleTemporaries(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string_view targetName = std::string_view(target).substr(slash == std::string::npos ? 0 : slash + 1);
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(directory.c_str()), ::closedir);
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries.get())) {
    if (!IsTemporaryOf(entry->d_name, targetName)) continue;
    const int fd = ::openat(::dirfd(entries.get()), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(::dirfd(entries.get()), entry->d_name, 0);
    }
    ::close(fd);
  }
}

// A new temporary file beside Target, locked against RemoveStaleTemporaries
// of other saves; its name goes to Temporary. -1 with errno set on failure.
int CreateTemporary(const std::string& target, std::string& temporary) {
  for (;;) {
    temporary = target + std::string(kTemporarySuffix) + std::string(kTemporaryRandom, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &info) != 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      errno = error;
      return -1;
    }
    // Another save took it for stale before the lock was in place.
    if (info.st_nlink > 0) return fd;
    ::close(fd);
  }
}

// Replaces the file named FileName with what Fill (a callable taking the
// temporary file's descriptor and the resolved target, answering false with
// errno set on failure) writes.
template <class TFill>
void ReplaceAtomically(StringView fileName, TFill&& Fill) {
  const std::string target = ResolvedTarget(StringToUtf8(fileName));
  // Through a link too: stat follows it to the file that would be replaced.
  CheckReplaceable(fileName);
  RemoveStaleTemporaries(target);
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) throw FileCreateError(fileName, errno);
  const auto discard = [&](int error) {
    ::unlink(temporary.c_str());
    return FileCreateError(fileName, error);
  };
  // Renamed while still open, so that its lock covers it until it is the
  // target.
  if (::fchmod(fd, TargetMode(target)) != 0 || !Fill(fd, target) || ::fsync(fd) != 0 ||
      ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::close(fd);
    throw discard(error);
  }
  ::close(fd);
  SyncDirectoryOf(target);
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

}  // namespace

void WriteFileAtomically(StringView fileName, const std::function<void(TStream&)>& fill) {
  // An exception of Fill is kept while the temporary file is discarded,
  // then raised in place of the failed write's.
  std::exception_ptr failure;
  try {
    ReplaceAtomically(fileName, [&](int fd, const std::string&) {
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

void WriteFileAtomically(StringView fileName, std::string_view bytes) {
  ReplaceAtomically(fileName, [&](int fd, const std::string&) { return WriteAll(fd, bytes); });
}

void AppendFileAtomically(StringView fileName, std::string_view bytes) {
  ReplaceAtomically(fileName,
                    [&](int fd, const std::string& target) { return CopyExisting(target, fd) && WriteAll(fd, bytes); });
}

std::string ReadFileBytes(StringView fileName) {
  const int fd = OpenRegularFile(fileName, O_RDONLY, false);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw FileOpenError(fileName, error);
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return bytes;
}

}  // namespace rtl
