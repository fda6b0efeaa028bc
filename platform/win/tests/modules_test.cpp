/*
 * Checks how modules get a handle by file name: registering a name makes it known, unregistering
 * takes it back, and loading a package does the same through its load and unload functions. The
 * registrations outlive a single test, so each test has to undo its own.
 */
#include "platform/win/modules.h"

#include <gtest/gtest.h>

#include "platform/rtl/cmdline.h"
#include "platform/rtl/packages.h"

namespace {

const rtl::TUnitInfo kFakeUnits[] = {{"Fakeunit", nullptr, nullptr}};

}  // namespace

// Stands at global scope, outside the unnamed namespace, and supplies the load and unload
// functions that StartedPackageIsALoadedModule calls.
RTL_PACKAGE(fakemodule, kFakeUnits)

namespace {

TEST(ModulesTest, RegisteredModuleIsFoundByFileNameIgnoringDirectoryAndCase) {
  EXPECT_EQ(win::GetModuleHandle(u"hostcore160.qpl"), 0u);
  win::RegisterLoadedModule(u"hostcore160.qpl");
  win::RegisterLoadedModule(u"hostdesign160.qpl");

  const win::HMODULE core = win::GetModuleHandle(u"hostcore160.qpl");
  EXPECT_NE(core, 0u);
  EXPECT_EQ(win::GetModuleHandle(u"C:\\Program Files\\KVW\\bin\\HostCore160.QPL"), core);
  EXPECT_EQ(win::GetModuleHandle(u"/opt/kvw/bin/HOSTCORE160.qpl"), core);
  EXPECT_NE(win::GetModuleHandle(u"hostdesign160.qpl"), core);
  // The extension belongs to the name, so a name without it is not found.
  EXPECT_EQ(win::GetModuleHandle(u"hostcore160"), 0u);

  // Unregistering ignores case too. A registration left here would add to the count that the next
  // test relies on.
  win::UnregisterLoadedModule(u"HOSTCORE160.QPL");
  win::UnregisterLoadedModule(u"hostdesign160.qpl");
  EXPECT_EQ(win::GetModuleHandle(u"hostcore160.qpl"), 0u);
  EXPECT_EQ(win::GetModuleHandle(u"hostdesign160.qpl"), 0u);
}

TEST(ModulesTest, RegistrationsAreCounted) {
  win::RegisterLoadedModule(u"hostcore160.qpl");
  win::RegisterLoadedModule(u"hostcore160.qpl");
  win::UnregisterLoadedModule(u"hostcore160.qpl");
  EXPECT_NE(win::GetModuleHandle(u"hostcore160.qpl"), 0u);
  win::UnregisterLoadedModule(u"hostcore160.qpl");
  EXPECT_EQ(win::GetModuleHandle(u"hostcore160.qpl"), 0u);
  // One call more than there were registrations must be harmless and leave the module unknown.
  win::UnregisterLoadedModule(u"hostcore160.qpl");
  EXPECT_EQ(win::GetModuleHandle(u"hostcore160.qpl"), 0u);
}

TEST(ModulesTest, StartedPackageIsALoadedModule) {
  EXPECT_EQ(win::GetModuleHandle(u"fakemodule.qpl"), 0u);
  fakemodule_PackageLoad();
  EXPECT_NE(win::GetModuleHandle(u"/any/where/FakeModule.qpl"), 0u);
  fakemodule_PackageUnload();
  EXPECT_EQ(win::GetModuleHandle(u"fakemodule.qpl"), 0u);
}

TEST(ModulesTest, FileNameOfTheMainProgramIsTheExecutable) {
  EXPECT_EQ(win::GetModuleFileName(0), rtl::ExeName());
  EXPECT_EQ(win::GetModuleFileName(12345), u"");
}

}  // namespace
