// A folder of a benchmark run's own below the temporary directory, named
// after the program and the process, removed with its contents at the end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/system.h"

class TBenchFolder {
 public:
  explicit TBenchFolder(const std::string& program)
      : dir_(rtl::StringToUtf8(rtl::TempDirectory()) + program + "." + std::to_string(::getpid())) {
    std::filesystem::create_directories(dir_);
  }
  ~TBenchFolder() { std::filesystem::remove_all(dir_); }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Keeps the run's registry in the folder, away from the user's; call it
  // before the units that read the registry start.
  void UseOwnRegistry() const { ::setenv("KVW_REGISTRY", Path("registry.reg").c_str(), 1); }

 private:
  const std::string dir_;
};
