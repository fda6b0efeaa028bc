/*
 * Exercises TMemIniFile, which loads a file when constructed, is then queried and edited through
 * section and key names, and goes to disk through UpdateFile. The tests write exact bytes, or fill
 * the object by its own methods, and then check values, line lists or the bytes written. Each test
 * gets its own temporary directory and pinned settings from the fixture. The cases fix what is
 * kept as written, such as blanks in values and repeated keys, and what is ignored, such as letter
 * case in names.
 */
#include "platform/rtl/inifiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "testing/pinnedsettings.h"
#include "testing/strings.h"
#include "testing/tempdir.h"

namespace rtl {
namespace {

using ::testing::Lines;
using ::testing::LinesOf;

class MemIniFileTest : public ::testing::Test {
 protected:
  String Path(const char* name) const { return dir_.File(ToString(name)); }
  static void WriteBytes(const String& path, const std::string& bytes) {
    // Binary mode keeps the line ends as given. The stream is a temporary, so the file is flushed
    // and closed by the end of this statement and can be loaded right after it.
    std::ofstream(StringToUtf8(path), std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const String& path) {
    // Binary here too, so that a written \r\n reaches the comparison unchanged on every platform.
    std::ifstream in(StringToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Keys and sections compare ignoring case as in English.
  ::testing::PinnedSettings pinned_;
  ::testing::ScopedTempDir dir_;
};

TEST_F(MemIniFileTest, ReadsSectionsKeysAndValuesAsWritten) {
  const String path = Path("app.ini");
  // Mixes \r\n, \n and \r as line ends behind a UTF-8 byte order mark. The orphan line stands
  // before the first header and so belongs to no section.
  WriteBytes(path,
             "\xEF\xBB\xBF"
             "orphan=ignored\r\n"
             "; comment\r\n"
             "  [ Options ]  \n"
             "\n"
             "  Width = 10\n"
             "Path=C:\\a=b  \n"
             "width=20\n"
             "   ; indented comment\n"
             "flag\n"
             "[Names]\r"
             "Name=\xE4\xB8\xAD\xE6\x96\x87\r");
  TMemIniFile ini(path);

  // Blanks around the key are dropped but those in the value stay, so "  Width = 10" yields " 10".
  // The later width=20 is the same key, and the first entry wins.
  EXPECT_EQ(ini.ReadString(u"OPTIONS", u"WIDTH", u"?"), u" 10");
  EXPECT_EQ(ini.ReadString(u"options", u"path", u"?"), u"C:\\a=b  ");
  EXPECT_EQ(ini.ReadString(u"Names", u"Name", u"?"), u"中文");
  EXPECT_EQ(ini.ReadString(u"Names", u"orphan", u"?"), u"?");
  EXPECT_EQ(ini.ReadString(u"Missing", u"Name", u"?"), u"?");

  TStringList list;
  // This entry must be gone after ReadSections, which replaces the content of the list it is
  // given.
  list.Add(u"replaced");
  ini.ReadSections(list);
  EXPECT_EQ(LinesOf(list), (Lines{u"Options", u"Names"}));
  ini.ReadSectionValues(u"options", list);
  EXPECT_EQ(LinesOf(list), (Lines{u"Width= 10", u"Path=C:\\a=b  ", u"width=20", u"flag"}));
  ini.ReadSection(u"Options", list);
  // A line without an equals sign, such as flag, is kept whole among the section values but has an
  // empty name here.
  EXPECT_EQ(LinesOf(list), (Lines{u"Width", u"Path", u"width", u""}));

  EXPECT_TRUE(ini.SectionExists(u"names"));
  EXPECT_FALSE(ini.SectionExists(u"Missing"));
  EXPECT_TRUE(ini.ValueExists(u"Options", u"PATH"));
  EXPECT_FALSE(ini.ValueExists(u"Options", u"Height"));
}

TEST_F(MemIniFileTest, TypedValues) {
  TMemIniFile ini(Path("typed.ini"));
  struct Case {
    const char16_t* text;
    Integer integer;
    bool boolean;
  };
  // Text that is no integer yields the default of -1. ReadBool is called with a default of true,
  // so only the "0" row can show a false that comes from the stored text.
  const Case cases[] = {
      {u"12", 12, true}, {u"-3", -3, true},  {u"$10", 16, true}, {u"0x1f", 31, true},
      {u"0", 0, false},  {u"12a", -1, true}, {u"", -1, true},    {u"True", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.text));
    // Overwrites the same key on each pass, so a value left from the previous row would show up as
    // a mismatch.
    ini.WriteString(u"S", u"K", c.text);
    EXPECT_EQ(ini.ReadInteger(u"S", u"K", -1), c.integer);
    EXPECT_EQ(ini.ReadBool(u"S", u"K", true), c.boolean);
  }
  EXPECT_EQ(ini.ReadInteger(u"S", u"Missing", 7), 7);
  EXPECT_FALSE(ini.ReadBool(u"S", u"Missing", false));

  ini.WriteInteger(u"S", u"I", -42);
  ini.WriteBool(u"S", u"B", true);
  ini.WriteBool(u"S", u"C", false);
  ini.WriteFloat(u"S", u"F", 2.5);
  EXPECT_EQ(ini.ReadString(u"S", u"I", u""), u"-42");
  EXPECT_EQ(ini.ReadString(u"S", u"B", u""), u"1");
  EXPECT_EQ(ini.ReadString(u"S", u"C", u""), u"0");
  EXPECT_EQ(ini.ReadFloat(u"S", u"F", 0), 2.5);
  EXPECT_EQ(ini.ReadFloat(u"S", u"I", 0), -42);
  EXPECT_EQ(ini.ReadFloat(u"S", u"Missing", 1.5), 1.5);
  // Replaces the valid 2.5 with text that is no number; the read must then fall back to the
  // default, as it does for a missing key.
  ini.WriteString(u"S", u"F", u"abc");
  EXPECT_EQ(ini.ReadFloat(u"S", u"F", 1.5), 1.5);
}

TEST_F(MemIniFileTest, DuplicateKeysAreKeptAndTheFirstIsUsed) {
  TMemIniFile ini(Path("dup.ini"));
  TStringList lines;
  lines.SetText(u"[Files]\nfile=a.pas\nFILE=b.pas\n[files]\nfile=c.pas\n");
  ini.SetStrings(lines);
  EXPECT_EQ(ini.ReadString(u"Files", u"file", u""), u"a.pas");
  // Replaces only the first match, a.pas by z.pas, and the DeleteKey after it removes that same
  // entry. The second and third entries move up untouched.
  ini.WriteString(u"FILES", u"File", u"z.pas");
  ini.DeleteKey(u"files", u"FILE");
  ini.ReadSectionValues(u"Files", lines);
  // A repeated section continues the first one.
  EXPECT_EQ(LinesOf(lines), (Lines{u"FILE=b.pas", u"file=c.pas"}));
  ini.ReadSections(lines);
  EXPECT_EQ(LinesOf(lines), (Lines{u"Files"}));
}

TEST_F(MemIniFileTest, UpdateFileWritesTheWholeFileAndReadsBackTheSame) {
  const String path = Path("round.ini");
  {
    TMemIniFile ini(path);
    EXPECT_FALSE(FileExists(path));  // loading a missing file creates nothing
    ini.WriteString(u"Main", u"Title", u"中文 title ");
    ini.WriteInteger(u"Main", u"Count", 3);
    ini.WriteString(u"Second", u"Key", u"a=b");
    ini.WriteString(u"Gone", u"Key", u"x");
    // Matches "Gone" despite the case. The next two calls name things that don't exist and must
    // pass without an error.
    ini.EraseSection(u"gone");
    ini.EraseSection(u"never there");
    ini.DeleteKey(u"Main", u"never there");
    ini.UpdateFile();
  }
  // The expected bytes have no byte order mark, end lines with \r\n and put an empty line after
  // each section, the last one included.
  EXPECT_EQ(ReadBytes(path),
            "[Main]\r\nTitle=\xE4\xB8\xAD\xE6\x96\x87 title \r\nCount=3\r\n\r\n"
            "[Second]\r\nKey=a=b\r\n\r\n");

  TMemIniFile again(path);
  EXPECT_EQ(again.ReadString(u"main", u"title", u""), u"中文 title ");
  EXPECT_EQ(again.ReadInteger(u"Main", u"Count", 0), 3);
  EXPECT_EQ(again.ReadString(u"Second", u"Key", u""), u"a=b");
  TStringList lines;
  lines.Add(u"first line stays");
  // GetStrings appends to the list, unlike the Read methods that replace its content.
  again.GetStrings(lines);
  EXPECT_EQ(LinesOf(lines), (Lines{u"first line stays", u"[Main]", u"Title=中文 title ", u"Count=3", u"", u"[Second]",
                                   u"Key=a=b", u""}));
}

TEST_F(MemIniFileTest, Utf16FileWithByteOrderMarkIsDecoded) {
  const String path = Path("wide.ini");
  const std::u16string text = u"[Sec]\r\nKey=中\r\n";
  // Little-endian order: the mark FF FE, then the low byte of each unit before the high one, so 中
  // (U+4E2D) is stored as 2D 4E.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  WriteBytes(path, bytes);
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadString(u"sec", u"key", u""), u"中");
}

TEST_F(MemIniFileTest, RenameClearAndFailedWrites) {
  const String first = Path("first.ini");
  const String second = Path("second.ini");
  WriteBytes(first, "[A]\nk=1\n");
  WriteBytes(second, "[B]\nk=2\n");

  TMemIniFile ini(first);
  // With false only the name changes and the loaded content stays; with true, below, the content
  // is replaced by that of the new file.
  ini.Rename(second, false);
  EXPECT_EQ(ini.FileName(), second);
  EXPECT_EQ(ini.ReadString(u"A", u"k", u""), u"1");
  ini.Rename(second, true);
  EXPECT_EQ(ini.ReadString(u"A", u"k", u""), u"");
  EXPECT_EQ(ini.ReadString(u"B", u"k", u""), u"2");
  // Reloading from a file that doesn't exist is no error and leaves no sections behind.
  ini.Rename(Path("missing.ini"), true);
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections.Count(), 0);

  ini.WriteString(u"C", u"k", u"3");
  ini.Clear();
  ini.ReadSections(sections);
  EXPECT_EQ(sections.Count(), 0);

  // Nothing is loaded or created here, so the missing directory comes to light only when
  // UpdateFile tries to create the file.
  ini.Rename(Path("no such dir/x.ini"), false);
  EXPECT_THROW(ini.UpdateFile(), EFCreateError);
}

}  // namespace
}  // namespace rtl
