/*
 * Checks functions for paths, the old text form, numbers, text matching, file dates and temporary
 * files, mostly by running tables of inputs against expected results. A failing row prints its
 * input or its label, so it can be told from its neighbours. The date tests share a fixture that
 * pins the time zone, because their expected UTC times depend on it. The temporary file tests
 * share a fixture that starts the unit holding the registry of names. A test that shuts this unit
 * down starts it again before it ends, so the fixture is torn down in the state it set up.
 */
#include "translation/model/uvoutils_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "testing/pinnedsettings.h"
#include "testing/scopedenv.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvoengineunits.h"

namespace uvobase {
namespace {

String Write(const String& path, const std::string& content) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller looks at the file. An existing file is truncated, which lets the loops below reuse one
  // name. Binary mode keeps line breaks as given.
  std::ofstream(StringToUtf8(path), std::ios::binary) << content;
  return path;
}

void MakeReadOnly(const String& path) {
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(::chmod(StringToUtf8(path).c_str(), 0444), 0);
}

// The tilde goes right after the last dot of the final path component. Without a dot there, ".~"
// is appended: the dot in "/home/u.d/x" belongs to the folder and must not be taken for an
// extension.
TEST(UvoutilsPathsTest, BackupNames) {
  const struct {
    String name;
    String backup;
  } cases[] = {
      {u"C:\\p\\a.b.txt", u"C:\\p\\a.b.~txt"},
      {u"C:\\p\\a", u"C:\\p\\a.~"},
      {u"/home/u/x.kvwproj", u"/home/u/x.~kvwproj"},
      {u"/home/u.d/x", u"/home/u.d/x.~"},
  };
  for (const auto& c : cases) EXPECT_EQ(UVOMakeBackupFileName(c.name), c.backup) << StringToUtf8(c.name);
}

// The result ends in one delimiter, of the kind the path already uses: "zh/CN" gets a slash,
// "zh\CN" a backslash. Leading backslashes are dropped, so "\\x" becomes "x\", while a leading
// slash is a root and stays.
TEST(UvoutilsPathsTest, FormatPath) {
  const struct {
    String dir;
    String formatted;
  } cases[] = {
      {u"", u".\\"},          {u".", u".\\"},           {u"\\\\x", u"x\\"},        {u"\\", u".\\"},
      {u"C:\\d", u"C:\\d\\"}, {u"C:\\d\\", u"C:\\d\\"}, {u"/home/u", u"/home/u/"}, {u"/", u"/"},
      {u"zh/CN", u"zh/CN/"},  {u"zh\\CN", u"zh\\CN\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPath(c.dir), c.formatted) << StringToUtf8(c.dir);
}

// The name is joined to the base, then "." parts are dropped and ".." takes away the part before
// it: "C:\a\b" with "..\x\.\y.txt" loses "b" and gives "C:\a\x\y.txt". A name with its own drive
// or slash root replaces the base, but one that starts with a backslash is still joined to it.
// Under a slash base, backslashes in the name come out as slashes.
TEST(UvoutilsPathsTest, AbsoluteFileName) {
  const struct {
    String base;
    String name;
    String absolute;
  } cases[] = {
      {u"C:\\a\\b", u"..\\x\\.\\y.txt", u"C:\\a\\x\\y.txt"},
      {u"C:\\a", u"D:\\q\\r.txt", u"D:\\q\\r.txt"},
      {u"C:\\a", u"\\s\\t.txt", u"C:\\a\\s\\t.txt"},
      {u"C:\\a", u"C:\\..", u"C:\\.."},
      {u"C:\\a\\", u"", u"C:\\a"},
      // This system's paths: the root counts as the drive and is kept.
      {u"/home/u/p", u"../x/./y.txt", u"/home/u/x/y.txt"},
      {u"/home/u/p", u"..\\x\\.\\y.txt", u"/home/u/x/y.txt"},
      {u"/home/u", u"/etc/x.txt", u"/etc/x.txt"},
      {u"/home/u/", u"", u"/home/u"},
      {u"/home/u", u".", u"/home/u"},
      {u"/home/u", u"zh\\", u"/home/u/zh"},
      {u"/", u"a", u"/a"},
      {u"/a", u"..", u"/"},
      {u"/home/u", u"\\s\\t.txt", u"/home/u/s/t.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AbsoluteFileName(c.base, c.name, u""), c.absolute)
        << StringToUtf8(c.base) << " + " << StringToUtf8(c.name);
  }
  // The rightmost part is taken first and stops at a root.
  EXPECT_EQ(AbsoluteFileName(u"/a", u"b", u"c.txt"), u"/a/b/c.txt");
  EXPECT_EQ(AbsoluteFileName(u"/a", u"/b", u"c.txt"), u"/b/c.txt");
  EXPECT_EQ(AbsoluteFileName(u"/a", u"b", u"/c.txt"), u"/c.txt");
}

TEST(UvoutilsPathsTest, TempDirIsTheSystemsWithItsDelimiter) {
  testing::ScopedEnv env;
  env.Set("TMPDIR", "/var/tmp/kvw");
  EXPECT_EQ(GetTempDir(), u"/var/tmp/kvw/");
  // Longer than the traditional 260 characters: still the whole directory.
  const std::string longDir = "/var/tmp/" + std::string(300, 'd');
  // The second value must show up in the next call, so the result of the first cannot be cached.
  // The path has 9 + 300 characters before its delimiter, and the test creates neither directory.
  env.Set("TMPDIR", longDir.c_str());
  EXPECT_EQ(GetTempDir(), Utf8ToString(longDir + "/"));
}

// The old text form's line break, field delimiter and escaped delimiter.
const String kBreak = u"\x01\x02";
const String kField = u"\x04";
const String kEscaped = u"\x03";

// The round trip is not an identity. CR LF and a lone LF share one escaped form and both come back
// as CR LF, while a lone CR passes through. A field delimiter and a character equal to its escaped
// form also merge, and both come back as the delimiter.
TEST(UvoutilsOldFormTest, EscapesRoundTrip) {
  const struct {
    String text;
    String escaped;
    String back;
  } cases[] = {
      {u"a\r\nb", u"a" + kBreak + u"b", u"a\r\nb"},
      {u"a\nb", u"a" + kBreak + u"b", u"a\r\nb"},
      {u"a\rb", u"a\rb", u"a\rb"},
      {u"a" + kField + u"b", u"a" + kEscaped + u"b", u"a" + kField + u"b"},
      {u"a" + kEscaped + u"b", u"a" + kEscaped + u"b", u"a" + kField + u"b"},
      {u"\r\n\n\r", kBreak + kBreak + u"\r", u"\r\n\r\n\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToUVO(c.text), c.escaped) << StringToUtf8(c.text);
    EXPECT_EQ(UVOToStr(StrToUVO(c.text)), c.back) << StringToUtf8(c.text);
  }
}

TEST(UvoutilsOldFormTest, GetOldNotesValue) {
  const String line = u"ID:x" + kField + u"Orig:y";
  // The closing delimiter matters: a value runs from the end of the key to the next delimiter, so
  // without it "new" could not be read. Putting the delimiter in front of the key ties the match
  // to the start of a field and avoids the hit inside "PrevOrig:".
  const String prev = u"ID:1" + kField + u"PrevOrig:old" + kField + u"Orig:new" + kField;
  const struct {
    String line;
    String key;
    String value;
  } cases[] = {
      {line, u"ID:", u"x"},
      {line, u"Orig:", u""},  // no delimiter follows
      {line, u"Name:", u""},
      {prev, u"Orig:", u"old"},  // the first occurrence, inside "PrevOrig:"
      {prev, kField + u"Orig:", u"new"},
      {prev, u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetOldNotesValue(c.line, c.key), c.value) << StringToUtf8(c.key);
}

TEST(UvoutilsOldFormTest, IsOldNotesFileComparesTheHeaderBytes) {
  testing::ScopedTempDir dir;
  const struct {
    std::string content;
    bool old;
  } cases[] = {
      {"/*UVO: 9.0 */\r\n", true}, {"/*UVO: ", true}, {"/*UVO:", false},
      {"/*uvo: 9.0", false},       {"", false},       {"//UVO: 9.0", false},
  };
  for (const auto& c : cases) {
    const String path = Write(dir.File(u"notes.txt"), c.content);
    EXPECT_EQ(IsOldNotesFile(path, "/*"), c.old) << c.content;
  }
  EXPECT_TRUE(IsOldNotesFile(Write(dir.File(u"notes.txt"), "{UVO: x"), "{"));
  EXPECT_THROW(IsOldNotesFile(dir.File(u"missing.txt"), "/*"), EFOpenError);
}

TEST(UvoutilsNumbersTest, FullStopWhateverTheLocale) {
  // The pinned separators are the reverse of what the functions use, so any reliance on the
  // current settings would show as a comma in the output or as "0,5" being accepted.
  testing::PinnedSettings pinned({.DecimalSeparator = u',', .ThousandSeparator = u'.'});
  EXPECT_EQ(UVOFloatToStr(0.5), u"0.5");
  EXPECT_EQ(UVOFloatToStr(45123.25), u"45123.25");
  EXPECT_EQ(UVOFloatToStr(1e20), u"1E20");
  EXPECT_EQ(UVOFloatToStr(-1e-5), u"-1E-5");
  EXPECT_EQ(UVOStrToFloat(u"0.5"), 0.5);
  EXPECT_EQ(UVOStrToFloat(u"1E20"), 1e20);
  // With 15 significant digits, this value must survive the way through text exactly; the
  // comparison allows no tolerance.
  EXPECT_EQ(UVOStrToFloat(UVOFloatToStr(45123.6543210987)), 45123.6543210987);
  EXPECT_THROW(UVOStrToFloat(u"0,5"), EConvertError);
  EXPECT_THROW(UVOStrToFloat(u"1.000.000"), EConvertError);
  EXPECT_THROW(UVOStrToFloat(u""), EConvertError);
}

// An ampersand directly before another character is dropped, but a pair stands for a literal one
// and is kept whole, as is one at the end. In "&&&x" the first two form a pair and the third marks
// "x", which leaves "&&x".
TEST(UvoutilsMatchingTest, TrimPickLetter) {
  const struct {
    String text;
    String trimmed;
  } cases[] = {
      {u"&File", u"File"}, {u"A&&B", u"A&&B"}, {u"Save&", u"Save&"}, {u"&&&x", u"&&x"},
      {u"a&b&c", u"abc"},  {u"", u""},         {u"&", u"&"},         {u"文件(&F)", u"文件(F)"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimPickLetter(c.text), c.trimmed) << StringToUtf8(c.text);
}

TEST(UvoutilsMatchingTest, IsWholeWordW) {
  const struct {
    const char* what;
    String text;
    // Positions count from 1 and name the UTF-16 units next to the match, not its ends: "foo" in
    // "bar foo" fills 5 to 7, so its neighbours are 4 and 8. A position outside the text has no
    // character and counts as a word boundary.
    Integer before;
    Integer after;
    bool whole;
  } cases[] = {
      {"underscore joins words", u"foo_bar", 0, 4, false},
      {"blank separates", u"foo bar", 0, 4, true},
      {"match at the end", u"bar foo", 4, 8, true},
      {"letter before", u"xfoo", 1, 5, false},
      {"digit after", u"foo1", 0, 4, false},
      {"accented letter", u"café", 0, 4, false},
      {"combining accent", u"cafe\u0301", 0, 5, false},
      {"Cyrillic", u"доска", 0, 3, false},
      {"punctuation", u"(foo)", 1, 5, true},
      {"Han after", u"foo中文", 0, 4, true},
      {"Han before", u"中foo", 1, 5, true},
      {"inside Han text", u"我中文人", 1, 4, true},
      {"Hiragana", u"ファイルを", 0, 5, true},
      {"Katakana after", u"fooファイル", 0, 4, true},
      {"prolonged sound mark", u"fooー", 0, 4, true},
      {"Hangul is written with spaces", u"파일을", 0, 3, false},
      {"Thai", u"ไฟล์ของ", 0, 5, true},
      // Characters above U+FFFF, judged whole from either half.
      {"Han extension B after", u"foo\U00020000", 0, 4, true},
      {"Han extension B before", u"\U00020000foo", 2, 6, true},
      {"Han extension B before, lead half", u"\U00020000foo", 1, 6, true},
      {"mathematical letter after", u"foo\U0001D400", 0, 4, false},
      {"mathematical letter before", u"\U0001D400foo", 2, 6, false},
      {"positions outside the text", u"foo", -1, 99, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWholeWordW(c.text, c.before, c.after), c.whole) << c.what;
}

// File dates are local time: each is stored with the zone offset of its own
// date, so a summer and a winter date both come back as given.
class UvoutilsFileDatesTest : public ::testing::Test {
 protected:
  // Asks the system directly, so the stored time is checked without the functions under test. If
  // stat fails, the failure is recorded and the zeroed struct yields 0.
  static rtl::Int64 MTime(const String& path) {
    struct stat info {};
    EXPECT_EQ(::stat(StringToUtf8(path).c_str(), &info), 0);
    return info.st_mtim.tv_sec;
  }
  static rtl::Int64 UnixTime(TDateTime utc) {
    // The division drops the milliseconds, as whole seconds are what MTime returns: a time ending
    // in 43.250 compares as 43.
    return (TimeStampToMSecs(DateTimeToTimeStamp(utc)) - UnixEpochMSecs) / 1000;
  }

  // A POSIX zone rule: one hour ahead of UTC, two from the last Sunday of March to the last Sunday
  // of October. Hence 14:30 in July is 12:30 UTC, but 09:15 in January is 08:15 UTC.
  testing::PinnedSettings pinned_{{.TimeZone = "CET-1CEST,M3.5.0,M10.5.0/3"}};
  testing::ScopedTempDir dir_;
};

TEST_F(UvoutilsFileDatesTest, DatesRoundTripAcrossDaylightSaving) {
  const struct {
    const char* what;
    TDateTime local;
    TDateTime utc;
    // DateOfFile has the two-second steps of DOS dates and rounds down, so 43.250 becomes 42 and 7
    // becomes 6.
    TDateTime dosDate;
  } cases[] = {
      {"summer", EncodeDateTime(2023, 7, 15, 14, 30, 43, 250), EncodeDateTime(2023, 7, 15, 12, 30, 43, 250),
       EncodeDateTime(2023, 7, 15, 14, 30, 42, 0)},
      {"winter", EncodeDateTime(2023, 1, 15, 9, 15, 7, 0), EncodeDateTime(2023, 1, 15, 8, 15, 7, 0),
       EncodeDateTime(2023, 1, 15, 9, 15, 6, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const String path = Write(dir_.File(u"file.txt"), "x");
    UVOSetFileDate(path, c.local);
    EXPECT_EQ(MTime(path), UnixTime(c.utc));
    // Compared as text to the millisecond, because a TDateTime is a floating-point count of days
    // and its last bits may differ after conversion.
    EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", UVOGetFileDate(path)),
              FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", c.local));
    EXPECT_EQ(DateOfFile(path), c.dosDate);
  }
}

TEST_F(UvoutilsFileDatesTest, DateOfAFileNobodyMayRead) {
  const String path = Write(dir_.File(u"locked.txt"), "x");
  UVOSetFileDate(path, EncodeDateTime(2020, 2, 29, 23, 59, 58, 0));
  // Without permissions the file cannot be opened by an ordinary user, but its date can still be
  // asked for by name. The seconds are even, so DOS rounding leaves the date alone.
  ASSERT_EQ(::chmod(StringToUtf8(path).c_str(), 0), 0);
  EXPECT_EQ(DateOfFile(path), EncodeDateTime(2020, 2, 29, 23, 59, 58, 0));
}

TEST_F(UvoutilsFileDatesTest, MissingFilesHaveNoDate) {
  const String missing = dir_.File(u"missing.txt");
  EXPECT_EQ(DateOfFile(missing), 0);
  EXPECT_EQ(UVOGetFileDate(missing), 0);
  EXPECT_NO_THROW(UVOSetFileDate(missing, EncodeDate(2023, 1, 1)));
  EXPECT_FALSE(FileExists(missing));
  EXPECT_EQ(DateOfFile(dir_.Path()), 0);
  EXPECT_EQ(UVOGetFileDate(dir_.Path()), 0);
  // Before DOS dates begin.
  const String old = Write(dir_.File(u"old.txt"), "x");
  // DOS dates start in 1980. The file does have a date, which UVOGetFileDate still reports; just
  // the DOS form has no way to express it and falls back to 0.
  UVOSetFileDate(old, EncodeDate(1975, 6, 1));
  EXPECT_EQ(DateOfFile(old), 0);
  EXPECT_EQ(UVOGetFileDate(old), EncodeDate(1975, 6, 1));
}

// What an update run decides "unchanged" by: a file whose date is still the
// one recorded, or no file at all; each kind of change is seen, and whether
// there is a file is told as FileExists tells it.
TEST_F(UvoutilsFileDatesTest, AFileDiffersFromItsRecordedDateOnlyWhenThereIsOneAndItsDateMoved) {
  const TDateTime recorded = EncodeDateTime(2023, 7, 15, 14, 30, 43, 250);
  const String file = Write(dir_.File(u"form.mfm"), "x");
  const String pipe = dir_.File(u"pipe.mfm");
  // Opening a pipe for reading normally blocks until a writer appears, so a look that opened the
  // file would hang here.
  ASSERT_EQ(::mkfifo(StringToUtf8(pipe).c_str(), 0644), 0);
  const struct {
    const char* what;
    String name;
    TDateTime fileDate;
    TDateTime recorded;
    bool differs;
  } cases[] = {
      {"the date recorded", file, recorded, recorded, false},
      {"a millisecond later", file, recorded + 1.0 / MSecsPerDay, recorded, true},
      {"a day earlier", file, recorded - 1, recorded, true},
      {"never recorded", file, recorded, 0, true},
      {"no file", dir_.File(u"missing.mfm"), 0, recorded, false},
      {"a folder", dir_.Path(), 0, recorded, false},
      // Neither a folder nor a file with a date: its date is 0.
      {"a pipe, recorded", pipe, 0, recorded, true},
      {"a pipe, never recorded", pipe, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Just the regular file is given a date; in the other rows fileDate is unused.
    if (c.name == file) UVOSetFileDate(file, c.fileDate);
    const TFileDateLook look = LookAtFileDate(c.name, c.recorded);
    EXPECT_EQ(look.DateDiffers, c.differs);
    EXPECT_EQ(look.Exists, FileExists(c.name));
    // Without a file DateDiffers is false whatever was recorded, so it need not be the opposite of
    // SameFileDate there.
    if (look.Exists) {
      EXPECT_EQ(look.DateDiffers, !SameFileDate(c.name, c.recorded));
    }
  }
}

class UvoutilsTempFilesTest : public ::testing::Test {
 protected:
  testing::ScopedTempDir dir_;
  // Declared after dir_ and therefore destroyed first, while the directory still exists.
  TStartedEngineUnits units_{"Uvoutils"};
};

TEST_F(UvoutilsTempFilesTest, ShutdownDeletesRegisteredFilesReadOnlyOrNot) {
  const String readOnly = Write(dir_.File(u"a.tmp"), "a");
  const String plain = Write(dir_.File(u"b.tmp"), "b");
  const String kept = Write(dir_.File(u"c.tmp"), "c");
  MakeReadOnly(readOnly);
  UVOAddTempFile(readOnly);
  UVOAddTempFile(plain);
  // A registered name needs no file: shutdown has to pass over it and still handle the others.
  UVOAddTempFile(dir_.File(u"gone.tmp"));
  uvoutils::Finalize();
  EXPECT_FALSE(FileExists(readOnly));
  EXPECT_FALSE(FileExists(plain));
  EXPECT_TRUE(FileExists(kept));
  uvoutils::Initialize();
}

TEST_F(UvoutilsTempFilesTest, RemoveFindsTheNameInAnyCase) {
  const String deleted = Write(dir_.File(u"copy.tmp"), "a");
  const String forgotten = Write(dir_.File(u"other.tmp"), "b");
  const String unregistered = Write(dir_.File(u"mine.tmp"), "c");
  MakeReadOnly(deleted);
  UVOAddTempFile(deleted);
  UVOAddTempFile(forgotten);

  // The name is matched ignoring case, but the file deleted is the one under the registered
  // spelling. With false the name is just forgotten, and a name that was never registered deletes
  // nothing, even with true.
  UVORemoveTempFile(dir_.File(u"COPY.TMP"), true);
  EXPECT_FALSE(FileExists(deleted));
  UVORemoveTempFile(forgotten, false);
  EXPECT_TRUE(FileExists(forgotten));
  UVORemoveTempFile(unregistered, true);
  EXPECT_TRUE(FileExists(unregistered));

  // Forgotten names are no longer deleted at shutdown.
  uvoutils::Finalize();
  EXPECT_TRUE(FileExists(forgotten));
  uvoutils::Initialize();
}

TEST_F(UvoutilsTempFilesTest, RemoveDeletesTheFileOfTheExactNameBeforeOneInOtherCase) {
  // Two files here, whose names differ only in letter case.
  const String upper = Write(dir_.File(u"Work.tmp"), "upper");
  const String lower = Write(dir_.File(u"work.tmp"), "lower");
  UVOAddTempFile(upper);
  UVOAddTempFile(lower);
  // "Work.tmp" was registered first, so a search that simply took the first match ignoring case
  // would delete the wrong file.
  UVORemoveTempFile(lower, true);
  EXPECT_FALSE(FileExists(lower));
  EXPECT_TRUE(FileExists(upper));
  // The other is still registered, and found in any case.
  UVORemoveTempFile(dir_.File(u"WORK.TMP"), true);
  EXPECT_FALSE(FileExists(upper));
}

// Runs without the fixture, so the unit is not started and there is no registry to use. It relies
// on earlier tests leaving the unit stopped.
TEST(UvoutilsTempFileRegistryTest, NeedsTheUnitStarted) {
  EXPECT_THROW(UVOAddTempFile(u"/tmp/x"), EInvalidOperation);
  EXPECT_THROW(UVORemoveTempFile(u"/tmp/x", true), EInvalidOperation);
}

}  // namespace
}  // namespace uvobase
