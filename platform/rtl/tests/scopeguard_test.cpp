#include "platform/rtl/scopeguard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rtl {
namespace {

// Leaves a scope holding both guards, normally or by an exception, and
// counts which clean-ups ran.
struct TRuns {
  int exit = 0;
  int fail = 0;

  void Leave(bool raise) {
    TScopeExit onExit([this] { ++exit; });
    TScopeFail onFail([this] { ++fail; });
    if (raise) throw std::runtime_error("left");
  }
};

TEST(ScopeGuardTest, ExitRunsOnEveryExitAndFailOnlyOnAnException) {
  TRuns runs;
  runs.Leave(false);
  EXPECT_EQ(runs.exit, 1);
  EXPECT_EQ(runs.fail, 0);
  EXPECT_THROW(runs.Leave(true), std::runtime_error);
  EXPECT_EQ(runs.exit, 2);
  EXPECT_EQ(runs.fail, 1);
}

// A scope left normally while another exception unwinds the stack (here,
// inside a destructor run by that unwinding) has not failed.
struct TLeavesDuringUnwinding {
  TRuns& runs;
  ~TLeavesDuringUnwinding() { runs.Leave(false); }
};

TEST(ScopeGuardTest, FailIgnoresAnExceptionAlreadyInFlight) {
  TRuns runs;
  try {
    TLeavesDuringUnwinding leaves{runs};
    throw std::runtime_error("outer");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(runs.exit, 1);
  EXPECT_EQ(runs.fail, 0);
}

TEST(ScopeGuardTest, ExitLetsItsCleanUpsExceptionOutOnANormalExit) {
  const auto leave = [] { TScopeExit raise([] { throw std::runtime_error("clean-up"); }); };
  EXPECT_THROW(leave(), std::runtime_error);
}

}  // namespace
}  // namespace rtl
