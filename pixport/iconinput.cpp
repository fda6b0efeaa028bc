/*
 * Opens one regular file, notes its size at that moment and serves byte ranges checked against
 * that size. Each read names its own offset, so reads share no file position and may come in any
 * order.
 */
#include "pixport/iconinput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace pixport {

namespace {

constexpr const rtl::Char* kShort = u"The icon file ends before the data its directory describes";

}  // namespace

TIconInput::TIconInput(const rtl::String& fileName) : fileName_(fileName) {
  // Not blocking: opening a pipe would otherwise wait for a writer.
  file_ = ::open(rtl::StringToUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file_ == -1) throw EIconReadError(reCannotOpen, u"Cannot open " + fileName);
  struct stat status {};
  // A constructor that throws runs no destructor, so the descriptor has to be closed here.
  if (::fstat(file_, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(file_);
    throw EIconReadError(reWrongKind, fileName + u" is not a regular file");
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
}

TIconInput::~TIconInput() {
  ::close(file_);
}

std::vector<rtl::Byte> TIconInput::Read(std::uint64_t offset, std::size_t count) const {
  // The subtraction cannot wrap after the first test, whereas offset + count could. With size 100
  // and offset 90, a count of 11 is refused.
  if (offset > size_ || count > size_ - offset) throw EIconShortRead(kShort);
  std::vector<rtl::Byte> bytes;
  try {
    bytes.resize(count);
  } catch (const std::bad_alloc&) {
    throw EIconReadError(reOutOfMemory, u"Not enough memory to read " + fileName_);
  }
  // pread may return fewer bytes than asked for, so it is repeated until the range is full.
  for (std::size_t done = 0; done < count;) {
    const ssize_t read = ::pread(file_, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) throw EIconShortRead(kShort);  // the file shrank under the reader
    done += static_cast<std::size_t>(read);
  }
  return bytes;
}

}  // namespace pixport
