/*
 * Takes paths apart as plain text and runs file operations in a real temporary directory. The text
 * functions know both delimiters, drives and server shares, so paths in Windows form work on a
 * POSIX system too; on disk a backslash is an ordinary character of a name. Simple operations
 * report failure as false, while whole-file reads and writes raise an exception that carries the
 * system's reason. Several tests list the directory at the end to see that a write left only the
 * files it was meant to.
 */
#include "platform/rtl/fileutils.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/rtl/atomicfile.h"
#include "testing/scopedenv.h"
#include "testing/tempdir.h"

namespace rtl {
namespace {

// In each case path followed by fileName gives the name back unchanged. The dir is the path
// without its last delimiter, except where that delimiter marks a root.
struct SplitCase {
  const char16_t* name;
  const char16_t* path;
  const char16_t* dir;
  const char16_t* fileName;
  const char16_t* ext;
  const char16_t* drive;
};

class PathSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplitTest, SplitsAtEitherDelimiterAndKeepsTheDrive) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(ExtractFilePath(c.name), c.path);
  EXPECT_EQ(ExtractFileDir(c.name), c.dir);
  EXPECT_EQ(ExtractFileName(c.name), c.fileName);
  EXPECT_EQ(ExtractFileExt(c.name), c.ext);
  EXPECT_EQ(ExtractFileDrive(c.name), c.drive);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PathSplitTest,
    ::testing::Values(SplitCase{u"C:\\A\\bin\\x.pas", u"C:\\A\\bin\\", u"C:\\A\\bin", u"x.pas", u".pas", u"C:"},
                      SplitCase{u"/home/u/a.tar.gz", u"/home/u/", u"/home/u", u"a.tar.gz", u".gz", u""},
                      SplitCase{u"C:\\x.txt", u"C:\\", u"C:\\", u"x.txt", u".txt", u"C:"},
                      SplitCase{u"C:x.txt", u"C:", u"C:", u"x.txt", u".txt", u"C:"},
                      SplitCase{u"/x", u"/", u"/", u"x", u"", u""},
                      SplitCase{u"/tmp/", u"/tmp/", u"/tmp", u"", u"", u""},
                      SplitCase{u"dir.d/name", u"dir.d/", u"dir.d", u"name", u"", u""},
                      SplitCase{u"name", u"", u"", u"name", u"", u""},
                      SplitCase{u"a/b\\c.txt", u"a/b\\", u"a/b", u"c.txt", u".txt", u""},
                      SplitCase{u"\\\\server\\share\\dir\\f.doc", u"\\\\server\\share\\dir\\",
                                u"\\\\server\\share\\dir", u"f.doc", u".doc", u"\\\\server\\share"},
                      SplitCase{u"\\\\server\\share", u"\\\\server\\", u"\\\\server", u"share", u"",
                                u"\\\\server\\share"}));

// A dot in a directory name does not count, so a.d/b gains an extension where others have theirs
// replaced. An empty extension removes the old one together with its dot.
TEST(PathTest, ChangeFileExtReplacesOnlyAnExtensionOfTheName) {
  EXPECT_EQ(ChangeFileExt(u"a/b.txt", u".pas"), u"a/b.pas");
  EXPECT_EQ(ChangeFileExt(u"a.d/b", u".x"), u"a.d/b.x");
  EXPECT_EQ(ChangeFileExt(u"C:\\d.1\\x.old", u""), u"C:\\d.1\\x");
  EXPECT_EQ(ChangeFileExt(u"a.tar.gz", u".zip"), u"a.tar.zip");
}

TEST(PathTest, TrailingDelimiters) {
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a"), u"/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a/"), u"/a/");
  // The delimiter added matches the path: a backslash for C:\a, a slash for /a and for the empty
  // path. One that is already there is not doubled.
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\a"), u"C:\\a\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\a\\"), u"C:\\a\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u""), u"/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"C:\\a\\"), u"C:\\a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a/"), u"/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a"), u"/a");
  // Positions count from 1, so 2 is the delimiter in a/b. Positions 0 and 4 lie outside the text
  // and give false.
  EXPECT_TRUE(IsPathDelimiter(u"a/b", 2));
  EXPECT_TRUE(IsPathDelimiter(u"a\\b", 2));
  EXPECT_FALSE(IsPathDelimiter(u"a/b", 1));
  EXPECT_FALSE(IsPathDelimiter(u"a/b", 0));
  EXPECT_FALSE(IsPathDelimiter(u"a/b", 4));
}

