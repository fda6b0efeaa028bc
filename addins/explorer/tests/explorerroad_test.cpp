// The file explorer package as the host's package loader takes it into a
// host that runs already.
#include <gtest/gtest.h>

#include "addins/explorer/explorerform.h"
#include "addins/explorer/fileexplorercmds.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace fileexplorercmds {
namespace {

// Loaded into the running host, and loaded again after its removal, the
// package puts its View menu item there once each time, and the item shows
// the explorer.
TEST(ExplorerPackageRoad, LoadedIntoTheRunningHostItsViewItemIsThereOnceAndShowsTheExplorer) {
  const String package = rtl::Utf8ToString(DISKVIEW_FILE);
  testing::THostDriver driver;
  const std::vector<String> item = {u"View", explorerform::sFileExplorerCaption};
  for (int round = 0; round < 2; ++round) {
    driver.LoadPackage(package);
    EXPECT_EQ(driver.MenuCount(item), 1) << round;
    ASSERT_TRUE(driver.Menu(item)) << round;
    ASSERT_TRUE(FileExplorerCommands && FileExplorerCommands->FileExplorerForm);
    EXPECT_TRUE(FileExplorerCommands->FileExplorerForm->Visible());
    driver.UnloadPackage(package);
    EXPECT_EQ(driver.MenuCount(item), 0) << round;
  }
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace fileexplorercmds
