/*
 * Keeps the path of the process's folder in one static string, set under a lock by the first
 * PrivateTempDir call and read again by the exit handler, while WriteNewFile works on whatever
 * full name it is given.
 */
#include "platform/rtl/tempfolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"

namespace rtl {

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RemoveFolder() {
  rmdir(Folder().c_str());
}

}  // namespace

String PrivateTempDir() {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  std::string& folder = Folder();
  if (folder.empty()) {
    std::string pattern = StringToUtf8(TempDirectory()) + "kvw-XXXXXX";
    // mkdtemp makes the folder with mode 0700 under a fresh name.
    if (mkdtemp(pattern.data()) == nullptr)
      throw EInOutError(u"Cannot create a temporary folder. " + Utf8ToString(std::strerror(errno)));
    // Set only on success, so a failed call leaves the string empty and the next one tries again.
    folder = pattern + "/";
    // The string in Folder() was constructed before this registration, so it is destroyed only
    // after RemoveFolder has run.
    std::atexit(RemoveFolder);
  }
  return Utf8ToString(folder);
}

void WriteNewFile(StringView FileName, std::string_view Bytes) {
  const std::string name = StringToUtf8(String(FileName));
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw FileCreateError(FileName, errno);
  std::size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = write(fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // close and unlink may change errno, so the cause is kept first.
      const int error = errno;
      close(fd);
      unlink(name.c_str());
      throw FileCreateError(FileName, error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) throw FileCreateError(FileName, errno);
}

}  // namespace rtl
