/*
 * Checks what has to hold before a switch: the registry reader, the file version text, the process
 * list and the form's CheckHostReady. RunningHost supplies a real process under the host's name.
 * The form tests start from a HostInstall, spoil one thing at a time and compare the message box
 * with the reason expected.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "langswap/applicationex.h"
#include "langswap/processlist.h"
#include "langswap/registryex.h"
#include "langswap/tests/langswapfixture.h"
#include "platform/formats/tests/versionimage.h"
#include "platform/rtl/utf8.h"
#include "platform/win/registry.h"

// POSIX leaves this declaration to the program; posix_spawn needs it to pass this process's
// environment on.
extern char** environ;

namespace langswap::test {
namespace {

TEST(RegistryExTest, PredefinedKeysInOrderAndDynDataForAnythingElse) {
  EXPECT_EQ(RegistryEx::HkeyEnumToHKEY(hkClassesRoot), win::HKEY_CLASSES_ROOT);
  EXPECT_EQ(RegistryEx::HkeyEnumToHKEY(hkCurrentUser), win::HKEY_CURRENT_USER);
  EXPECT_EQ(RegistryEx::HkeyEnumToHKEY(hkLocalMachine), win::HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegistryEx::HkeyEnumToHKEY(hkUsers), win::HKEY_USERS);
  EXPECT_EQ(RegistryEx::HkeyEnumToHKEY(hkCurrentConfig), win::HKEY_CURRENT_CONFIG);
  // 5 is one past hkCurrentConfig, so no case matches, yet it is still a value the enumeration can
  // hold.
  EXPECT_EQ(RegistryEx::HkeyEnumToHKEY(static_cast<HkeyEnum>(5)), win::HKEY_DYN_DATA);
}

TEST(RegistryExTest, GetRegStrTrimsReadsAndCreatesOnlyWhenAsked) {
  {
    // The inner scope ends the writing object before the reads start.
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"\\Software\\Test", true));
    registry.WriteString(u"Text", u"value");
    registry.WriteInteger(u"Number", 7);
  }
  // Starts with old text, to show that a read replaces it.
  String value = u"stale";
  EXPECT_TRUE(RegistryEx::GetRegStr(hkCurrentUser, u"  Software\\Test ", false, value, u" Text "));
  EXPECT_EQ(value, u"value");
  EXPECT_TRUE(RegistryEx::GetRegStr(hkCurrentUser, u"Software\\Test", false, value, u"Number"));
  EXPECT_EQ(value, u"");
  EXPECT_TRUE(RegistryEx::GetRegStr(hkCurrentUser, u"Software\\Missing", false, value, u"Text"));
  EXPECT_EQ(value, u"");
  // A failed read without CreateBool must not leave the key behind.
  EXPECT_FALSE(win::TRegistry().KeyExists(u"\\Software\\Missing"));
  EXPECT_TRUE(RegistryEx::GetRegStr(hkCurrentUser, u"Software\\Made", true, value, u"Text"));
  EXPECT_TRUE(win::TRegistry().KeyExists(u"\\Software\\Made"));
  // The same path under another root finds nothing, so the root argument does count.
  EXPECT_TRUE(RegistryEx::GetRegStr(hkClassesRoot, u"Software\\Test", false, value, u"Text"));
  EXPECT_EQ(value, u"");
}

TEST(FileVersionTest, FourNumbersOrEmptyOrMinusOne) {
  ::testing::ScopedTempDir dir;
  auto damaged = formats::testimage::VersionImage(std::array<rtl::Word, 4>{1, 2, 3, 4});
  // Zeroing these four bytes makes the parser raise its format error, the one case that gives
  // "-1".
  formats::testimage::Put32(damaged, formats::testimage::kSectionAt + formats::testimage::kVersionBlock + 40, 0);
  // 48759 is above 32767, so the first case would also show a word wrongly taken as signed.
  const struct {
    const char* Name;
    // No value means that the file is not written at all.
    std::optional<std::vector<rtl::Byte>> Bytes;
    String Expected;
  } cases[] = {
      {"version", formats::testimage::VersionImage(std::array<rtl::Word, 4>{16, 0, 4504, 48759}), u"16.0.4504.48759"},
      {"no version", formats::testimage::VersionImage(std::nullopt), u""},
      {"no image", std::vector<rtl::Byte>{'t', 'e', 'x', 't'}, u""},
      {"missing file", std::nullopt, u""},
      {"damaged version", damaged, u"-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const String file = dir.File(rtl::Utf8ToString(c.Name));
    if (c.Bytes) WriteBytes(file, std::string(c.Bytes->begin(), c.Bytes->end()));
    EXPECT_EQ(ApplicationEx::FileVersionToString(file), c.Expected);
  }
}

// A program running under the host's executable name, for as long as the
// object lives.
class RunningHost {
 public:
  // Starts a copy of sleep named kvw.exe, so both the kernel's name for the process and its
  // command line carry the host's name. The folder has to be declared before this object, so that
  // the process is gone when the folder is removed.
  explicit RunningHost(const ::testing::ScopedTempDir& dir) {
    const std::string exe = rtl::StringToUtf8(dir.File(u"kvw.exe"));
    std::filesystem::copy_file("/bin/sleep", exe);
    std::string seconds = "30";
    // argv takes writable characters, hence the local copy.
    std::string program = exe;
    char* argv[] = {program.data(), seconds.data(), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, environ), 0);
    // A program that has just started shows its command line only once it
    // runs: until then the system lists it with an empty one.
    const std::string cmdline = "/proc/" + std::to_string(pid_) + "/cmdline";
    // At most 500 tries 10 ms apart, about five seconds; after that the test goes on regardless.
    for (int tries = 0; tries < 500 && std::ifstream(cmdline).peek() == std::ifstream::traits_type::eof(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~RunningHost() {
    kill(pid_, SIGKILL);
    // Without the wait the killed child would stay in /proc as a zombie, still bearing its name,
    // and IsProcessRunning could go on finding it.
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = 0;
};

TEST(ProcessListTest, FindsTheHostByItsFileNameInAnyLetterCase) {
  // Holds only while no other process of this name runs on the machine.
  EXPECT_FALSE(IsProcessRunning(u"kvw.exe"));
  ::testing::ScopedTempDir dir;
  {
    RunningHost host(dir);
    EXPECT_TRUE(IsProcessRunning(u"kvw.exe"));
    EXPECT_TRUE(IsProcessRunning(u"KVW.EXE"));
    // The full path matches the whole first argument, which RunningHost sets to the path of the
    // copy.
    EXPECT_TRUE(IsProcessRunning(dir.File(u"kvw.exe")));
    // Names are compared whole, so leaving out the extension is no match.
    EXPECT_FALSE(IsProcessRunning(u"kvw"));
  }
  EXPECT_FALSE(IsProcessRunning(u"kvw.exe"));
}

using CheckHostReadyTest = FormTest;

TEST_F(CheckHostReadyTest, ReadyWhenInstalledInTheVersionAndNotRunning) {
  HostInstall host;
  EXPECT_EQ(TForm2::ReadRootDir(), host.Root());
  EXPECT_TRUE(form_->CheckHostReady());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CheckHostReadyTest, RefusesWithTheReason) {
  const String notInstalled = u"经检测您的电脑中尚未安装有 TQ7 - 16.0.4504.48759 版本的系统,请安装后再试！";
  struct TCase {
    const char* Name;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*Prepare)(HostInstall&);
    std::array<rtl::Word, 4> Version;
    String Message;
  };
  // Missing registry values count as not installed. A missing executable gives an empty version,
  // which differs from the wanted one and shows as "()" in that message. The 48760 case shows that
  // even the fourth number has to agree.
  const TCase cases[] = {
      {"no product version",
       [](HostInstall&) { HostInstall::DeleteValue(u"ProductVersion"); },
       {16, 0, 4504, 48759},
       notInstalled},
      {"no root", [](HostInstall&) { HostInstall::DeleteValue(u"RootDir"); }, {16, 0, 4504, 48759}, notInstalled},
      {"last number differs",
       [](HostInstall&) {},
       {16, 0, 4504, 48760},
       u"当前系统中 TQ7 版本(16.0.4504.48760)与中文版的版本(16.0.4504.48759)不一致错误！"},
      {"no executable",
       [](HostInstall& host) { std::filesystem::remove_all(rtl::StringToUtf8(host.Bin())); },
       {16, 0, 4504, 48759},
       u"当前系统中 TQ7 版本()与中文版的版本(16.0.4504.48759)不一致错误！"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    HostInstall host(c.Version);
    c.Prepare(host);
    // Boxes collect over the whole test, so those of the round before have to go.
    boxes_.clear();
    EXPECT_FALSE(form_->CheckHostReady());
    EXPECT_EQ(Boxes(), std::vector<String>{c.Message});
  }
}

TEST_F(CheckHostReadyTest, ARunningHostIsRefusedFirst) {
  ::testing::ScopedTempDir dir;
  // The installation is otherwise in order, so the process is the sole reason to refuse.
  RunningHost running(dir);
  HostInstall host;
  EXPECT_FALSE(form_->CheckHostReady());
  EXPECT_EQ(Boxes(), std::vector<String>{u"TQ7 正在运行中，请先关闭再试！"});
}

}  // namespace
}  // namespace langswap::test
