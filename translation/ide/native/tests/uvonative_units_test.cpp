// The native resource projects' units started and shut down twice in process
// over the started core and host integration packages, as two loads of the
// package in one run start them: each shutdown takes back the container
// creators, the classes and the project handlers start-up registered, and
// the second start-up registers them again.
#include <gtest/gtest.h>

#include <string>

#include "platform/hostkit/core/containers.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/pantil/classes_published.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"
#include "testing/tempdir.h"
#include "testing/unitstate.h"
#include "translation/ide/native/uvonative.h"
#include "translation/ide/native/uvow32personality.h"
#include "translation/ide/uvohost.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/manager/tests/uvostartedunits.h"

namespace uvonative {
namespace {

std::string UvonativeUnitState() {
  std::string state;
  const auto line = [&state](const std::string& Name, bool Set) { state += Name + (Set ? ": set\n" : ": none\n"); };
  state += "container creators: " + std::to_string(hostkit::ContainerManager().ContainerCreators().size()) + '\n';
  for (const char* name : {"TUVOW32Options", "TUVOW32LocalOptions"}) line(name, pantil::FindClassInfo(name) != nullptr);
  line("project creator", bool(uvohost::FindResDLLProjectCreator(sW32ResourceDLLPersonality, false)));
  return state;
}

TEST(UvonativeUnits, ShutdownLeavesWhatStartUpFound) {
  const testing::ScopedTempDir dir;
  hostkit::SetHostPathRoot(dir.Path());
  {
    const testing::ApplicationScope app;
    const hostkit::THost host;
    const uvobase::TStartedUnits core("Uvomainform");
    const testing::TStartedUnits integration(uvohost::PackageUnits());
    testing::ExpectUnitsLeaveStateAsFound(PackageUnits(), UvonativeUnitState);
  }
  hostkit::SetHostPathRoot(u"");
}

}  // namespace
}  // namespace uvonative
