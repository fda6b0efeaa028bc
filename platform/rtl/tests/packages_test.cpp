/*
 * Checks the order in which packages start and stop their units, and how loads are counted. The
 * packages defined here share unit functions that write to one journal, so a test loads or unloads
 * and then compares the journal with the expected order. The later tests load a library file
 * instead and ask its exported counter how often it started. Load state outlives a test, so loads
 * and unloads have to balance within it.
 */
#include "platform/rtl/packages.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/tempdir.h"

namespace {

using rtl::String;

// What the units of the two packages below did, in order.
std::vector<std::string> journal;
// While true, TopSecondInit throws before it writes, so a failed start leaves no "+top.second" in
// the journal.
bool failTopSecond = false;

void BaseFirstInit() {
  journal.push_back("+base.first");
}
void BaseFirstDone() {
  journal.push_back("-base.first");
}
void BaseSecondDone() {
  journal.push_back("-base.second");
}
void TopFirstInit() {
  journal.push_back("+top.first");
}
void TopFirstDone() {
  journal.push_back("-top.first");
}
void TopSecondInit() {
  if (failTopSecond) throw rtl::Exception(u"top.second failed");
  journal.push_back("+top.second");
}

// The second unit of each package lacks one of its two functions.
const rtl::TUnitInfo kBaseUnits[] = {{"BaseFirst", &BaseFirstInit, &BaseFirstDone},
                                     {"BaseSecond", nullptr, &BaseSecondDone}};
const rtl::TUnitInfo kTopUnits[] = {{"TopFirst", &TopFirstInit, &TopFirstDone}, {"TopSecond", &TopSecondInit, nullptr}};

}  // namespace

// The macro yields the _PackageLoad and _PackageUnload functions called below; names after the
// unit table are required packages. pkgself requires itself and borrows kBaseUnits, so a unit
// started by mistake would show in the journal.
RTL_PACKAGE(pkgbase, kBaseUnits)
RTL_PACKAGE(pkgtop, kTopUnits, pkgbase)
RTL_PACKAGE(pkgself, kBaseUnits, pkgself)

namespace {

class PackageUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    failTopSecond = false;
  }
  // A package left loaded would make the next test's load merely raise a count and journal
  // nothing.
  void TearDown() override {
    EXPECT_FALSE(rtl::IsPackageLoaded(u"pkgtop"));
    EXPECT_FALSE(rtl::IsPackageLoaded(u"pkgbase"));
  }
};

TEST_F(PackageUnitsTest, StartsRequiredPackagesFirstAndShutsDownInReverse) {
  pkgtop_PackageLoad();
  EXPECT_EQ(journal, (std::vector<std::string>{"+base.first", "+top.first", "+top.second"}));
  EXPECT_TRUE(rtl::IsPackageLoaded(u"PkgTop"));
  EXPECT_TRUE(rtl::IsPackageLoaded(u"pkgbase"));

  journal.clear();
  pkgtop_PackageUnload();
  // BaseSecond is shut down although it has no start function, and TopSecond, which has no
  // shut-down function, is passed over.
  EXPECT_EQ(journal, (std::vector<std::string>{"-top.first", "-base.second", "-base.first"}));
}

TEST_F(PackageUnitsTest, OnlyTheFirstLoadAndTheLastUnloadRunUnits) {
  pkgbase_PackageLoad();
  pkgtop_PackageLoad();
  pkgtop_PackageLoad();
  EXPECT_EQ(journal, (std::vector<std::string>{"+base.first", "+top.first", "+top.second"}));

  journal.clear();
  pkgtop_PackageUnload();
  EXPECT_TRUE(journal.empty());
  // This gives up pkgtop's hold on pkgbase, but the direct load at the top of the test still keeps
  // pkgbase running.
  pkgtop_PackageUnload();
  EXPECT_EQ(journal, std::vector<std::string>{"-top.first"});
  EXPECT_TRUE(rtl::IsPackageLoaded(u"pkgbase"));

  journal.clear();
  pkgbase_PackageUnload();
  EXPECT_EQ(journal, (std::vector<std::string>{"-base.second", "-base.first"}));
}

