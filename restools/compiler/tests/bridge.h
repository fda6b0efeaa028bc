// A fresh copy of the bridge for one test, loaded from a folder of its own
// and unloaded afterwards, so that its module-wide state starts anew.
#pragma once

#include <string>

#include "restools/compiler/rescomp.h"
#include "testing/tempdir.h"

namespace rescomp::test {

class TBridge {
 public:
  TBridge();
  ~TBridge();
  TBridge(const TBridge&) = delete;
  TBridge& operator=(const TBridge&) = delete;

  // The folder the copy lies in, with a trailing '/'.
  std::string Folder() const;

  decltype(&::RcInitialize) RcInitialize = nullptr;
  decltype(&::CompileResourceFile) CompileResourceFile = nullptr;
  // The file hooks the bridge exports, in the core's table order.
  TRcIOHooks Exports{};

 private:
  testing::ScopedTempDir folder_;
  void* library_ = nullptr;
};

}  // namespace rescomp::test
