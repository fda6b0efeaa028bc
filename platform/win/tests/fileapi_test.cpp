/*
 * Runs the Windows-style file calls against real files in a temporary directory and compares their
 * answers with what POSIX stat, chmod and plain streams report. The fixture writes a file, a test
 * opens or queries it by its UTF-16 path, and handles are closed before the result on disk is read
 * back. Times are checked in both directions between FILETIME ticks and the seconds and
 * nanoseconds of stat, attributes against the permission bits. The temporary path test needs no
 * file, just the TMPDIR variable.
 */
#include "platform/win/fileapi.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/rtl/fileutils.h"
#include "platform/win/timezone.h"
#include "testing/scopedenv.h"
#include "testing/tempdir.h"

namespace win {
namespace {

class FileApiTest : public ::testing::Test {
 protected:
  // The stream is a temporary that dies at the end of its statement, so the content is flushed and
  // the file closed before the path is returned. Binary mode keeps the bytes as given.
  rtl::String Write(rtl::StringView name, const std::string& content) {
    const rtl::String path = dir_.File(name);
    std::ofstream(rtl::StringToUtf8(path), std::ios::binary) << content;
    return path;
  }
  static std::string Read(const rtl::String& path) {
    std::ifstream in(rtl::StringToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The keyword struct is needed in the return type because the function stat hides the type of
  // the same name. A failed call is recorded and yields a zeroed result; the test goes on.
  static struct stat Stat(const rtl::String& path) {
    struct stat info {};
    EXPECT_EQ(::stat(rtl::StringToUtf8(path).c_str(), &info), 0);
    return info;
  }
  static HANDLE Open(const rtl::String& path, DWORD access, DWORD disposition = OPEN_EXISTING) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, HANDLE{});
  }