TEST_F(PackageUnitsTest, FailingStartUpUndoesWhatStartedAndPropagates) {
  failTopSecond = true;
  try {
    pkgtop_PackageLoad();
    FAIL() << "start-up did not fail";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, u"top.second failed");
  }
  // TopSecond never finished starting, so only TopFirst and then the units of pkgbase are undone.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"+base.first", "+top.first", "-top.first", "-base.second", "-base.first"}));
  EXPECT_FALSE(rtl::IsPackageLoaded(u"pkgtop"));

  // Loading again proves that the failure left no count behind; with one left, no unit would run
  // here.
  failTopSecond = false;
  journal.clear();
  pkgtop_PackageLoad();
  EXPECT_EQ(journal, (std::vector<std::string>{"+base.first", "+top.first", "+top.second"}));
  pkgtop_PackageUnload();
}

TEST_F(PackageUnitsTest, PackageRequiringItselfRaises) {
  EXPECT_THROW(pkgself_PackageLoad(), rtl::EPackageError);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(rtl::IsPackageLoaded(u"pkgself"));
}

TEST_F(PackageUnitsTest, UnloadingAPackageThatIsNotLoadedRaises) {
  EXPECT_THROW(pkgbase_PackageUnload(), rtl::EPackageError);
  EXPECT_TRUE(journal.empty());
}

// --- Package files ---

String TestPackageFile() {
  return rtl::Utf8ToString(RTL_TESTPKG_FILE);
}

// Returns -1 if the library does not export the counter, which keeps that case apart from zero
// starts.
int StartCount(rtl::TPackageHandle module) {
  const auto count = reinterpret_cast<int (*)()>(dlsym(reinterpret_cast<void*>(module), "testpkg_StartCount"));
  return count ? count() : -1;
}

TEST(PackageFileTest, LoadPackageStartsThePackageOnceAndCountsLoads) {
  const rtl::TPackageHandle first = rtl::LoadPackage(TestPackageFile());
  const rtl::TPackageHandle second = rtl::LoadPackage(TestPackageFile());
  ASSERT_NE(first, 0u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(StartCount(first), 1);
  EXPECT_TRUE(rtl::IsPackageLoaded(u"testpkg"));

  // Both loads gave the same handle, so this only lowers the count and the library's counter can
  // still be called.
  rtl::UnloadPackage(second);
  EXPECT_EQ(StartCount(first), 1);
  EXPECT_TRUE(rtl::IsPackageLoaded(u"testpkg"));
  rtl::UnloadPackage(first);
  EXPECT_FALSE(rtl::IsPackageLoaded(u"testpkg"));
  EXPECT_THROW(rtl::UnloadPackage(first), rtl::EPackageError);
}

TEST(PackageFileTest, StartUpFailureClosesThePackageAndPropagates) {
  setenv("TESTPKG_FAIL", "1", 1);
  try {
    rtl::LoadPackage(TestPackageFile());
    // FAIL would return at once and leave TESTPKG_FAIL set for later tests.
    ADD_FAILURE() << "LoadPackage did not fail";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, u"testpkg refused to start");
  }
  unsetenv("TESTPKG_FAIL");
  EXPECT_FALSE(rtl::IsPackageLoaded(u"testpkg"));
}

TEST(PackageFileTest, FileThatCannotBeLoadedRaisesEPackageError) {
  const String missing = u"/nonexistent/dir/missing.qpl";
  try {
    rtl::LoadPackage(missing);
    FAIL() << "LoadPackage did not fail";
  } catch (const rtl::EPackageError& e) {
    EXPECT_EQ(e.Message.rfind(u"Can't load package /nonexistent/dir/missing.qpl.\n", 0), 0u) << e.what();
    // The fixed text is 21 characters: 19 before the file name, then the full stop and the line
    // feed.
    EXPECT_GT(e.Message.size(), missing.size() + 21) << "the loader's reason is missing";
  }
}

TEST(PackageFileTest, LibraryWithoutEntryPointsRaisesEPackageError) {
  // The same library under another name has no "renamed_PackageLoad".
  const testing::ScopedTempDir dir;
  // The entry point's name is built from the file's base name, so the copy is searched for
  // renamed_PackageLoad.
  const String copy = dir.File(u"renamed.qpl");
  std::filesystem::copy_file(RTL_TESTPKG_FILE, rtl::StringToUtf8(copy));
  try {
    rtl::LoadPackage(copy);
    FAIL() << "LoadPackage did not fail";
  } catch (const rtl::EPackageError& e) {
    EXPECT_NE(e.Message.find(u"renamed_PackageLoad"), String::npos) << e.what();
  }
}

}  // namespace
