/*
 * Tests what the package works out when it starts, from the command line, the registry, the loaded
 * modules and the program's path, and that shutting down forgets it. Start sets the command line
 * and then loads the package from its file, so registry values, modules and program name have to
 * be in place before it is called. Stop unloads it, and a test that changes one of these inputs
 * must stop and start again to see the effect. The last tests replace BinDir after the start to
 * check the root macros.
 */
#include "translation/model/uvostrs.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/rtl/cmdline.h"
#include "platform/rtl/packages.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "testing/privateregistry.h"
#include "translation/manager/tests/uvostartedunits.h"

namespace uvobase {
namespace {

const String kKey = u"\\Software\\Ondrelle\\RQV\\16.0";
const String kTranslatorKey = u"\\Software\\Ondrelle\\RQV\\16.01";

// Starts the package from its file with a chosen command line, in a private
// registry, and shuts it down again after the test.
class UvostrsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers cached by earlier tests of this program would hide what the
    // package works out when it starts: the unit's shutdown forgets them.
    { const TStartedUnits forgetting("Uvostrs"); }
    // Index 0 is the program itself, so the loop runs through ParamCount inclusive to save the
    // complete command line for TearDown.
    for (Integer i = 0; i <= ParamCount(); ++i) commandLine_.push_back(ParamStr(i));
  }
  void TearDown() override {
    // The package goes down first, while the test's command line is still in force.
    Stop();
    SetCommandLine(commandLine_);
    SetExeName(String());
  }

  void Start(std::vector<String> args = {}) {
    // The first entry of a command line is the program path, so switches start at index 1.
    args.insert(args.begin(), u"/opt/kvw/bin/rqv");
    SetCommandLine(std::move(args));
    module_ = LoadPackage(Utf8ToString(UVOBASE_FILE));
  }
  void Stop() {
    // The handle is zeroed as it is used, so the Stop in TearDown does nothing after a test that
    // has already stopped the package.
    if (module_ != 0) UnloadPackage(std::exchange(module_, 0));
  }

  static void WriteValue(const String& key, const std::function<void(win::TRegistry&)>& write) {
    win::TRegistry registry;
    // Creates the key if it is missing. A failed assertion leaves only this function, and the test
    // that called it goes on.
    ASSERT_TRUE(registry.OpenKey(key, true));
    write(registry);
  }

  testing::PrivateRegistry registry_;
  std::vector<String> commandLine_;
  TPackageHandle module_ = 0;
};

TEST_F(UvostrsTest, SwitchesSetTheProcessModes) {
  struct Case {
    std::vector<String> args;
    bool translator;
    bool noMerge;
  };
  // Case is ignored, and a switch may follow other arguments. The last row shows near misses that
  // must not count: one dash before the long name, a slash, a trailing dash and a bare word.
  const Case cases[] = {
      {{}, false, false},
      {{u"-e"}, true, false},
      {{u"-T"}, true, false},
      {{u"--Translator"}, true, false},
      {{u"--nomerge"}, false, true},
      {{u"project.rqv", u"-t", u"--NOMERGE"}, true, true},
      {{u"-translator", u"/T", u"-E-", u"nomerge"}, false, false},
  };
  for (const Case& c : cases) {
    String commandLine;
    for (const String& arg : c.args) commandLine += arg + u" ";
    SCOPED_TRACE(StringToUtf8(commandLine));
    Start(c.args);
    EXPECT_EQ(IsTranslatorMode(), c.translator);
    EXPECT_EQ(IsNoMergeMode(), c.noMerge);
    EXPECT_EQ(UVOBaseRegKey(), c.translator ? kTranslatorKey : kKey);
    Stop();
  }
}

