#include "platform/rtl/atomicfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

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
  Watchdog() { ::alarm(20); }
  ~Watchdog() { ::alarm(0); }
};

TEST_F(AtomicFileTest, ASaveRemovesTheTemporariesThatKilledSavesOfItsTargetLeft) {
  Plant(u"doc", "old");
  // Left by saves killed before their rename.
  Plant(u"doc.tmpAb3xYz", "half");
  Plant(u"doc.tmp000000", "half");
  // Not this routine's temporaries of this target.
  for (const char16_t* other : {u"doc.tmpAb3xY", u"doc.tmpAb3xYzz", u"doc.tmpAb-xYz", u"docs.tmpAb3xYz",
                                u"xdoc.tmpAb3xYz", u"doc.bakAb3xYz", u"ddoc.tmpAb3xYz"})
    Plant(other, "keep");
  // A save of the same target still running in another process holds its
  // temporary locked.
  Plant(u"doc.tmpRun123", "running");
  const int running = ::open(Path(u"doc.tmpRun123").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);
  // A directory of a matching name is no temporary file.
  ASSERT_TRUE(ForceDirectories(dir_.File(u"doc.tmpDirAbc")));

  WriteFileAtomically(dir_.File(u"doc"), "new");
  ::close(running);

  EXPECT_EQ(ReadFileBytes(dir_.File(u"doc")), "new");
  EXPECT_EQ(Listing(), (std::set<std::string>{"doc", "doc.tmpAb3xY", "doc.tmpAb3xYzz", "doc.tmpAb-xYz",
                                              "docs.tmpAb3xYz", "xdoc.tmpAb3xYz", "doc.bakAb3xYz", "ddoc.tmpAb3xYz",
                                              "doc.tmpRun123", "doc.tmpDirAbc"}));
}

TEST_F(AtomicFileTest, AReadOnlyTargetIsRefusedAndKept) {
  Plant(u"locked", "old");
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

TEST_F(AtomicFileTest, PipesAndDevicesAreRefusedWithoutWaiting) {
  const Watchdog watchdog;
  ASSERT_EQ(::mkfifo(Path(u"pipe").c_str(), 0644), 0);
  const String pipe = dir_.File(u"pipe");
  for (const String& name : {pipe, String(u"/dev/zero")}) {
    const String opening = u"Cannot open file \"" + name + u"\". Not a regular file";
    const String creating = u"Cannot create file \"" + name + u"\". Not a regular file";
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
