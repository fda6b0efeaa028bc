// The class library and the units the translation grid paints with (colour
// schemes, grid fonts), started once for a benchmark run on a registry of
// the run's own, in a folder removed at the end.
#pragma once

#include <string>

#include "bench/benchfolder.h"
#include "platform/rtl/packages.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvointlutils.h"

RTL_DECLARE_PACKAGE(pantil)

class TPaintBenchEnvironment {
 public:
  explicit TPaintBenchEnvironment(const std::string& program) : folder_(program) {
    folder_.UseOwnRegistry();
    pantil_PackageLoad();
    uvobase::uvointlutils::Initialize();
    uvobase::uvocolors::Initialize();
    uvobase::uvogridfonts::Initialize();
  }
  ~TPaintBenchEnvironment() {
    uvobase::uvogridfonts::Finalize();
    uvobase::uvocolors::Finalize();
    uvobase::uvointlutils::Finalize();
    pantil_PackageUnload();
  }
  TPaintBenchEnvironment(const TPaintBenchEnvironment&) = delete;
  TPaintBenchEnvironment& operator=(const TPaintBenchEnvironment&) = delete;

  const TBenchFolder& Folder() const { return folder_; }

 private:
  TBenchFolder folder_;
};
