/*
 * Saves, copies and opens real files in a temporary folder and checks both the outcome and the
 * names left behind. The tests plant files through plain stdio, call the file routines, and
 * compare bytes, dates, modes or messages; a listing of the whole folder then shows a forgotten
 * temporary as an extra name. A save works through a sibling named after its target with
 * ".saving~" added and guarded by a file lock, which the first test takes itself to imitate
 * another save. The read-only mount is set up in a forked child, so the test process never sees
 * it.
 */
#include "platform/rtl/atomicfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "testing/tempdir.h"

namespace rtl {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  std::string Path(StringView name) const { return StringToUtf8(dir_.File(name)); }
  void Plant(StringView name, std::string_view bytes) const {
    std::FILE* file = std::fopen(Path(name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(StringToUtf8(dir_.Path())))
      names.insert(entry.path().filename().string());
    return names;
  }

  testing::ScopedTempDir dir_;
};

// A stuck open or an endless read fails the test instead of hanging it.
class Watchdog {
 public:
  // An unhandled SIGALRM ends the whole test process after 20 seconds; the destructor cancels the
  // alarm so that later tests are not hit by it.
  Watchdog() { ::alarm(20); }
  ~Watchdog() { ::alarm(0); }
};

TEST_F(AtomicFileTest, ASaveTakesOverTheTemporaryAKilledSaveOfItsTargetLeftAndWaitsForOneRunning) {
  Plant(u"doc", "old");
  // Left by a save killed before its rename.
  Plant(u"doc.saving~", "half");
  // Not this target's temporaries: no save reads the folder for them.
  for (const char16_t* other : {u"docs.saving~", u"doc.saving", u"doc.tmpAb3xYz", u"xdoc.saving~"})
    Plant(other, "keep");
  WriteFileAtomically(dir_.File(u"doc"), "new");
  EXPECT_EQ(ReadFileBytes(dir_.File(u"doc")), "new");
  EXPECT_EQ(Listing(), (std::set<std::string>{"doc", "docs.saving~", "doc.saving", "doc.tmpAb3xYz", "xdoc.saving~"}));

  // A save of the same target running elsewhere holds the temporary locked:
  // this one waits for it rather than writing into it, and then saves.
  Plant(u"doc.saving~", "running");
  // A flock lock belongs to the open file description, so it blocks a save in this same process
  // too, and the close in the other thread below releases it. A read-only descriptor is enough for
  // it.
  const int running = ::open(Path(u"doc.saving~").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);
  std::string seenWhileRunning;
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Read before the descriptor is closed, while the lock still holds: had the waiting save
    // written early, its bytes would show here.
    seenWhileRunning = ReadFileBytes(dir_.File(u"doc.saving~"));
    ::close(running);
  });
  const auto started = std::chrono::steady_clock::now();
  WriteFileAtomically(dir_.File(u"doc"), "newer");
  other.join();
  // The clock starts after the thread does, so part of its 200 ms may be gone already; 150 leaves
  // room for that.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
  EXPECT_EQ(seenWhileRunning, "running");
  EXPECT_EQ(ReadFileBytes(dir_.File(u"doc")), "newer");
  EXPECT_FALSE(FileExists(dir_.File(u"doc.saving~")));
}

