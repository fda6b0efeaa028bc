// What the tests of the common unit's two halves (the engine's and the
// manager's) share: the half started outside the host on the test's own
// registry and shut down after the test, with the program name it learnt
// forgotten; settings of the core package written straight to the registry.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/cmdline.h"
#include "platform/win/registry.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

template <void (*Initialize)(), void (*Finalize)()>
class UvocommonFixture : public ::testing::Test {
 protected:
  // The program directory and the environment's answers (folders, default
  // language) are cached on first use, which an earlier test may have made
  // without starting the unit: each test starts without them.
  UvocommonFixture() {
    BinDir.clear();
    uvocommon_env::Finalize();
    Initialize();
  }
  ~UvocommonFixture() override {
    Finalize();
    uvostrs::Finalize();
    SetExeName(u"");
  }

  static void WriteSetting(const std::function<void(win::TRegistry&)>& write) {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), true));
    write(registry);
  }
};

}  // namespace uvobase
