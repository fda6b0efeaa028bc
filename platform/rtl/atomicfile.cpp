#include "platform/rtl/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include "platform/rtl/fileutils.h"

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

}  // namespace

void WriteFileAtomically(StringView fileName, std::string_view bytes) {
  const std::string target = ResolvedTarget(StringToUtf8(fileName));
  std::string temporary = target + ".tmpXXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw FileCreateError(fileName, errno);
  const auto discard = [&](int error) {
    ::unlink(temporary.c_str());
    return FileCreateError(fileName, error);
  };
  if (::fchmod(fd, TargetMode(target)) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    throw discard(error);
  }
  if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) throw discard(errno);
  SyncDirectoryOf(target);
}

std::string ReadFileBytes(StringView fileName) {
  const int fd = ::open(StringToUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileOpenError(fileName, errno);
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
