// The version information a project's library carries: what the project's
// resource file keeps (projectresources.h) and the IDE's version page edits.
#pragma once

#include <utility>
#include <vector>

#include "platform/rtl/classes.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

class TVersionInfoOptions : public rtl::TPersistent {
 public:
  bool IncludeVersionInfo = false;
  // Key and value pairs of the version resource, in order.
  std::vector<std::pair<String, String>> Keys;
  // The version numbers, and the two settings kept beside them.
  Integer MajorVersion = 1;
  Integer MinorVersion = 0;
  Integer Release = 0;
  Integer Build = 0;
  bool AutoIncBuild = false;
  rtl::Cardinal CodePage = 1252;
  // The locale the version resource is written for.
  rtl::Cardinal Locale = 0;

  // The version numbers and the two settings beside them, from Source.
  void AssignVersion(const TVersionInfoOptions& Source) {
    MajorVersion = Source.MajorVersion;
    MinorVersion = Source.MinorVersion;
    Release = Source.Release;
    Build = Source.Build;
    AutoIncBuild = Source.AutoIncBuild;
    CodePage = Source.CodePage;
  }
};

}  // namespace hostkit
