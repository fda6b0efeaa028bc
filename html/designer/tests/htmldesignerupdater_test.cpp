// The command updater the package keeps while no command form exists.
#include "html/designer/htmldesignerupdater.h"

#include <gtest/gtest.h>

#include "html/designer/htmlcommandform.h"
#include "html/designer/markdesk.h"
#include "testing/startedunits.h"

namespace markdesk {
namespace {

// The package's unload takes the updater back with whatever a Design view
// set on it: loaded again, the package has none until one is asked for.
TEST(DesignerCommandUpdater, ThePackageLoadedAgainMakesItAnew) {
  ASSERT_EQ(HTMLCommandForm(), nullptr);
  testing::TStartedUnits units(PackageUnits(), "HTMLDesignerUpdater");
  DesignerCommandUpdater().OnAfterExecuteCommand = [](rtl::TObject*, rtl::Cardinal) {};
  units.Restart();
  EXPECT_EQ(FindDesignerCommandUpdater(), nullptr);
  EXPECT_FALSE(DesignerCommandUpdater().OnAfterExecuteCommand);
}

}  // namespace
}  // namespace markdesk
