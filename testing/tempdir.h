// A temporary directory for one test: created empty and unique under TMPDIR
// (else /tmp), removed with everything in it when the object goes away.
// (Named ScopedTempDir because GoogleTest already declares a function
// testing::TempDir().)
#pragma once

#include "platform/rtl/system.h"

namespace testing {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  // With a trailing '/'.
  const rtl::String& Path() const { return path_; }
  // Path() followed by name.
  rtl::String File(rtl::StringView name) const;

 private:
  rtl::String path_;
};

}  // namespace testing
