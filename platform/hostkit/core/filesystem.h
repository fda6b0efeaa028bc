// The file system projects read and write their files through unless their
// kind brings its own: files by their names in project data, mapped through
// the path layer (hostpaths.h).
#pragma once

#include "platform/rtl/classes.h"

namespace hostkit {

class TDefaultFileSystem : public rtl::TObject {
 public:
  bool FileExists(const rtl::String& FileName) const;
  // The file's last modification time; 0 when there is no such file.
  rtl::TDateTime FileAge(const rtl::String& FileName) const;
};

// The file system projects share.
TDefaultFileSystem& DefaultFileSystem();

}  // namespace hostkit
