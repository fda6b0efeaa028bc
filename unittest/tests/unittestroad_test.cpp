// The unit-test wizards package as the host's package loader takes it into
// a host that runs already.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/hostkit/core/libraries.h"
#include "platform/hostkit/ide/gallery.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/hostdriver.h"

namespace probewiz {
namespace {

long GalleryItemsOf(const String& Id) {
  const auto& items = hostkit::GalleryItems();
  return std::count_if(items.begin(), items.end(), [&](const hostkit::TGalleryItem& Item) { return Item.IdString == Id; });
}

// Loaded into the running host, and loaded again after its removal, the
// package puts its test case item in the gallery once each time, and the
// item runs the wizard. Unloaded, it takes its items back: what they would
// run leaves with the package's code. The host's bin folder holds the test
// engine the wizard loads, as an installed host's does; whatever test ran
// before, the engine comes from there.
TEST(UnitTestPackageRoad, LoadedIntoTheRunningHostItsGalleryItemIsThereOnceAndRunsTheWizard) {
  const String package = rtl::Utf8ToString(PROBEWIZ_FILE);
  testing::THostDriver driver;
  hostkit::SetHostBinFolder(rtl::Utf8ToString(FAKE_ENGINE_DIR));
  for (int round = 0; round < 2; ++round) {
    driver.LoadPackage(package);
    EXPECT_EQ(GalleryItemsOf(u"TestCase"), 1) << round;
    std::vector<String> captions;
    ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
      captions.push_back(Form.Caption());
      return pantil::mrCancel;
    });
    EXPECT_TRUE(hostkit::ExecuteGalleryItem(u"TestCase"));
    EXPECT_EQ(captions, (std::vector<String>{u"测试实例向导 - 第1步，共2步"}));
    driver.UnloadPackage(package);
    EXPECT_EQ(GalleryItemsOf(u"TestCase") + GalleryItemsOf(u"TestProject"), 0) << round;
  }
  hostkit::SetHostBinFolder(u"");
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace probewiz