  testing::ScopedTempDir dir_;
};

// The rows run in order and several share existing.txt, so the row that truncates it must stay
// last: the rows before it still expect "content".
TEST_F(FileApiTest, DispositionsCreateTruncateOrKeepTheFile) {
  const rtl::String existing = Write(u"existing.txt", "content");
  const struct {
    const char* what;
    rtl::String name;
    DWORD access;
    DWORD disposition;
    bool opens;
    std::string contentAfter;  // "-" when the file does not exist afterwards
  } cases[] = {
      {"open existing", existing, GENERIC_READ, OPEN_EXISTING, true, "content"},
      {"open missing", dir_.File(u"missing1"), GENERIC_READ, OPEN_EXISTING, false, "-"},
      {"open always, existing", existing, GENERIC_WRITE, OPEN_ALWAYS, true, "content"},
      {"open always, missing", dir_.File(u"missing2"), GENERIC_WRITE, OPEN_ALWAYS, true, ""},
      {"create always, missing", dir_.File(u"missing3"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, true, ""},
      {"no access, existing", existing, 0, OPEN_EXISTING, true, "content"},
      {"no access, missing", dir_.File(u"missing4"), 0, OPEN_EXISTING, false, "-"},
      {"no access cannot create", dir_.File(u"missing5"), 0, OPEN_ALWAYS, false, "-"},
      {"directory", dir_.File(u""), GENERIC_READ, OPEN_EXISTING, false, "-"},
      {"unknown disposition", existing, GENERIC_READ, 99, false, "content"},
      {"create always truncates", existing, GENERIC_WRITE, CREATE_ALWAYS, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HANDLE handle = Open(c.name, c.access, c.disposition);
    EXPECT_EQ(handle != INVALID_HANDLE_VALUE, c.opens);
    if (handle != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(handle));
    }
    // The directory row comes here as well, so rtl::FileExists must answer false for a directory
    // even though the path exists.
    if (c.contentAfter == "-") {
      EXPECT_FALSE(rtl::FileExists(c.name));
    } else {
      EXPECT_EQ(Read(c.name), c.contentAfter);
    }
  }
  // A pipe is refused without waiting for a writer.
  const rtl::String pipe = dir_.File(u"pipe");
  // Nobody opens the other end of this pipe, so a plain blocking open for reading would hang the
  // test here instead of failing it.
  ASSERT_EQ(::mkfifo(rtl::StringToUtf8(pipe).c_str(), 0600), 0);
  EXPECT_EQ(Open(pipe, GENERIC_READ), INVALID_HANDLE_VALUE);
}

TEST_F(FileApiTest, HandlesAreClosedOnce) {
  const HANDLE handle = Open(Write(u"a.txt", "x"), GENERIC_READ);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(handle));
  EXPECT_FALSE(CloseHandle(handle));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  // No file is opened after the close, so the old handle value cannot have passed to another file,
  // and both queries must fail on it.
  EXPECT_EQ(GetFileSize(handle, nullptr), INVALID_FILE_SIZE);
  FILETIME time;
  EXPECT_FALSE(GetFileTime(handle, nullptr, nullptr, &time));
}

// A handle without access rights queries a file nobody may read or write.
TEST_F(FileApiTest, HandleWithoutAccessReadsTimesAndSize) {
  const rtl::String path = Write(u"locked.bin", "12345");
  // Mode 0 denies reading and writing even to the owner, yet stat still works, as it needs no
  // permission on the file itself. A handle with access 0 has to get by with that.
  ASSERT_EQ(::chmod(rtl::StringToUtf8(path).c_str(), 0), 0);
  const HANDLE handle = Open(path, 0);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // Starts at 99 so that the check for 0 proves the call wrote the upper half of the size: 5 bytes
  // are low 5, high 0.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(handle, &high), 5u);
  EXPECT_EQ(high, 0u);
  FILETIME written;
  ASSERT_TRUE(GetFileTime(handle, nullptr, nullptr, &written));
  const struct stat info = Stat(path);
  // A tick is 100 ns, so the nanoseconds are divided by 100 and the rest is cut off: 123'456'789
  // ns count as 1'234'567 ticks.
  EXPECT_EQ(FileTimeToQuadWord(written),
            static_cast<QWORD>(FileTimeUnixEpoch + info.st_mtim.tv_sec * FileTimeTicksPerSecond +
                               info.st_mtim.tv_nsec / 100));
  // Setting times needs write access.
  EXPECT_FALSE(SetFileTime(handle, nullptr, nullptr, &written));
  EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(FileApiTest, SetFileTimeChangesOnlyTheTimesGiven) {
  const rtl::String path = Write(u"t.txt", "x");
  const struct stat before = Stat(path);
  // 2001-09-09 01:46:40.1234567 UTC.
  const FILETIME written = QuadWordToFileTime(FileTimeUnixEpoch + 1'000'000'000 * FileTimeTicksPerSecond + 1'234'567);
  // A zero time counts as not given. It is passed as the access time below and must leave that
  // time alone, just as a null pointer would.
  const FILETIME zero{};

  const HANDLE reader = Open(path, GENERIC_READ);
  EXPECT_FALSE(SetFileTime(reader, nullptr, nullptr, &written));
  EXPECT_TRUE(CloseHandle(reader));

  const HANDLE writer = Open(path, GENERIC_WRITE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(SetFileTime(writer, &written, &zero, &written));
  FILETIME creation;
  FILETIME access;
  FILETIME lastWrite;
  ASSERT_TRUE(GetFileTime(writer, &creation, &access, &lastWrite));
  // Closed before the file is examined again, so stat sees the final state.
  EXPECT_TRUE(CloseHandle(writer));

  EXPECT_EQ(FileTimeToQuadWord(lastWrite), FileTimeToQuadWord(written));
  const struct stat after = Stat(path);
  EXPECT_EQ(after.st_mtim.tv_sec, 1'000'000'000);
  // 1'234'567 ticks of 100 ns are 123'456'700 ns, so the part below a second must survive in full.
  EXPECT_EQ(after.st_mtim.tv_nsec, 123'456'700);
  // Nothing reads the file's content between the two stat calls, since a read could move the
  // access time by itself.
  EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
  EXPECT_EQ(after.st_atim.tv_nsec, before.st_atim.tv_nsec);
  EXPECT_EQ(FileTimeToQuadWord(access),
            static_cast<QWORD>(FileTimeUnixEpoch + before.st_atim.tv_sec * FileTimeTicksPerSecond +
                               before.st_atim.tv_nsec / 100));
}

TEST_F(FileApiTest, ReadOnlyIsTheAbsenceOfWritePermission) {
  const rtl::String path = Write(u"r.txt", "x");
  const std::string name = rtl::StringToUtf8(path);
  ASSERT_EQ(::chmod(name.c_str(), 0664), 0);
  EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_NORMAL);

  EXPECT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // Read-only takes the write bit from owner, group and others: 0664 without 0222 is 0444. The
  // mask 07777 drops the file type bits that st_mode also carries.
  EXPECT_EQ(Stat(path).st_mode & 07777, 0444u);
  EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_READONLY);

  EXPECT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  // Clearing the attribute gives back the owner's write bit alone: 0444 with 0200 is 0644. The
  // group's former write permission is not remembered.
  EXPECT_EQ(Stat(path).st_mode & 07777, 0644u);
  EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_NORMAL);

  // A file someone may write is not touched by clearing the attribute.
  ASSERT_EQ(::chmod(name.c_str(), 0460), 0);
  // With 0460 the group may write though the owner may not, so the file does not count as
  // read-only and the mode must not become 0660.
  EXPECT_TRUE(SetFileAttributesW(path.c_str(), 0));
  EXPECT_EQ(Stat(path).st_mode & 07777, 0460u);

  EXPECT_EQ(GetFileAttributesW(dir_.Path().c_str()), FILE_ATTRIBUTE_DIRECTORY);
  const rtl::String missing = dir_.File(u"missing");
  EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(SetFileAttributesW(missing.c_str(), FILE_ATTRIBUTE_READONLY));
}

TEST_F(FileApiTest, TempPathFitsTheBufferOrTellsTheLengthNeeded) {
  testing::ScopedEnv env;
  // Twelve characters without a final slash. The call adds the slash, which makes 13, and the
  // terminator brings the buffer needed to 14.
  env.Set("TMPDIR", "/var/tmp/kvw");
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 13u);
  EXPECT_EQ(rtl::String(buffer), u"/var/tmp/kvw/");

  // Success returns the length without the terminator, 13, while a buffer that is too small
  // returns the size needed with it, 14. The x shows that a refused call leaves the buffer
  // untouched.
  WCHAR small[14] = {u'x'};
  EXPECT_EQ(GetTempPathW(13, small), 14u);
  EXPECT_EQ(small[0], u'x');
  EXPECT_EQ(GetTempPathW(14, small), 13u);
  EXPECT_EQ(GetTempPathW(0, nullptr), 14u);
}

}  // namespace
}  // namespace win