TEST_F(UvostrsTest, DefaultNotesVersionComesFromTheRegistryWhenItIsAString) {
  struct Case {
    const char* name;
    std::function<void(win::TRegistry&)> write;
    String expected;
  };
  const Case cases[] = {
      {"no value", [](win::TRegistry&) {}, u"9.0"},
      {"string", [](win::TRegistry& r) { r.WriteString(u"DefaultNotesVersion", u"10.0"); }, u"10.0"},
      // A value of the wrong type must not stop the package from starting.
      {"integer", [](win::TRegistry& r) { r.WriteInteger(u"DefaultNotesVersion", 10); }, u"9.0"},
      {"binary", [](win::TRegistry& r) { r.WriteBinaryData(u"DefaultNotesVersion", "10", 2); }, u"9.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the value of the previous case, which would otherwise still be there in the next
    // one.
    win::TRegistry().DeleteKey(kKey);
    WriteValue(kKey, c.write);
    // Start-up reads the value, so this is where one of the wrong type would throw. It must fall
    // back to 9.0 instead.
    ASSERT_NO_THROW(Start());
    EXPECT_EQ(UVODefaultNotesVersion, c.expected);
    Stop();
  }
}

TEST_F(UvostrsTest, TranslatorModeReadsItsOwnKey) {
  // Both keys hold a value, so reading the wrong one gives 7.0 rather than the default.
  WriteValue(kKey, [](win::TRegistry& r) { r.WriteString(u"DefaultNotesVersion", u"7.0"); });
  WriteValue(kTranslatorKey, [](win::TRegistry& r) { r.WriteString(u"DefaultNotesVersion", u"8.0"); });
  Start({u"-E"});
  EXPECT_EQ(UVODefaultNotesVersion, u"8.0");
}

TEST_F(UvostrsTest, InIDEIsDecidedAtStartUpFromTheHostCorePackage) {
  win::RegisterLoadedModule(u"hostcore160.qpl");
  Start();
  // The module is gone before InIDE is read, so true can only come from the decision made during
  // start-up. The second start, without the module, decides anew.
  win::UnregisterLoadedModule(u"hostcore160.qpl");
  EXPECT_TRUE(InIDE);
  Stop();
  Start();
  EXPECT_FALSE(InIDE);
}

TEST_F(UvostrsTest, PackageFileStartsOnceAndShutdownForgetsTheAnswers) {
  SetExeName(u"/opt/kvw/bin/rqv");
  Start({u"-T", u"--nomerge"});
  // Loading again only adds a reference. The first unload below therefore leaves everything in
  // place, and only Stop, giving up the last one, runs the shutdown.
  const TPackageHandle again = LoadPackage(Utf8ToString(UVOBASE_FILE));
  EXPECT_TRUE(IsPackageLoaded(u"uvobase"));
  EXPECT_EQ(UVODefaultNotesVersion, u"9.0");
  EXPECT_EQ(fnDefaultTranslators, (std::array<String, 2>{u"%s/mfm%s.qpl", u"%s/rc%s.qpl"}));
  EXPECT_EQ(UVOBinDir(), u"/opt/kvw/bin/");
  SetExeName(u"/elsewhere/rqv");
  EXPECT_EQ(UVOBinDir(), u"/opt/kvw/bin/") << "the program directory is cached";
  EXPECT_TRUE(IsTranslatorMode());

  UnloadPackage(again);
  EXPECT_EQ(UVODefaultNotesVersion, u"9.0") << "still loaded once";
  Stop();
  EXPECT_FALSE(IsPackageLoaded(u"uvobase"));
  EXPECT_TRUE(UVODefaultNotesVersion.empty());
  EXPECT_TRUE(BinDir.empty());
  EXPECT_EQ(fnDefaultTranslators, (std::array<String, 2>{}));
  // The command line still holds --nomerge here, so the answer comes from state that shutdown has
  // reset, not from reading the switches again.
  EXPECT_FALSE(IsNoMergeMode());
}

TEST_F(UvostrsTest, RootMacrosAgainstAWindowsProgramDirectory) {
  Start();
  BinDir = u"C:\\A\\bin\\";
  const std::pair<String, String> expand[] = {
      {u"$(kvw)\\lib\\x.qpl", u"C:\\A\\lib\\x.qpl"},
      {u"$(RQV)\\tm\\default.tmx", u"C:\\A\\bin\\tm\\default.tmx"},
      {u"x;$(MAROSK)\\y", u"x;C:\\A\\y"},
      {u"$(Twk)|$(rqv)|$(KVW)", u"C:\\A|C:\\A\\bin|C:\\A"},
      {u"D:\\plain\\path", u"D:\\plain\\path"},
  };
  for (const auto& [path, expected] : expand) EXPECT_EQ(UVOExpandRootMacro(path), expected);

  // Only paths below the program directory are shortened, compared without regard to case.
  // C:\A\lib stays as it is, although expanding knows macros for C:\A.
  const std::pair<String, String> collapse[] = {
      {u"C:\\A\\bin\\tm\\a.tmx", u"$(RQV)\\tm\\a.tmx"},
      {u"c:\\a\\BIN\\a.tmx", u"$(RQV)\\a.tmx"},
      {u"C:\\A\\lib\\a.tmx", u"C:\\A\\lib\\a.tmx"},
      {u"D:\\a.tmx", u"D:\\a.tmx"},
  };
  for (const auto& [path, expected] : collapse) EXPECT_EQ(UVOCollapseRootMacro(path), expected);
}

TEST_F(UvostrsTest, RootMacrosAgainstAPosixProgramDirectory) {
  Start();
  // Set after Start, and with forward slashes, so the parent directory has to be found with this
  // separator too.
  BinDir = u"/opt/kvw/bin/";
  EXPECT_EQ(UVOExpandRootMacro(u"$(KVW)/lib/x.qpl"), u"/opt/kvw/lib/x.qpl");
  EXPECT_EQ(UVOExpandRootMacro(u"$(RQV)/tm/default.tmx"), u"/opt/kvw/bin/tm/default.tmx");
  EXPECT_EQ(UVOCollapseRootMacro(u"/opt/kvw/lib/a.tmx"), u"/opt/kvw/lib/a.tmx");
  // Collapsing and expanding again gives back a path the file system opens.
  EXPECT_EQ(UVOCollapseRootMacro(u"/opt/kvw/bin/tm/a.tmx"), u"$(RQV)/tm/a.tmx");
  EXPECT_EQ(UVOExpandRootMacro(UVOCollapseRootMacro(u"/opt/kvw/bin/tm/a.tmx")), u"/opt/kvw/bin/tm/a.tmx");
}

}  // namespace
}  // namespace uvobase
