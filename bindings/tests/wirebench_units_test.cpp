// The package's units started and shut down twice in process, as two loads
// of the package in one run start them: each shutdown takes back the hooks
// start-up set, and the second start-up sets them again.
#include <gtest/gtest.h>

#include <string>

#include "bindings/bindlisteditor.h"
#include "bindings/bindvisualizers.h"
#include "bindings/wirebench.h"
#include "platform/skarrow/bindengine.h"
#include "platform/skarrow/bindhooks.h"
#include "testing/unitstate.h"

namespace wirebench {
namespace {

std::string WirebenchUnitState() {
  std::string state;
  const auto hook = [&state](const char* Name, bool Set) {
    state += std::string(Name) + (Set ? ": set\n" : ": none\n");
  };
  hook("IsProxyClassProc", bool(skarrow::IsProxyClassProc));
  hook("RegisterBindCompFactoryProc", bool(skarrow::RegisterBindCompFactoryProc));
  hook("GetBoundComponentOptionsProc", bool(skarrow::GetBoundComponentOptionsProc));
  hook("NotifyDataBindingListChange", bool(NotifyDataBindingListChange));
  state += "visualizers: " + std::to_string(GetVisualizerClasses().size()) + "\n";
  return state;
}

TEST(WirebenchUnits, ShutdownLeavesWhatStartUpFound) {
  ::testing::ExpectUnitsLeaveStateAsFound(PackageUnits(), WirebenchUnitState);
}

}  // namespace
}  // namespace wirebench
