// An icon file opened for reading the ranges its header and directory name,
// never more. Only regular files are read: a device or a pipe has no size to
// check a directory against and may never end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pixport/icofile.h"

namespace pixport {

class TIconInput {
 public:
  // Raises EIconReadError: reCannotOpen when the file cannot be opened,
  // reWrongKind when it is not a regular file.
  explicit TIconInput(const rtl::String& fileName);
  ~TIconInput();
  TIconInput(const TIconInput&) = delete;
  TIconInput& operator=(const TIconInput&) = delete;

  std::uint64_t Size() const { return size_; }
  // Count bytes from Offset; raises EIconShortRead when the file holds fewer,
  // before anything is allocated, and EIconReadError reOutOfMemory when there
  // is no room for them.
  std::vector<rtl::Byte> Read(std::uint64_t offset, std::size_t count) const;

 private:
  rtl::String fileName_;
  int file_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace pixport
