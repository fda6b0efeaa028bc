// A registry of the test's own. PrivateRegistry points KVW_REGISTRY at a file
// in a new temporary folder and starts the process-wide registry afresh from
// it (empty); going away, it drops that registry, restores KVW_REGISTRY and
// removes the folder.
//
// Test programs from the win layer up also run on private registries without
// asking: their main installs a test-event listener that gives the whole run
// one and each test another, so no test ever reads or writes the user's own
// registry file.
#pragma once

#include "platform/rtl/system.h"
#include "testing/scopedenv.h"
#include "testing/tempdir.h"

namespace testing {

class PrivateRegistry {
 public:
  PrivateRegistry();
  ~PrivateRegistry();
  PrivateRegistry(const PrivateRegistry&) = delete;
  PrivateRegistry& operator=(const PrivateRegistry&) = delete;

  // The registry's file; it exists once the registry was saved.
  const rtl::String& FilePath() const { return file_; }

 private:
  ScopedTempDir dir_;
  rtl::String file_;
  ScopedEnv env_;
};

// Installs that listener (once, before the tests run).
void InstallPrivateRegistries();

}  // namespace testing
