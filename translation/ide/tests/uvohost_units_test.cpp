// The host integration's units started and shut down twice in process over
// the started core package, as two loads of the package in one run start
// them: each shutdown takes back the option pages and modules, the classes,
// the desktop window and the commands start-up registered, and the second
// start-up registers them again.
#include <gtest/gtest.h>

#include <string>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/hostkit/ide/envoptions.h"
#include "platform/pantil/classes_published.h"
#include "testing/answerer.h"
#include "testing/tempdir.h"
#include "testing/unitstate.h"
#include "translation/ide/uvohost.h"
#include "translation/ide/uvoidecmds.h"
#include "translation/ide/uvooptionmainmodule.h"
#include "translation/ide/uvoopts.h"
#include "translation/manager/tests/uvostartedunits.h"

namespace uvohost {
namespace {

std::string UvohostUnitState() {
  std::string state;
  const auto line = [&state](const std::string& Name, bool Set) { state += Name + (Set ? ": set\n" : ": none\n"); };
  for (const char16_t* page : {u"TUVOMainOptionPage", u"TUVORepositoryOptionPage", u"TUVOColorOptionPage",
                               u"TUVOFontOptionPage", u"TUVOFormDesignerOptionPage"})
    line(rtl::StringToUtf8(page), hostkit::IsPropertySheetClassRegistered(page));
  state += "option modules: " + std::to_string(hostkit::EnvironmentOptions().AddIns().size()) + '\n';
  line("UVOAddInMainOptions", UVOAddInMainOptions != nullptr);
  for (const char* name : {"TUVOBaseResDLLOptions", "TUVORQVOptions"})
    line(name, pantil::FindClassInfo(name) != nullptr);
  line("default form", hostkit::IsDefaultForm(u"UVOTranslationForm"));
  line("UVOIDECommands", UVOIDECommands != nullptr);
  line("UVOOptionsList", UVOOptionsList != nullptr);
  return state;
}

TEST(UvohostUnits, ShutdownLeavesWhatStartUpFound) {
  const testing::ScopedTempDir dir;
  hostkit::SetHostPathRoot(dir.Path());
  {
    const testing::ApplicationScope app;
    const hostkit::THost host;
    const uvobase::TStartedUnits core("Uvomainform");
    testing::ExpectUnitsLeaveStateAsFound(PackageUnits(), UvohostUnitState);
  }
  hostkit::SetHostPathRoot(u"");
}

}  // namespace
}  // namespace uvohost
