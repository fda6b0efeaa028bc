// What the tests of the common unit's two halves (the engine's and the
// manager's) share: the half started outside the host on the test's own
// registry and shut down after the test, with the program name it learnt
// forgotten; settings of the core package written straight to the registry.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/cmdline.h"
#include "platform/win/registry.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

template <void (*Initialize)(), void (*Finalize)()>
class UvocommonFixture : public ::testing::Test {
 protected:
  // The program directory is cached on first use, which an earlier test may
  // have made with another program name: each test starts without it.
  UvocommonFixture() {
    BinDir.clear();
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
