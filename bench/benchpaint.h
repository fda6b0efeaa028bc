// The class library and the core package's first units, through the one
// named (by default those the translation grid paints with: colour schemes,
// grid fonts), started once for a benchmark run on a registry of the run's
// own, in a folder removed at the end.
#pragma once

#include <optional>
#include <string>

#include "bench/benchfolder.h"
#include "platform/rtl/packages.h"
#include "translation/manager/tests/uvostartedunits.h"

RTL_DECLARE_PACKAGE(pantil)

class TPaintBenchEnvironment {
 public:
  explicit TPaintBenchEnvironment(const std::string& program, const char* LastUnit = "Uvogridfonts")
      : folder_(program) {
    folder_.UseOwnRegistry();
    pantil_PackageLoad();
    units_.emplace(LastUnit);
  }
  ~TPaintBenchEnvironment() {
    units_.reset();
    pantil_PackageUnload();
  }
  TPaintBenchEnvironment(const TPaintBenchEnvironment&) = delete;
  TPaintBenchEnvironment& operator=(const TPaintBenchEnvironment&) = delete;

  const TBenchFolder& Folder() const { return folder_; }

 private:
  TBenchFolder folder_;
  std::optional<uvobase::TStartedUnits> units_;
};
