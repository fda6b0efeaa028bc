// The help bridge package as the host's package loader takes it into a host
// that runs already.
#include <gtest/gtest.h>

#include "addins/help/helpreg.h"
#include "addins/help/tests/helpfakes.h"
#include "testing/hostdriver.h"

namespace helpbridge_test {
namespace {

// Loaded into the running host, and loaded again after its removal, the
// package puts its items under Help > Contents once each time, and its
// table of contents item opens the contents in the help viewer.
TEST(HelpPackageRoad, LoadedIntoTheRunningHostItsHelpItemsAreThereOnceAndWork) {
  const String package = rtl::Utf8ToString(HELPBRIDGE_FILE);
  testing::THostDriver driver;
  // Document Explorer is given time to start after each collection it is
  // shown; the pinned clock lets that time pass at once.
  testing::PinnedClock clock(45000.0);
  FakeHelp2 help2;
  const std::vector<String> item = {u"Help", u"Contents", helpreg::sToCMenuCaption};
  for (int round = 0; round < 2; ++round) {
    driver.LoadPackage(package);
    EXPECT_EQ(driver.MenuCount(item), 1) << round;
    ASSERT_TRUE(driver.Menu(item)) << round;
    ASSERT_TRUE(help2.explorer);
    EXPECT_EQ(help2.explorer->calls.back(), u"Contents");
    driver.UnloadPackage(package);
    EXPECT_EQ(driver.MenuCount(item), 0) << round;
  }
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace helpbridge_test
