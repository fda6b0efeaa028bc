// What the tests of the common unit's two halves (the engine's and the
// manager's) share: the units through the half under test started outside
// the host on the test's own registry, as the package's table starts them,
// and shut down after the test, with the program name it learnt forgotten;
// settings of the core package written straight to the registry.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "platform/rtl/cmdline.h"
#include "platform/rtl/packages.h"
#include "platform/win/registry.h"
#include "testing/startedunits.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

class UvocommonFixture : public ::testing::Test {
 protected:
  // The program directory and the environment's answers (folders, default
  // language) are cached on first use, which an earlier test may have made
  // without starting the units. Their shutdown forgets them: shut down and
  // started again, each test starts without them.
  UvocommonFixture(std::span<const rtl::TUnitInfo> Units, const char* Last) : units_(Units, Last) {
    units_.Restart();
  }
  ~UvocommonFixture() override { SetExeName(u""); }

  static void WriteSetting(const std::function<void(win::TRegistry&)>& write) {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), true));
    write(registry);
  }

 private:
  testing::TStartedUnits units_;
};

}  // namespace uvobase