struct RelativeCase {
  const char16_t* base;
  const char16_t* dest;
  const char16_t* expected;
};

class ExtractRelativePathTest : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(ExtractRelativePathTest, IsRelativeToTheBasesDirectoryPart) {
  EXPECT_EQ(ExtractRelativePath(GetParam().base, GetParam().dest), GetParam().expected);
}

// Each directory of the base that the destination does not share costs one step up: from
// /home/u/proj/a/b/ to /home/u/ these are b, a and proj, hence ../../../x.h. Shared parts are
// matched without regard to case in the drive example. With another drive, or no drive against
// one, no relative path exists and the destination comes back whole. In the last case p.dpr is a
// file name and costs no step.
INSTANTIATE_TEST_SUITE_P(
    Names, ExtractRelativePathTest,
    ::testing::Values(RelativeCase{u"C:\\A\\bin\\", u"C:\\A\\src\\x.pas", u"..\\src\\x.pas"},
                      // Without the trailing delimiter "bin" is a file name: the base is C:\A.
                      RelativeCase{u"C:\\A\\bin", u"C:\\A\\src\\x.pas", u"src\\x.pas"},
                      RelativeCase{u"C:\\A\\bin\\", u"D:\\A\\x.pas", u"D:\\A\\x.pas"},
                      RelativeCase{u"C:\\A\\", u"/etc/x", u"/etc/x"},
                      RelativeCase{u"c:\\a\\BIN\\", u"C:\\A\\bin\\sub\\deeper\\x.pas", u"sub\\deeper\\x.pas"},
                      RelativeCase{u"/home/u/proj/", u"/home/u/lib/x.h", u"../lib/x.h"},
                      RelativeCase{u"/home/u/proj/a/b/", u"/home/u/x.h", u"../../../x.h"},
                      RelativeCase{u"/home/u/", u"/home/u/x.h", u"x.h"},
                      RelativeCase{u"/home/u/p.dpr", u"/home/u/src/deep/x.pas", u"src/deep/x.pas"}));

TEST(FileNameCompareTest, IgnoresCaseByUnicodeFolding) {
  EXPECT_TRUE(SameFileName(u"ABC.txt", u"abc.TXT"));
  EXPECT_TRUE(SameFileName(u"\u00C4RGER.DOC", u"\u00E4rger.doc"));
  // The sharp s folds to ss, so names of different lengths can be equal and a comparison character
  // by character would miss it.
  EXPECT_TRUE(SameFileName(u"STRASSE", u"stra\u00DFe"));
  EXPECT_FALSE(SameFileName(u"a.txt", u"a.txt.bak"));
  // By character code B (66) would come before a (97); folding first puts them in alphabetical
  // order.
  EXPECT_LT(AnsiCompareFileName(u"a", u"B"), 0);
  EXPECT_GT(AnsiCompareFileName(u"b", u"A"), 0);
  EXPECT_EQ(AnsiCompareFileName(u"x", u"X"), 0);
}

TEST(ExpandFileNameTest, ResolvesDotsByTextAgainstTheCurrentDirectory) {
  const String cwd = GetCurrentDir();
  // The parts are resolved without looking at the disk, so b/.. vanishes even though no such
  // directory has been made.
  EXPECT_EQ(ExpandFileName(u"a/./b/../c"), IncludeTrailingPathDelimiter(cwd) + u"a/c");
  EXPECT_EQ(ExpandFileName(u"."), cwd);
  // Doubled delimiters collapse and one at the end is kept. Going up from the root stays at the
  // root.
  EXPECT_EQ(ExpandFileName(u"/x//y/../z/"), u"/x/z/");
  EXPECT_EQ(ExpandFileName(u"/x/."), u"/x");
  EXPECT_EQ(ExpandFileName(u"/.."), u"/");
}

class FileSystemTest : public ::testing::Test {
 protected:
  void Write(StringView name, std::string_view bytes) { WriteFileAtomically(dir_.File(name), bytes); }
  std::string Read(StringView name) { return ReadFileBytes(dir_.File(name)); }
  // Names in the directory, to see that no temporary file was left behind.
  std::string Listing() {
    // Directory entries arrive in no fixed order, so the set sorts them to give a text that can be
    // compared. Only the top level is listed: files inside a subdirectory do not show.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(StringToUtf8(dir_.Path()))) {
      names.insert(entry.path().filename().string());
    }
    std::string listing;
    for (const std::string& name : names) listing += (listing.empty() ? "" : " ") + name;
    return listing;
  }

  // The test framework builds a new fixture for each test, so each has an empty directory of its
  // own and names can be used again.
  testing::ScopedTempDir dir_;
};

