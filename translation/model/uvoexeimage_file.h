// A file mapped read-only into memory, so that an executable image is read
// in place without being copied.
#pragma once

#include <span>

#include "platform/rtl/system.h"

namespace uvobase {

class TMappedFile {
 public:
  // Raises Error(message) when the file cannot be opened or mapped.
  TMappedFile(const rtl::String& FileName, const rtl::String& Problem);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  std::span<const rtl::Byte> Bytes() const { return {data_, size_}; }

 private:
  const rtl::Byte* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace uvobase
