// The fixture of the bridge's tests: a fresh bridge, the test host installed
// with RcInitialize, the fake core configured as the core, pinned settings
// and a clock whose tick count moves by Step at each reading, and a resource
// script to compile.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "restools/compiler/tests/bridge.h"
#include "restools/compiler/tests/fakecore/fakecore_state.h"
#include "restools/compiler/tests/testhost.h"
#include "testing/pinnedclock.h"
#include "testing/pinnedsettings.h"
#include "testing/scopedenv.h"

namespace rescomp::test {

class TSteppingClock : public testing::PinnedClock {
 public:
  TSteppingClock() : PinnedClock(0.0) {}
  rtl::Cardinal TickCount() override;
  rtl::Cardinal Step = 0;
};

class CompileTest : public ::testing::Test {
 protected:
  CompileTest();
  ~CompileTest() override;

  // Compiles the script with Options; answers the bridge's result.
  int Compile(const std::string& options = "", std::int32_t report = 1);
  std::string ReadFile(const std::string& path) const;

  TBridge bridge;
  TTestHost host;
  testing::ScopedEnv env;
  testing::PinnedSettings settings;
  TSteppingClock clock;
  std::string script;  // the resource script, beside the bridge
  std::string output;  // where its compiled form goes by default
  fakecore::TScript& core = fakecore::Script();
  fakecore::TSeen& seen = fakecore::Seen();
};

}  // namespace rescomp::test
