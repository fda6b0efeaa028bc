/*
 * Carries stream calls to one file descriptor, opened by the constructor and closed by the
 * destructor. Reads, writes and successful seeks keep position_ equal to the kernel's offset,
 * which lets Seek answer some requests without a system call. Anything new that moves the
 * descriptor's offset must update position_ too.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"

namespace rtl {

namespace {

int OpenFlags(StringView fileName, Word mode) {
  // All the high bits must be set, since fmCreate is a mask and not a single flag. Otherwise the
  // low two bits choose the access, and the value 3 is refused before anything is opened.
  if ((mode & fmCreate) == fmCreate) return O_RDWR | O_CREAT | O_TRUNC;
  switch (mode & 0x03) {
    case fmOpenRead:
      return O_RDONLY;
    case fmOpenWrite:
      return O_WRONLY;
    case fmOpenReadWrite:
      return O_RDWR;
    default:
      throw FileOpenError(fileName, EINVAL);
  }
}

}  // namespace

TFileStream::TFileStream(StringView fileName, Word mode)
    : fileName_(fileName),
      handle_(OpenRegularFile(fileName, OpenFlags(fileName, mode), (mode & fmCreate) == fmCreate)) {}

TFileStream::~TFileStream() {
  ::close(handle_);
}

Integer TFileStream::Read(void* buffer, Integer count) {
  Integer done = 0;
  while (done < count) {
    const ssize_t n = ::read(handle_, static_cast<char*>(buffer) + done, static_cast<std::size_t>(count - done));
    // A signal that interrupts the call before any byte moves is no error, so the call is
    // repeated. End of file or a real error ends the loop with the count reached so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<Integer>(n);
  }
  position_ += done;
  return done;
}

Integer TFileStream::Write(const void* buffer, Integer count) {
  Integer done = 0;
  while (done < count) {
    const ssize_t n = ::write(handle_, static_cast<const char*>(buffer) + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<Integer>(n);
  }
  position_ += done;
  return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  // Only this stream moves its handle's offset (the handle is its own and
  // never appends), so asking where it is, or going where it already is,
  // needs no call.
  if ((origin == soCurrent && offset == 0) || (origin == soBeginning && offset == position_)) return position_;
  // Indexed by TSeekOrigin, so the order must match that enum.
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const Int64 moved = ::lseek(handle_, offset, kWhence[origin]);
  if (moved >= 0) position_ = moved;
  return moved;
}

Int64 TFileStream::Size() {
  struct stat info {};
  return ::fstat(handle_, &info) == 0 ? info.st_size : TStream::Size();
}

void TFileStream::SetSize(Int64 newSize) {
  // ftruncate does not move the offset, so the seek is what puts the position at newSize.
  if (Seek(newSize, soBeginning) != newSize || ::ftruncate(handle_, newSize) != 0) {
    throw EStreamError(u"Cannot resize file \"" + fileName_ + u"\". " +
                       ToString(std::generic_category().message(errno)));
  }
}

}  // namespace rtl
