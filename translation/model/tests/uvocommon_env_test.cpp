/*
 * Checks the environment half of the common unit: where errors go, which folders and default
 * language apply, where translated files are placed, and which project extensions an edition uses.
 * The fixture starts the units this half depends on and then the half itself. Folders and the
 * default language are cached after first use, so a test calls Finalize to make the code read the
 * registry again. Hooks and edition flags are globals that the tests set directly.
 */
#include "translation/model/uvocommon_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvocommon_fixture.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvomodelunits.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvouihooks.h"

namespace uvobase {
namespace {

// The engine's units the package starts before the common unit, then the
// common unit's engine half, which the package starts as part of the common
// unit: the engine's own table has no entry of its own for it.
std::span<const rtl::TUnitInfo> EnvironmentUnits() {
  // The returned span points into this vector, so it is static and built once.
  static const std::vector<rtl::TUnitInfo> units = [] {
    std::vector<rtl::TUnitInfo> before;
    // Copies the table's entries in their order, up to and including the named one. The order
    // matters because units are started in sequence.
    for (const rtl::TUnitInfo& unit : EngineUnits()) {
      before.push_back(unit);
      if (std::strcmp(unit.Name, "Uvoxmlutils") == 0) break;
    }
    before.push_back({"Uvocommon_env", &uvocommon_env::Initialize, &uvocommon_env::Finalize});
    return before;
  }();
  return units;
}

class UvocommonEnvTest : public UvocommonFixture {
 protected:
  // Names the unit under test, which is the last one in the list.
  UvocommonEnvTest() : UvocommonFixture(EnvironmentUnits(), "Uvocommon_env") {}
};

// --- The error path ---

std::vector<String> EnvErrorBoxes;
// Keeps the messages in a variable outside, since a plain function used as a hook has no state of
// its own.
void RecordEnvErrorBox(const String& Msg) {
  EnvErrorBoxes.push_back(Msg);
}

TEST_F(UvocommonEnvTest, ErrorsGoToTheErrorBoxHookOrWithoutOneToStandardError) {
  EnvErrorBoxes.clear();
  ErrorBoxFunc = &RecordEnvErrorBox;
  ShowError(u"Broken");
  // Removing the hook selects the other path and also keeps it from catching messages of later
  // tests.
  ErrorBoxFunc = nullptr;
  EXPECT_EQ(EnvErrorBoxes, std::vector<String>{u"Broken"});
  ::testing::internal::CaptureStderr();
  ShowError(u"Kaputt");
  // A line break is added on this path.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Kaputt\n");
  // The second message did not reach the box.
  EXPECT_EQ(EnvErrorBoxes.size(), 1u);
}

// --- Folders and names ---

TEST_F(UvocommonEnvTest, RootAndLibraryFoldersLieAroundTheProgramUnlessSet) {
  SetExeName(u"/opt/kvw/bin/rqv");
  WriteSetting([](win::TRegistry& r) { r.WriteInteger(u"RootDir", 1); });
  EXPECT_EQ(RootDir(), u"/opt/kvw/") << "a value that is no text is no setting";
  // The default root is the folder above the program's own: /opt/kvw/bin/rqv gives /opt/kvw/.
  EXPECT_EQ(LibDir(), u"/opt/kvw/lib/win32/Release/");
  WriteSetting([](win::TRegistry& r) {
    r.WriteString(u"RootDir", u"$(KVW)/shared/");
    r.WriteString(u"LibDir", u"$(RQV)/lib");
  });
  EXPECT_EQ(RootDir(), u"/opt/kvw/") << "cached until shutdown";
  // Drops the cached folders, so the next call reads the values written above.
  uvocommon_env::Finalize();
  EXPECT_EQ(RootDir(), u"/opt/kvw/shared/");
  // $(KVW) stands for the root /opt/kvw and $(RQV) for the program's folder /opt/kvw/bin. A
  // missing slash at the end is added.
  EXPECT_EQ(LibDir(), u"/opt/kvw/bin/lib/");
}

TEST_F(UvocommonEnvTest, DefaultLanguageIsStoredOnFirstUseAndReadBackLater) {
  {
    testing::PinnedSettings pinned({.SystemLCID = 0x0407, .ThreadLocale = 0x0804});
    // The two functions draw on different settings: the default language follows the system
    // locale, while SystemLang gives the thread's locale as eight hexadecimal digits.
    EXPECT_EQ(UVODefaultLCID(), 0x0407u);
    EXPECT_EQ(SystemLang(), u"$00000804");
  }
  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(UVOBaseRegKey()));
  EXPECT_EQ(registry.ReadInteger(u"DefaultLCID"), 0x0407);
  uvocommon_env::Finalize();
  testing::PinnedSettings pinned({.SystemLCID = 0x0409});
  // The system locale is now another one and the cache is empty, so 0x0407 can come only from the
  // registry.
  EXPECT_EQ(UVODefaultLCID(), 0x0407u);
}

TEST_F(UvocommonEnvTest, TranslatedFilesMirrorTheirFolderBelowTheOutputFolder) {
  testing::ScopedTempDir dir;
  const String xlat = dir.File(u"chs");
  struct Case {
    String Source, BaseDir, Expected;
  };
  const Case cases[] = {
      // The base folder compares as a file name, in any letter case.
      {dir.File(u"proj/sub/a.pas"), AnsiUpperCase(dir.File(u"proj/")), xlat + u"/sub/a.pas"},
      {dir.File(u"proj/b.pas"), dir.File(u"proj/"), xlat + u"/b.pas"},
      // Elsewhere: the drive letter becomes the first folder, a share's
      // leading backslashes go, a rooted folder hangs below the output.
      {u"C:\\src\\unit\\c.pas", dir.File(u"proj/"), xlat + u"/C/src/unit/c.pas"},
      {u"\\\\server\\share\\d.pas", dir.File(u"proj/"), xlat + u"/server/share/d.pas"},
      {u"/elsewhere/e.pas", dir.File(u"proj/"), xlat + u"/elsewhere/e.pas"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetXlatFileName(c.Source, xlat, c.BaseDir), c.Expected) << rtl::StringToUtf8(c.Source);
    // Asking for the name also creates the folder it lies in, so a caller can write the file
    // straight away.
    EXPECT_TRUE(DirectoryExists(ExtractFilePath(c.Expected))) << rtl::StringToUtf8(c.Expected);
  }
  // A slash at the end of the output folder is not doubled.
  EXPECT_EQ(GetXlatFileName(dir.File(u"proj/f.pas"), xlat + u"/", dir.File(u"proj/")), xlat + u"/f.pas");
}

TEST_F(UvocommonEnvTest, AProjectRunLooksForEachOutputFolderOnceAndForgetsItsFoldersAfter) {
  testing::ScopedTempDir dir;
  const String xlat = dir.File(u"out/chs");
  const String base = dir.File(u"proj/");
  {
    const TXlatFolderRun run;
    EXPECT_EQ(GetXlatFileName(dir.File(u"proj/a/x.pas"), xlat, base), xlat + u"/a/x.pas");
    // The test removes the folder behind the run's back; whether it reappears tells if the run
    // looks for it again.
    ASSERT_TRUE(RemoveDir(xlat + u"/a"));
    {
      // A walk inside the run shares its folders.
      const TXlatFolderRun inner;
      // The name is still worked out in full, but the folder counts as present and is not made
      // again.
      EXPECT_EQ(GetXlatFileName(dir.File(u"proj/a/y.pas"), xlat, base), xlat + u"/a/y.pas");
    }
    EXPECT_FALSE(DirectoryExists(xlat + u"/a"));
    // Another folder is still made.
    GetXlatFileName(dir.File(u"proj/b/z.pas"), xlat, base);
    EXPECT_TRUE(DirectoryExists(xlat + u"/b"));
  }
  GetXlatFileName(dir.File(u"proj/a/y.pas"), xlat, base);
  // With the run over its memory is gone, and the folder is made anew.
  EXPECT_TRUE(DirectoryExists(xlat + u"/a"));
}

TEST_F(UvocommonEnvTest, TranslatedFilesNeverClimbOutOfTheOutputFolder) {
  testing::ScopedTempDir dir;
  const String xlat = dir.File(u"out/chs");
  const String base = dir.File(u"proj/");
  // What counts is the depth below the output folder at every step. In a/../../b the path goes to
  // 1, 0 and then -1, so it is refused whatever follows. A drive letter adds one level, which two
  // steps back use up and exceed.
  for (const String& source : {dir.File(u"proj/../../etc/x.pas"), String(u"C:\\..\\..\\x.pas"), String(u"..\\x.pas"),
                               dir.File(u"proj/a/../../b/../../../x.pas"), dir.File(u"proj/..")}) {
    try {
      GetXlatFileName(source, xlat, base);
      ADD_FAILURE() << "no exception for " << rtl::StringToUtf8(source);
    } catch (const EInOutError& e) {
      // The message names both the source and the output folder.
      EXPECT_EQ(e.Message, Format(sXlatFileOutsideXlatPath, {source, xlat}));
    }
  }
  // Nothing was made on the way, not even the output folder.
  EXPECT_FALSE(DirectoryExists(dir.File(u"out")));
  // The first source would have ended up here.
  EXPECT_FALSE(DirectoryExists(dir.File(u"etc")));
  // Steps back that stay inside are kept.
  EXPECT_EQ(GetXlatFileName(dir.File(u"proj/a/../b.pas"), xlat, base), xlat + u"/a/../b.pas");
  // C and src give depth 2, and one step back leaves 1, still inside.
  EXPECT_EQ(GetXlatFileName(u"C:\\src\\..\\x.pas", xlat, base), xlat + u"/C/src/../x.pas");
}

TEST_F(UvocommonEnvTest, FileNamesCompareWithoutExtensionAndCase) {
  // Folder, name and letter case are compared after the extension is dropped, so files of
  // different kinds can match.
  EXPECT_EQ(UVOCompareFileName(u"/p/Project1.mqproj", u"/P/project1.MQR"), 0);
  EXPECT_LT(UVOCompareFileName(u"/p/a.pas", u"/p/b.pas"), 0);
  // Only the part after the last dot is dropped, so b is compared with a.
  EXPECT_GT(UVOCompareFileName(u"/p/b", u"/p/a.b"), 0);
  // The flag decides whether the slash at the end stays.
  EXPECT_EQ(FormatFilePath(u"/p/q/a.pas", true), u"/p/q/");
  EXPECT_EQ(FormatFilePath(u"/p/q/a.pas", false), u"/p/q");
}

TEST_F(UvocommonEnvTest, TheEditionDecidesTheProjectExtensions) {
  EXPECT_TRUE(InMarosk());
  EXPECT_EQ(UVOProjectExt(false), u".mqr");
  // Outside the host this flag alone decides, and both extensions change with it.
  GlobalInMarosk = false;
  EXPECT_EQ(UVOProjectExt(true), u".cpp");
  EXPECT_EQ(ResourceDLLProjectExt(), u".cpp");
  InIDE = true;
  EXPECT_TRUE(InMarosk()) << "inside the host the hexadecimal prefix tells";
  // GlobalInMarosk is still false at this point, so the change from true to false comes from the
  // prefix alone.
  HexDisplayPrefix = u"0x";
  EXPECT_EQ(ResourceDLLProjectExt(), u".cpp");
  EXPECT_FALSE(InMarosk());
  // Puts the prefix and the host flag back, as they are globals.
  HexDisplayPrefix = u"$";
  InIDE = false;
  EXPECT_EQ(TWKProjectOptions(), u".qpr");
}

}  // namespace
}  // namespace uvobase
