// The form translator's units started and shut down twice in process over
// the started core package, as two loads of the package in one run start
// them: each shutdown takes back the file type, the column table, the
// classes and the hooks start-up set up, and the second start-up sets them
// up again.
#include <gtest/gtest.h>

#include <string>

#include "platform/hostkit/core/categories.h"
#include "platform/pantil/classes_components.h"
#include "platform/pantil/classes_published.h"
#include "testing/answerer.h"
#include "testing/pinnedsettings.h"
#include "testing/unitstate.h"
#include "translation/forms/mfm160.h"
#include "translation/forms/uvoformtype.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/model/uvowqe.h"

namespace mfm160 {
namespace {

std::string Mfm160UnitState() {
  std::string state;
  const auto line = [&state](const char* Name, const std::string& Value) { state += Name + (": " + Value) + '\n'; };
  const auto set = [](bool Set) { return std::string(Set ? "set" : "none"); };
  line("UVOFormTypes", set(bool(UVOFormTypes)));
  line("UVOColInfo", rtl::StringToUtf8(UVOColInfo[1].Caption));
  line("Creator", set(bool(Creator)));
  line("Updater", set(bool(Updater)));
  line("file types", std::to_string(uvobase::UVOFileTypes->Count()));
  line("RegisterComponentsProc", set(bool(pantil::RegisterComponentsProc)));
  line("HiddenCategoriesReader", set(bool(hostkit::HiddenCategoriesReader)));
  // The class library publishes its standard classes once per process, for
  // whoever asks first; the package's own classes go with it.
  line("THackForm", set(pantil::FindClassInfo("THackForm") != nullptr));
  return state;
}

TEST(Mfm160Units, ShutdownLeavesWhatStartUpFound) {
  const testing::PinnedSettings settings;
  const testing::ApplicationScope app;
  const uvobase::TStartedUnits core("Uvomainform");
  testing::ExpectUnitsLeaveStateAsFound(PackageUnits(), Mfm160UnitState);
}

}  // namespace
}  // namespace mfm160
