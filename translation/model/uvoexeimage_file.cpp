#include "translation/model/uvoexeimage_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "translation/model/uvoexeimage.h"

namespace uvobase {

TMappedFile::TMappedFile(const rtl::String& FileName, const rtl::String& Problem) {
  // Without blocking: a pipe given as the image is refused below, not waited on.
  const int fd = ::open(rtl::StringToUtf8(FileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw EExeError(Problem);
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // An empty file cannot be mapped; it is simply too short to be an image.
  if (regular && info.st_size > 0) {
    void* view = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view != MAP_FAILED) {
      data_ = static_cast<const rtl::Byte*>(view);
      size_ = static_cast<std::size_t>(info.st_size);
    }
  }
  ::close(fd);
  if (!regular || (info.st_size > 0 && data_ == nullptr)) throw EExeError(Problem);
}

TMappedFile::~TMappedFile() {
  if (data_ != nullptr) ::munmap(const_cast<rtl::Byte*>(data_), size_);
}

}  // namespace uvobase
