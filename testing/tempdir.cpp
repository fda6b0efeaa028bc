/*
 * Makes a uniquely named folder, hands out paths in it, and removes it with its contents at the
 * end.
 */
#include "testing/tempdir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/rtl/fileutils.h"

namespace testing {

ScopedTempDir::ScopedTempDir() {
  std::string pattern = rtl::StringToUtf8(rtl::TempDirectory()) + "kvwtest.XXXXXX";
  // mkdtemp writes the chosen name over the six X's, so pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot create a temporary directory " + pattern);
  }
  path_ = rtl::Utf8ToString(pattern) + u'/';
}

ScopedTempDir::~ScopedTempDir() {
  // With an error code, remove_all reports failure without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(rtl::StringToUtf8(path_), ignored);
}

rtl::String ScopedTempDir::File(rtl::StringView name) const {
  return path_ + rtl::String(name);
}

}  // namespace testing