TEST_F(FileSystemTest, ForceDirectoriesCreatesEveryLevel) {
  EXPECT_TRUE(ForceDirectories(dir_.File(u"a/b/c/")));
  EXPECT_TRUE(DirectoryExists(dir_.File(u"a/b/c")));
  // FileExists is true for files only, not for whatever has that name.
  EXPECT_FALSE(FileExists(dir_.File(u"a/b/c")));
  EXPECT_TRUE(ForceDirectories(dir_.File(u"a/b")));  // already there

  Write(u"file", "x");
  // A file where a directory is needed gives false, while an empty name is a wrong call and
  // raises.
  EXPECT_FALSE(ForceDirectories(dir_.File(u"file/sub")));
  EXPECT_THROW(ForceDirectories(u""), EInOutError);
}

TEST_F(FileSystemTest, BackslashIsPartOfANameOnDisk) {
  Write(u"a\\b", "x");
  EXPECT_TRUE(FileExists(dir_.File(u"a\\b")));
  EXPECT_EQ(Listing(), "a\\b");
}

TEST_F(FileSystemTest, DeleteRenameAndRemoveDir) {
  Write(u"one", "1");
  EXPECT_TRUE(RenameFile(dir_.File(u"one"), dir_.File(u"two")));
  EXPECT_FALSE(FileExists(dir_.File(u"one")));
  EXPECT_EQ(Read(u"two"), "1");
  EXPECT_FALSE(RenameFile(dir_.File(u"one"), dir_.File(u"three")));

  ASSERT_TRUE(ForceDirectories(dir_.File(u"sub")));
  Write(u"sub/f", "");
  // RemoveDir does not delete contents and DeleteFile does not take directories, so the file has
  // to go before the directory can.
  EXPECT_FALSE(RemoveDir(dir_.File(u"sub")));   // not empty
  EXPECT_FALSE(DeleteFile(dir_.File(u"sub")));  // a directory
  EXPECT_TRUE(DeleteFile(dir_.File(u"sub/f")));
  EXPECT_FALSE(DeleteFile(dir_.File(u"sub/f")));
  EXPECT_TRUE(RemoveDir(dir_.File(u"sub")));
  EXPECT_FALSE(DirectoryExists(dir_.File(u"sub")));
}

TEST_F(FileSystemTest, CopyFile) {
  Write(u"src", "new");
  Write(u"dst", "old");
  // The last argument true means fail if the destination exists, and the old contents must then
  // survive.
  EXPECT_FALSE(CopyFile(dir_.File(u"src"), dir_.File(u"dst"), true));
  EXPECT_EQ(Read(u"dst"), "old");
  EXPECT_TRUE(CopyFile(dir_.File(u"src"), dir_.File(u"dst"), false));
  EXPECT_EQ(Read(u"dst"), "new");
  // The missing source must be noticed before the destination is touched, or dst would end up
  // empty.
  EXPECT_FALSE(CopyFile(dir_.File(u"missing"), dir_.File(u"dst"), false));
  EXPECT_EQ(Read(u"dst"), "new");
  EXPECT_EQ(Listing(), "dst src");
}