TEST_F(AtomicFileTest, AFileWrittenWithADateOrCopiedBearsItOnceItHasItsName) {
  // Nanoseconds that are no whole number of microseconds show up a date stored with less
  // precision.
  const timespec date{.tv_sec = 1'600'000'000, .tv_nsec = 123'456'789};
  WriteFileAtomically(dir_.File(u"dated"), "bytes", date);
  struct stat info {};
  ASSERT_EQ(::stat(Path(u"dated").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, date.tv_sec);
  EXPECT_EQ(info.st_mtim.tv_nsec, date.tv_nsec);
  // Over an existing file too, whose mode it keeps.
  Plant(u"copy", "old");
  ASSERT_EQ(::chmod(Path(u"copy").c_str(), 0640), 0);
  CopyFileKeepingDate(dir_.File(u"dated"), dir_.File(u"copy"));
  ASSERT_EQ(::stat(Path(u"copy").c_str(), &info), 0);
  EXPECT_EQ(ReadFileBytes(dir_.File(u"copy")), "bytes");
  EXPECT_EQ(info.st_mtim.tv_sec, date.tv_sec);
  EXPECT_EQ(info.st_mtim.tv_nsec, date.tv_nsec);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // A source that cannot be read leaves the copy as it was.
  EXPECT_THROW(CopyFileKeepingDate(dir_.File(u"missing"), dir_.File(u"copy")), EFOpenError);
  EXPECT_EQ(ReadFileBytes(dir_.File(u"copy")), "bytes");
  EXPECT_EQ(Listing(), (std::set<std::string>{"copy", "dated"}));
}

TEST_F(AtomicFileTest, AReadOnlyTargetIsRefusedAndKept) {
  Plant(u"locked", "old");
  // Replacing a file by rename asks for write permission on the folder, not on the file, so the
  // refusal has to come from the target's own mode, reached through the link as well.
  ASSERT_EQ(::chmod(Path(u"locked").c_str(), 0444), 0);
  ASSERT_EQ(::symlink("locked", Path(u"link").c_str()), 0);
  for (const char16_t* name : {u"locked", u"link"}) {
    const String target = dir_.File(name);
    try {
      WriteFileAtomically(target, "new");
      FAIL() << "no exception for " << StringToUtf8(target);
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message, u"Cannot create file \"" + target + u"\". Permission denied");
    }
  }
  EXPECT_EQ(ReadFileBytes(dir_.File(u"locked")), "old");
  EXPECT_EQ(Listing(), (std::set<std::string>{"link", "locked"}));
  // The file may be written again once it is no longer read-only.
  ASSERT_EQ(::chmod(Path(u"locked").c_str(), 0644), 0);
  WriteFileAtomically(dir_.File(u"locked"), "new");
  EXPECT_EQ(ReadFileBytes(dir_.File(u"locked")), "new");
}

// Saves into a folder that a mount made read-only, in a child process with a
// mount table of its own; answers what each save reported, or nothing where
// the system lets no process make such a mount.
std::optional<std::string> SavesOnReadOnlyMount(const std::string& Folder, const std::vector<String>& Targets) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string report;
    // The first unshare needs privileges, the second gets them from a new user namespace. The tree
    // is made private so that no mount spreads to the parent, and the folder is bound onto itself
    // so that it becomes a mount of its own, which alone can then be turned read-only.
    const bool mounted = (::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         ::mount(Folder.c_str(), Folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                         ::mount(nullptr, Folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    for (const String& target : Targets) {
      // Without the mount the saves would succeed and change the real folder.
      if (!mounted) break;
      try {
        WriteFileAtomically(target, "new");
        report += "saved\n";
      } catch (const Exception& e) {
        report += StringToUtf8(e.Message) + "\n";
      }
    }
    // _exit keeps the child from running exit handlers copied from the test process. Any exit code
    // but 0 makes the parent answer nothing.
    if (::write(pipeFds[1], report.data(), report.size()) < 0) ::_exit(2);
    ::_exit(mounted ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string report;
  char buffer[512];
  // The parent has closed its own write end, so read returns 0 once the child is gone; reading
  // before waitpid keeps a child with a long report from blocking on a full pipe.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return report;
}

TEST_F(AtomicFileTest, ASaveOnAReadOnlyFileSystemNamesThatCause) {
  Plant(u"doc", "old");
  const std::optional<std::string> report = SavesOnReadOnlyMount(Path(u""), {dir_.File(u"doc"), dir_.File(u"fresh")});
  if (!report) GTEST_SKIP() << "no read-only mount can be made here";
  EXPECT_EQ(*report, "Cannot create file \"" + StringToUtf8(dir_.File(u"doc")) +
                         "\". Read-only file system\nCannot create file \"" + StringToUtf8(dir_.File(u"fresh")) +
                         "\". Read-only file system\n");
  EXPECT_EQ(ReadFileBytes(dir_.File(u"doc")), "old");
  EXPECT_EQ(Listing(), (std::set<std::string>{"doc"}));
}

TEST_F(AtomicFileTest, PipesAndDevicesAreRefusedWithoutWaiting) {
  const Watchdog watchdog;
  // Opening a pipe for reading waits for a writer, and /dev/zero never ends, so both would hang a
  // routine that did not look at the file type first.
  ASSERT_EQ(::mkfifo(Path(u"pipe").c_str(), 0644), 0);
  const String pipe = dir_.File(u"pipe");
  for (const String& name : {pipe, String(u"/dev/zero")}) {
    const String opening = u"Cannot open file \"" + name + u"\". Not a regular file";
    const String creating = u"Cannot create file \"" + name + u"\". Not a regular file";
    // FAIL returns from this lambda only, so the remaining cases still run.
    const auto expectRefused = [&](auto&& read, const String& message) {
      try {
        read();
        FAIL() << "no exception for " << StringToUtf8(name);
      } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message, message);
      }
    };
    expectRefused([&] { ReadFileBytes(name); }, opening);
    expectRefused([&] { TFileStream stream(name, fmOpenRead | fmShareDenyWrite); }, opening);
    expectRefused([&] { TMemoryStream().LoadFromFile(name); }, opening);
    expectRefused([&] { TFileStream stream(name, fmCreate); }, creating);
  }
  // Nor is a pipe replaced by a save.
  EXPECT_THROW(WriteFileAtomically(pipe, "x"), EFCreateError);
  struct stat info {};
  ASSERT_EQ(::lstat(Path(u"pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(Listing(), std::set<std::string>{"pipe"});
}

}  // namespace
}  // namespace rtl
