/*
 * Answers whether a file exists and how old it is, passing each name through MapHostPath before
 * the disk is asked.
 */
#include "platform/hostkit/core/filesystem.h"

#include <sys/stat.h>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

// Days from the date origin (1899-12-30) to the Unix epoch.
constexpr double kUnixEpoch = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

bool TDefaultFileSystem::FileExists(const rtl::String& FileName) const {
  return rtl::FileExists(MapHostPath(FileName));
}

rtl::TDateTime TDefaultFileSystem::FileAge(const rtl::String& FileName) const {
  struct stat info {};
  if (::stat(rtl::StringToUtf8(MapHostPath(FileName)).c_str(), &info) != 0) return 0;
  // Unix seconds become days since 1899-12-30, without a time zone shift: 43200 seconds after the
  // epoch give 25569 + 0.5 = 25569.5.
  return kUnixEpoch + (static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9) / kSecondsPerDay;
}

TDefaultFileSystem& DefaultFileSystem() {
  static TDefaultFileSystem fileSystem;
  return fileSystem;
}

}  // namespace hostkit