TEST_F(FileSystemTest, AtomicWriteReplacesWholeAndKeepsPermissions) {
  // A new file gets 0666 less the mask: without 027 that leaves 0640. The mask belongs to the
  // whole process, so it is put back right after the write.
  const mode_t savedMask = ::umask(027);
  Write(u"new", "first");
  ::umask(savedMask);
  struct stat info {};
  ASSERT_EQ(::stat(StringToUtf8(dir_.File(u"new")).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // 0604 differs from what the mask gave the new file, so finding it after the rewrite shows that
  // the mode was carried over from the file replaced.
  ASSERT_EQ(::chmod(StringToUtf8(dir_.File(u"new")).c_str(), 0604), 0);
  Write(u"new", std::string(100000, 'x'));
  ASSERT_EQ(::stat(StringToUtf8(dir_.File(u"new")).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  EXPECT_EQ(Read(u"new"), std::string(100000, 'x'));
  EXPECT_EQ(Listing(), "new");
}

TEST_F(FileSystemTest, AtomicWriteThroughASymbolicLinkUpdatesTheFileItPointsTo) {
  ASSERT_TRUE(ForceDirectories(dir_.File(u"real")));
  Write(u"real/target", "old");
  // An ASSERT inside the lambda returns from the lambda only, so a failed link is recorded but the
  // test goes on.
  const auto link = [&](const char* to, StringView name) {
    ASSERT_EQ(::symlink(to, StringToUtf8(dir_.File(name)).c_str()), 0);
  };
  // A relative link, and a link to that link.
  link("real/target", u"link");
  link("link", u"chain");
  // The write has to follow chain to link and link to real/target. Replacing the name it was given
  // would turn chain into a plain file and leave the target old.
  Write(u"chain", "new");
  EXPECT_EQ(Read(u"real/target"), "new");
  struct stat info {};
  // lstat looks at the link itself, where stat would follow it and report the target.
  ASSERT_EQ(::lstat(StringToUtf8(dir_.File(u"link")).c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  // A dangling link gets its file created where it points.
  link("real/later", u"dangling");
  Write(u"dangling", "made");
  EXPECT_EQ(Read(u"real/later"), "made");
  EXPECT_EQ(Listing(), "chain dangling link real");
}

TEST_F(FileSystemTest, FailedAtomicWritesRaiseAndLeaveNothingBehind) {
  ASSERT_TRUE(ForceDirectories(dir_.File(u"adir")));
  const String asDirectory = dir_.File(u"adir");
  try {
    WriteFileAtomically(asDirectory, "x");
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    // The message joins the name as the caller gave it with the system's text for the error, so it
    // must not name a temporary file.
    EXPECT_EQ(e.Message, u"Cannot create file \"" + asDirectory + u"\". Is a directory");
  }
  const String noParent = dir_.File(u"missing/f");
  try {
    WriteFileAtomically(noParent, "x");
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message, u"Cannot create file \"" + noParent + u"\". No such file or directory");
  }
  EXPECT_EQ(Listing(), "adir");
}

// Caps the size of files the process may write, so a write fails half-way
// even for a user whom permissions do not stop.
class FileSizeLimit {
 public:
  // Going over the limit sends SIGXFSZ, which ends the process by default. With the signal ignored
  // the write fails with an error instead, so it must be ignored before the limit is lowered.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit changes. Lowering the hard one could not be undone without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back first, so that at no moment the low limit meets the default signal action.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(FileSystemTest, AFailedWriteKeepsTheOldFile) {
  Write(u"doc", "old contents");
  {
    // 16 bytes are far fewer than the 4096 written, so the write cannot complete. The block ends
    // before the checks because the limit holds for every file the process writes, including a
    // test report.
    FileSizeLimit limit(16);
    EXPECT_THROW(Write(u"doc", std::string(4096, 'n')), EFCreateError);
  }
  EXPECT_EQ(Read(u"doc"), "old contents");
  EXPECT_EQ(Listing(), "doc");
}

TEST_F(FileSystemTest, ReadingAMissingFileNamesIt) {
  const String missing = dir_.File(u"nothing");
  try {
    ReadFileBytes(missing);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message, u"Cannot open file \"" + missing + u"\". No such file or directory");
  }
  // Linux lets a directory be opened for reading and fails only at the read, yet the caller gets
  // the same exception type as for a missing file.
  EXPECT_THROW(ReadFileBytes(dir_.Path()), EFOpenError);
}

TEST(TempDirectoryTest, ComesFromTmpdirWithATrailingDelimiter) {
  ::testing::ScopedEnv env;
  env.Set("TMPDIR", "/var/scratch");
  EXPECT_EQ(TempDirectory(), u"/var/scratch/");
  // An empty TMPDIR counts as not set and falls back to /tmp.
  env.Set("TMPDIR", "");
  EXPECT_EQ(TempDirectory(), u"/tmp/");
}

TEST(ScopedTempDirTest, IsRemovedWithItsContents) {
  // The path is kept outside the block because the directory object is gone by the time it is
  // checked.
  std::string path;
  {
    testing::ScopedTempDir dir;
    path = StringToUtf8(dir.Path());
    EXPECT_EQ(path.back(), '/');
    // The nested file makes sure that removal works through the whole tree, since a plain rmdir
    // fails on a directory that is not empty.
    ASSERT_TRUE(ForceDirectories(dir.File(u"a/b")));
    WriteFileAtomically(dir.File(u"a/b/f"), "x");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace rtl
