/*
 * Checks that a form information cache calls its reader once for a form and its source, and again
 * only when either file has changed on disk. The cases run in order over one pair of files in a
 * temporary folder, each starting from the state the last one left. The reader counts its calls
 * and puts a new number into what it returns, which tells a fresh answer from a remembered one.
 */
#include "translation/forms/uvoforminfocache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "testing/tempdir.h"

namespace mfm160 {
namespace {

// Rewrites Name in place with Bytes and gives it back the modification time
// it had: a change that neither the size nor that time shows.
void RewriteKeepingTime(const String& Name, const std::string& Bytes) {
  const std::string path = StringToUtf8(Name);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  // Opened without truncating, so the size stays the same only if Bytes is as long as the file, as
  // with the 8 bytes of "object A" and "object B".
  FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  std::fwrite(Bytes.data(), 1, Bytes.size(), file);
  std::fclose(file);
  // Both times are put back, but the system still moves the file's change time, which a caller
  // cannot set.
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FormInfoCacheTest, AFormAndItsSourceAreReadOnceUntilEitherChangesInAnyWay) {
  const testing::ScopedTempDir dir;
  const String form = dir.File(u"Unit1.mfm");
  const String pas = dir.File(u"Unit1.pas");
  const String header = dir.File(u"Unit1.h");
  struct Case {
    const char* Change;
    std::function<void()> Make;
    bool ReadAgain;
  };
  // The order matters: a missing file is a state to remember too, so its going costs one read and
  // the question after it none.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"form rewritten, same size and time", [&] { RewriteKeepingTime(form, "object B"); }, true},
      {"nothing after it", [] {}, false},
      {"source replaced by the same bytes", [&] { WriteFileAtomically(pas, std::string("unit A;")); }, true},
      {"source rewritten, same size and time", [&] { RewriteKeepingTime(pas, "unit B;"); }, true},
      {"source gone", [&] { DeleteFile(pas); }, true},
      {"source back", [&] { WriteFileAtomically(pas, std::string("unit C;")); }, true},
      {"form gone", [&] { DeleteFile(form); }, true},
      {"still gone", [] {}, false},
  };
  WriteFileAtomically(form, std::string("object A"));
  WriteFileAtomically(pas, std::string("unit A;"));
  TFormInfoCache cache;
  int reads = 0;
  int generation = 0;
  TFormInfo info;
  const auto ask = [&](const String& Source) {
    cache.Get(form, Source, info, [&](TFormInfo& Read, bool SourceExists) {
      ++reads;
      // Told as the source was when stamped.
      EXPECT_EQ(SourceExists, FileExists(Source));
      // The first read gives T1, and the six cases that read again bring it to T7.
      Read.FormClass = u"T" + IntToStr(++generation);
      Read.ObjectName = u"Form1";
      Read.Ancestor = u"TBase";
      Read.DesignClass = u"TForm";
    });
  };
  ask(pas);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Change);
    c.Make();
    const int before = reads;
    // Cleared so that a value left from the previous question cannot pass for an answer.
    info.FormClass.clear();
    ask(pas);
    EXPECT_EQ(reads - before, c.ReadAgain ? 1 : 0);
    // What is answered is always what the last read found.
    EXPECT_EQ(info.FormClass, u"T" + IntToStr(generation));
    EXPECT_EQ(info.ObjectName, u"Form1");
    EXPECT_EQ(info.Ancestor, u"TBase");
    EXPECT_EQ(info.DesignClass, u"TForm");
  }
  // The source of the other language's units is another source.
  const int before = reads;
  ask(header);
  EXPECT_EQ(reads - before, 1);
}

}  // namespace
}  // namespace mfm160
