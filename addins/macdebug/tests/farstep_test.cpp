// The package as the host loads it: from its file, by name, and through the
// host's package loader into a host that runs already.
#include <gtest/gtest.h>

#include "addins/macdebug/macosxdebug.h"
#include "platform/hostkit/addins/debugger.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace farstep {
namespace {

using rtl::String;

String Package() {
  return rtl::Utf8ToString(FARSTEP_FILE);
}

TEST(PackageTest, LoadsFromItsFileAndUnloads) {
  const rtl::TPackageHandle package = rtl::LoadPackage(Package());
  ASSERT_NE(package, 0);
  EXPECT_NO_THROW(rtl::UnloadPackage(package));
}

// What the host's debugger kernel offers a process it runs: no breakpoint
// and no memory to read.
class QuietKernel : public hostkit::IDbkProcess {
 public:
  std::shared_ptr<hostkit::IDbkXEvBreakpoint> CreateXEvBreakpoint(hostkit::TDbkCallback*) override { return nullptr; }
  void RemoveXEvBreakpoint(const std::shared_ptr<hostkit::IDbkXEvBreakpoint>&) override {}
  void Request(const std::array<std::int32_t, 5>&) override {}
  std::uint32_t ReadUInt32(hostkit::TDbkAddress) override { return 0; }
  String ReadString(hostkit::TDbkAddress) override { return String(); }
  std::array<std::uint64_t, 2> ThreadOsInfo(std::uint32_t) override { return {0, 0}; }
};

// Loaded into the running host, and loaded again after its removal, the
// package registers its debugger once with its signal list: a process the
// host debugs with it stops on SIGSEGV and runs on past SIGCHLD, as the list
// says. Unloaded, the host lists neither the debugger nor its signals.
TEST(FarstepPackageRoad, LoadedIntoTheRunningHostItsDebuggerIsThereOnceAndStopsBySignal) {
  testing::THostDriver driver;
  const String signals = macosxdebug::sOSXMachExceptions;
  for (int round = 0; round < 2; ++round) {
    driver.LoadPackage(Package());
    ASSERT_EQ(hostkit::DebuggerManager().Count(), 1) << round;
    hostkit::TNativeDebugger* debugger = hostkit::DebuggerManager().FindDebugger(u"OndrelleOSXDebugger");
    ASSERT_NE(debugger, nullptr) << round;
    EXPECT_EQ(hostkit::DebuggerOptions().ExceptionRanges(signals).size(), 31u) << round;
    {
      QuietKernel kernel;
      const std::unique_ptr<hostkit::TNativeProcess> process = debugger->DoGetProcessClass(&kernel);
      process->SetupExceptionOptions();
      hostkit::TNativeThread& thread = process->AddThread(7);
      for (const auto& [signal, stops] : {std::pair{11, true}, std::pair{20, false}}) {
        bool stop = false;
        thread.DoCheckSignal(signal, stop);
        EXPECT_EQ(stop, stops) << round << " signal " << signal;
      }
      process->ReleaseCallback();
    }
    driver.UnloadPackage(Package());
    EXPECT_EQ(hostkit::DebuggerManager().Count(), 0) << round;
    EXPECT_TRUE(hostkit::DebuggerOptions().ExceptionRanges(signals).empty()) << round;
  }
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace farstep
