// The package's units started and shut down twice in process, as two loads
// of the package in one run start them: each shutdown takes back the hooks
// and registrations start-up made, and the second start-up makes them again.
#include <gtest/gtest.h>

#include <string>

#include "platform/hostkit/addins/todointf.h"
#include "platform/hostkit/core/gauntlet.h"
#include "platform/hostkit/core/host.h"
#include "testing/answerer.h"
#include "testing/unitstate.h"
#include "todo/idetodomgr.h"
#include "todo/tasknotes.h"

namespace tasknotes {
namespace {

std::string TasknotesUnitState() {
  std::string state;
  const auto hook = [&state](const char* Name, bool Set) {
    state += std::string(Name) + (Set ? ": set\n" : ": none\n");
  };
  hook("RegisterCFileHandlerProc", bool(hostkit::RegisterCFileHandlerProc));
  hook("GetCFileHandlerProc", bool(hostkit::GetCFileHandlerProc));
  hook("RegisterToDoManagerCreatorProc", bool(hostkit::RegisterToDoManagerCreatorProc));
  hook("CreateSourceToDoManagerProc", bool(hostkit::CreateSourceToDoManagerProc));
  hook("CreateProjectToDoManagerProc", bool(hostkit::CreateProjectToDoManagerProc));
  hook("EditToDoItemProc", bool(EditToDoItemProc));
  state += "module handlers: " + std::to_string(hostkit::ModuleHandlerGauntlet().Count()) + '\n';
  return state;
}

TEST(TasknotesUnits, ShutdownLeavesWhatStartUpFound) {
  const testing::ApplicationScope app;
  const hostkit::THost host;
  testing::ExpectUnitsLeaveStateAsFound(PackageUnits(), TasknotesUnitState);
}

}  // namespace
}  // namespace tasknotes
