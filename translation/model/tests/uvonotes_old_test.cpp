/*
 * Checks how the notes class reads and writes its old text form and turns it into XLIFF. Helpers
 * build the old file by hand as bytes: a statistics line, a do-not-edit line and one comment per
 * record. The tests write those bytes to one path in a temporary directory, open it, and compare
 * the items, the statistics or the error message. Opening takes in the start of the file alone;
 * the records are parsed when the items are first asked for or a save needs them, so the order of
 * calls matters in several tests. SaveOldNotes gives the old form again, Save gives XLIFF.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/win/codepages.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {
namespace {

class TOldNotesFile : public TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".tst"; }
  String GetType() override { return u"test"; }
};

// A translator whose comments run to the end of the line.
class TLineCommentNotesFile : public TOldNotesFile {
 public:
  AnsiString GetCommentBegin() override { return "//"; }
  AnsiString GetCommentEnd() override { return ""; }
};

// A translator that keeps its texts in a coded form in the file.
class TRawNotesFile : public TOldNotesFile {
 public:
  // An empty text stays empty instead of becoming "[]", so a missing translation can still be told
  // from a coded one.
  String ConvertToRaw(const String& S) override { return S.empty() ? S : u"[" + S + u"]"; }
};

// An item record of the old form: "ID:" and its value, then each further key
// and value after the code unit 4, and a closing 4.
String Record(std::initializer_list<std::pair<StringView, StringView>> Fields) {
  String Text;
  for (const auto& [Key, Value] : Fields) {
    // The delimiter goes between fields, so the first one has none in front. {ID:, A} and {Orig:,
    // a} give "ID:A", a 4, "Orig:a", and the return adds the closing 4. Nothing is escaped here: a
    // caller that wants a line break in a text has to pass the code units 1 and 2 itself.
    if (!Text.empty()) Text += u'\x04';
    Text.append(Key).append(Value);
  }
  return Text + u'\x04';
}

// The fields of an item as a writer with the translation writes them.
String FullRecord(StringView ID, StringView Orig, StringView Curr, StringView Comment) {
  // The order of the fields is the one SaveOldNotes writes, and tests that compare whole files
  // byte for byte depend on it. Status 1 reads back as rsTranslated, and the PrevOrig and PrevCurr
  // pair becomes history entry 0, with "old" as its source and an empty translation.
  return Record({{u"ID:", ID},
                 {u"Orig:", Orig},
                 {u"Status:", u"1"},
                 {u"Curr:", Curr},
                 {u"PrevOrig:", u"old"},
                 {u"PrevCurr:", u""},
                 {u"Created:", u"40909.5"},
                 {u"Modified:", u"40910.25"},
                 {u"Comment:", Comment}});
}

// An old-form file in the ANSI code page: statistics line, do-not-edit line
// and one line per record, each in "/* ... */".
std::string OldFile(StringView Stats, const std::vector<String>& Records) {
  std::string Bytes = "/*" + win::StringToAnsi(Stats) + "*/\r\n/*UVO: " + win::StringToAnsi(sDoNotEdit) + "*/\r\n";
  for (const String& R : Records) Bytes += "/* " + win::StringToAnsi(R) + " */\r\n";
  return Bytes;
}

// After the version come the dates of the file itself, the original and the translation, then the
// translated and untranslated counts, the two language ids in hexadecimal and the quoted file
// name. The quotes keep the blank in "My Files" from splitting the name, and the blank at the very
// end is part of the text that GetText returns.
constexpr StringView kStats =
    u"UVO: 5.0 40909.5 40909.25 40909.75 10 2 $00000409 $00000804 \"C:\\My Files\\Main.pas\" ";

// The members are built in the order they are declared and destroyed in reverse. The settings are
// therefore pinned before the units start and released after them, and path_ has to follow dir_,
// from which it is made.
class UvonotesOldTest : public ::testing::Test {
 protected:
  // Every call writes to the same path_. An object opened earlier must have read its items before
  // the next call, or it would find the new bytes in place of its own.
  template <class File = TOldNotesFile>
  ComPtr<File> OpenBytes(const std::string& Bytes) {
    WriteFileAtomically(path_, Bytes);
    const ComPtr<File> Notes = MakeInterfaced<File>();
    Notes->Open(path_);
    return Notes;
  }

  static std::string SavedOld(TUVOCustomNotesFile& File) {
    // The stream starts with text in it, and callers compare the result with a whole file, so
    // SaveOldNotes has to replace the content and not add to it.
    TStringStream Stream(std::string_view("left over"));
    File.SaveOldNotes(Stream);
    return Stream.DataString();
  }

  ::testing::PinnedSettings pinned_;
  ::testing::ScopedTempDir dir_;
  TStartedEngineUnits units_{"Uvoxmlutils"};
  const String path_ = dir_.File(u"old.tst");
};

TEST_F(UvonotesOldTest, StatisticsLineGivesEveryField) {
  const ComPtr<IUVONotesStats> Stats = MakeInterfaced<TUVONotesStats>();
  Stats->SetText(win::StringToAnsi(u"/*" + String(kStats) + u"*/\r\n/*UVO: more */"));
  const TFileStats Read = Stats->GetFileStats();
  EXPECT_EQ(Read.Version, u"5.0");
  EXPECT_EQ(Read.SelfDateTime, 40909.5);
  EXPECT_EQ(Read.OrigDateTime, 40909.25);
  EXPECT_EQ(Read.XlatDateTime, 40909.75);
  EXPECT_EQ(Read.Translated, 10);
  EXPECT_EQ(Read.UnTranslated, 2);
  EXPECT_EQ(Read.OrigLCID, 1033u);
  EXPECT_EQ(Read.XlatLCID, 2052u);
  EXPECT_EQ(Read.OrigFileName, u"C:\\My Files\\Main.pas");
  EXPECT_EQ(Stats->GetText(), win::StringToAnsi(kStats));
}

// In turn: the quoted file name is missing, so the list of parts is too short; "x" stands where
// the translation's date belongs; and 409h is no number, because a hexadecimal value needs the "$"
// in front.
TEST_F(UvonotesOldTest, MalformedStatisticsLinesRaise) {
  const ComPtr<IUVONotesStats> Stats = MakeInterfaced<TUVONotesStats>();
  EXPECT_THROW(Stats->SetText("/*UVO: 5.0 1 2 3 4 5 $409 $804"), EStringListError);
  EXPECT_THROW(Stats->SetText("/*UVO: 5.0 1 2 x 4 5 $409 $804 \"a\" */"), EConvertError);
  EXPECT_THROW(Stats->SetText("/*UVO: 5.0 1 2 3 4 5 409h $804 \"a\" */"), EConvertError);
}

// The file name and both texts are turned into bytes of codePage and compared after reading, so
// each must consist of characters that code page can hold. The locale is pinned for the user and
// also written as the translation's language in the statistics line.
struct CodePageCase {
  // Ends up in the name of the test, so it must be unique among the cases and made of letters,
  // digits and underscores, as gtest demands.
  const char* name;
  win::UINT codePage;
  win::LCID locale;
  String fileName;
  String orig;
  String xlat;
};

class UvonotesOldCodePageTest : public UvonotesOldTest, public ::testing::WithParamInterface<CodePageCase> {};

// The file is made here by hand, read, written again in the old form byte
// for byte, and then saved as XLIFF and read back.
TEST_P(UvonotesOldCodePageTest, ReadsWritesAndConvertsToXliff) {
  // The settings of the case are pinned over those of the fixture before any text is converted,
  // because win::StringToAnsi depends on the ANSI code page in force when the bytes are made.
  const CodePageCase& c = GetParam();
  ::testing::PinnedSettings pinned({.AnsiCodePage = c.codePage, .UserLCID = c.locale});
  const String Stats =
      u"UVO: 5.0 40909.5 0 0 1 0 $00000409 " + LCIDToStr(c.locale) + u" \"D:\\" + c.fileName + u".pas\" ";
  // Line breaks are escaped in the texts.
  const String Orig = c.orig + u"\x01\x02" + c.orig;
  const std::string Bytes = OldFile(Stats, {FullRecord(u"Form1.Caption", Orig, c.xlat, u"note")});

  const ComPtr<TOldNotesFile> File = OpenBytes(Bytes);
  EXPECT_EQ(File->GetStats()->GetOrigFileName(), u"D:\\" + c.fileName + u".pas");
  EXPECT_EQ(File->GetStats()->GetXlatLCID(), c.locale);
  ASSERT_EQ(File->GetItems()->GetCount(), 1);
  ComPtr<IUVONotesItem> Item = File->GetItems()->GetI(0);
  EXPECT_EQ(Item->GetID(), u"Form1.Caption");
  // The record has no field for a resource name, so the ID stands in for it.
  EXPECT_EQ(Item->GetResName(), u"Form1.Caption");
  // The code units 1 and 2 come back as carriage return and line feed. In the Western case "Size",
  // 1, 2, "Size" is read as two lines that both say "Size".
  EXPECT_EQ(Item->GetOrigText(), c.orig + u"\r\n" + c.orig);
  EXPECT_EQ(Item->GetXlatText(), c.xlat);
  EXPECT_EQ(Item->GetPrevOrigText(0), u"old");
  EXPECT_EQ(Item->GetStatus(), rsTranslated);
  EXPECT_EQ(Item->GetCreated(), 40909.5);
  EXPECT_EQ(Item->GetModified(), 40910.25);
  EXPECT_EQ(Item->GetComment(), u"note");

  EXPECT_EQ(SavedOld(*File), Bytes);

  File->Save();
  EXPECT_EQ(ReadFileBytes(path_).substr(0, 5), "<?xml");
  // A new object is used so that what follows is read from the saved file and cannot come from
  // items still held in memory.
  const ComPtr<TOldNotesFile> Xliff = MakeInterfaced<TOldNotesFile>();
  Xliff->Open(path_);
  // The old file said 5.0. The version is not carried over into the XLIFF, while the file name is.
  EXPECT_EQ(Xliff->GetStats()->GetVersion(), u"9.0");
  EXPECT_EQ(Xliff->GetStats()->GetOrigFileName(), u"D:\\" + c.fileName + u".pas");
  Item = Xliff->GetItems()->GetI(0);
  EXPECT_EQ(Item->GetOrigText(), c.orig + u"\r\n" + c.orig);
  EXPECT_EQ(Item->GetXlatText(), c.xlat);
  EXPECT_EQ(Item->GetComment(), u"note");
}

// The Chinese file name has a blank in it, so this case also checks that the quotes hold the name
// together when the statistics line is split.
INSTANTIATE_TEST_SUITE_P(CodePages, UvonotesOldCodePageTest,
                         ::testing::Values(CodePageCase{"Western", 1252, 0x0407, u"Größe", u"Size", u"Größe"},
                                           CodePageCase{"Cyrillic", 1251, 0x0419, u"Файл", u"File", u"Файл"},
                                           CodePageCase{"SimplifiedChinese", 936, 0x0804, u"文件 名", u"File", u"文件"},
                                           // Both characters have a backslash as their trail byte.
                                           CodePageCase{"Japanese", 932, 0x0411, u"表ソ", u"Table", u"表示ソフト"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(UvonotesOldTest, RecordSpreadOverLinesIsOneItemWithoutTheLineBreak) {
  // The comment holds a bare line break, so the record covers two lines of the file. Reading goes
  // on to the closing mark and joins the pieces with nothing between them; a break that is to
  // survive must be written as 1 and 2.
  const String Text = FullRecord(u"A", u"a", u"b", u"first\r\nsecond");
  const ComPtr<TOldNotesFile> File = OpenBytes(OldFile(kStats, {Text, FullRecord(u"B", u"c", u"d", u"")}));
  const ComPtr<IUVONotesItems> Items = File->GetItems();
  ASSERT_EQ(Items->GetCount(), 2);
  EXPECT_EQ(Items->GetI(0)->GetComment(), u"firstsecond");
  EXPECT_EQ(Items->GetI(1)->GetID(), u"B");
}

TEST_F(UvonotesOldTest, ItemsWithoutTranslationLoneLineFeedsAndDelimiters) {
  // There is no "Curr:" field at all between "Status:" and "PrevOrig:". Reading must take this as
  // an empty translation and not put the following fields in the wrong place.
  const String NoXlat = Record({{u"ID:", u"A"},
                                {u"Orig:", u"x\x01\x02y"},
                                {u"Status:", u"0"},
                                {u"PrevOrig:", u""},
                                {u"PrevCurr:", u""},
                                {u"Created:", u"1"},
                                {u"Modified:", u"0"},
                                {u"Comment:", u""}});
  const ComPtr<TOldNotesFile> File = OpenBytes(OldFile(kStats, {NoXlat}));
  const ComPtr<IUVONotesItem> Item = File->GetItems()->GetI(0);
  EXPECT_EQ(Item->GetXlatText(), u"");
  EXPECT_EQ(Item->GetStatus(), rsUnTranslated);

  // A lone line feed is written like a line break and comes back as one;
  // the field delimiter inside a text is escaped.
  Item->SetOrigText(u"x\ny");
  Item->SetXlatText(u"p\r\nq\x04");
  // SavedOld runs before path_ is overwritten, and File has its items in memory by then, so the
  // bytes come from the two texts just set.
  const ComPtr<TOldNotesFile> Again = OpenBytes(SavedOld(*File));
  EXPECT_EQ(Again->GetItems()->GetI(0)->GetOrigText(), u"x\r\ny");
  EXPECT_EQ(Again->GetItems()->GetI(0)->GetXlatText(), u"p\r\nq\x04");
}

TEST_F(UvonotesOldTest, LinesWithoutHeaderAreAllItems) {
  const std::string Bytes = "/* " + win::StringToAnsi(FullRecord(u"A", u"a", u"b", u"")) + " */\r\n/* " +
                            win::StringToAnsi(FullRecord(u"B", u"c", u"d", u"")) + " */\r\n";
  const ComPtr<TOldNotesFile> File = MakeInterfaced<TOldNotesFile>();
  // With no statistics line the language has to come from the caller. Loading must leave it alone,
  // and must not skip the first two lines as a header, or both records would be lost.
  File->GetStats()->SetXlatLCID(0x0407);
  TStringStream Stream(Bytes);
  File->LoadOldNotes(Stream);
  EXPECT_EQ(File->GetItems()->GetCount(), 2);
  EXPECT_EQ(File->GetStats()->GetXlatLCID(), 0x0407u);
}

TEST_F(UvonotesOldTest, LongStatisticsLineIsCorrectedWhenTheItemsAreRead) {
  const String Name = String(600, u'n');
  const String Stats = u"UVO: 5.0 1 2 3 4 5 $00000409 $00000407 \"" + Name + u"\" ";
  const ComPtr<TOldNotesFile> File = OpenBytes(OldFile(Stats, {FullRecord(u"A", u"a", u"b", u"")}));
  // Has to be asked before GetItems. Opening sees only the first bytes of the file, which end
  // inside the 600 characters of the name, so a shorter beginning of it is returned. Reading the
  // items takes in the whole line and puts the full name in place.
  const String Cut = File->GetStats()->GetOrigFileName();
  EXPECT_LT(Cut.size(), Name.size());
  EXPECT_EQ(Name.substr(0, Cut.size()), Cut);
  EXPECT_EQ(File->GetItems()->GetCount(), 1);
  EXPECT_EQ(File->GetStats()->GetOrigFileName(), Name);
}

TEST_F(UvonotesOldTest, DamagedItemStopsTheReadingAndKeepsTheItemsBefore) {
  // Without "Created:" there is nothing to convert to a date, which raises EConvertError once the
  // items are read. Opening the file does not notice it.
  const String NoCreated = Record({{u"ID:", u"B"}, {u"Orig:", u"b"}, {u"Status:", u"1"}, {u"Modified:", u"0"}});
  const ComPtr<TOldNotesFile> File =
      OpenBytes(OldFile(kStats, {FullRecord(u"A", u"a", u"b", u""), NoCreated, FullRecord(u"C", u"c", u"", u"")}));
  EXPECT_THROW(File->GetItems(), EConvertError);
  // The second call does not raise again but returns what was read before the damage. The bounds
  // allow one or two items: A has to be there, the damaged B may or may not be in the list, and
  // the reading never gets to C.
  const ComPtr<IUVONotesItems> Items = File->GetItems();
  ASSERT_GE(Items->GetCount(), 1);
  EXPECT_LT(Items->GetCount(), 3);
  EXPECT_EQ(Items->GetI(0)->GetID(), u"A");
}

TEST_F(UvonotesOldTest, StatisticsLineCutShortNamesTheFile) {
  for (const bool Header : {true, false}) {
    SCOPED_TRACE(Header ? "opening" : "reading the items");
    // Counting "UVO:" as part 0, the line has parts 0 to 6, the last being the 5. The first
    // language id would be part 7, hence the index in the message.
    const std::string Cut = "/*UVO: 5.0 1 2 3 4 5";
    // Opening reads the first bytes; reading the items the whole first line.
    try {
      if (Header) {
        OpenBytes(Cut);
      } else {
        const ComPtr<TOldNotesFile> File = MakeInterfaced<TOldNotesFile>();
        TStringStream Stream(Cut + "\r\n");
        File->LoadOldNotes(Stream);
      }
      ADD_FAILURE() << "no exception";
    } catch (const EStringListError& E) {
      // A stream has no file name, so LoadOldNotes leaves that place in the message empty, while
      // Open fills in the path. The text quoted is the line without its line break.
      EXPECT_EQ(E.Message, Format(sErrorInFile, {u"List index out of bounds (7)", Header ? path_ : String(),
                                                 win::AnsiToString(Cut)}));
    }
  }
}

TEST_F(UvonotesOldTest, ARecordThatNeverEndsNamesTheFileAndKeepsTheItemsBefore) {
  const std::string Complete = OldFile(kStats, {FullRecord(u"A", u"a", u"b", u"")});
  // The record is complete but for its closing mark. It is longer than the 80 bytes the message
  // quotes: the fields up to "Created:" take 70 with the opening mark, so the quote ends with
  // "Modified:4".
  const std::string Open = "/* " + win::StringToAnsi(FullRecord(u"B", u"c", u"d", u"x"));
  const String Expected =
      Format(sErrorInFile, {Format(sOldNotesRecordNotClosed, {u"*/"}), path_, win::AnsiToString(Open.substr(0, 80))});
  // Cut off at the end of the file, and a record whose comment end was lost
  // followed by many lines: each line is searched once, so this is quick.
  std::string Long = Complete + Open + "\r\n";
  for (int i = 0; i < 100000; ++i) Long += "a line of a comment that runs on and on without an end\r\n";
  // Both inputs must give the same message, since the quote starts at the record that was left
  // open and not where the reading gave up.
  for (const std::string& Bytes : {Complete + Open, Long}) {
    const ComPtr<TOldNotesFile> File = OpenBytes(Bytes);
    try {
      File->GetItems();
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& E) {
      EXPECT_EQ(E.Message, Expected);
    }
    // As after a damaged item, asking again returns the items already read instead of raising a
    // second time.
    ASSERT_EQ(File->GetItems()->GetCount(), 1);
    EXPECT_EQ(File->GetItems()->GetI(0)->GetID(), u"A");
  }
  // Blanks or the end-of-file mark of old editors after the last record are
  // no record.
  EXPECT_EQ(OpenBytes(Complete + "  \x1A")->GetItems()->GetCount(), 1);
}

TEST_F(UvonotesOldTest, LineCommentsHaveNoBlankBeforeTheEmptyEnd) {
  const std::string Stats = "//UVO: 5.0 1 2 3 4 5 $00000409 $00000407 \"x\" ";
  // Unlike the records of OldFile, these have no blank after the closing 4: the end mark is empty
  // and the line break follows at once. Saving must leave the blank out too, or the comparison
  // with Bytes at the end fails.
  const std::string Bytes = Stats + "\r\n//UVO: " + win::StringToAnsi(sDoNotEdit) + "\r\n// " +
                            win::StringToAnsi(FullRecord(u"A", u"a", u"b", u"c")) + "\r\n// " +
                            win::StringToAnsi(FullRecord(u"B", u"d", u"e", u"")) + "\r\n";
  const ComPtr<TLineCommentNotesFile> File = OpenBytes<TLineCommentNotesFile>(Bytes);
  ASSERT_EQ(File->GetItems()->GetCount(), 2);
  EXPECT_EQ(File->GetItems()->GetI(0)->GetComment(), u"c");
  EXPECT_EQ(File->GetItems()->GetI(1)->GetXlatText(), u"e");
  EXPECT_EQ(SavedOld(*File), Bytes);
}

TEST_F(UvonotesOldTest, TextsPassThroughConvertToRaw) {
  const ComPtr<TRawNotesFile> File = OpenBytes<TRawNotesFile>(OldFile(kStats, {FullRecord(u"A", u"a", u"b", u"c")}));
  const ComPtr<IUVONotesItem> Item = File->GetItems()->GetI(0);
  EXPECT_EQ(Item->GetOrigText(), u"[a]");
  EXPECT_EQ(Item->GetXlatText(), u"[b]");
  EXPECT_EQ(Item->GetPrevOrigText(0), u"[old]");
  // FullRecord leaves "PrevCurr:" empty, and TRawNotesFile keeps an empty text as it is. The
  // comment, checked next, does not go through ConvertToRaw.
  EXPECT_EQ(Item->GetPrevXlatText(0), u"");
  EXPECT_EQ(Item->GetComment(), u"c");
}

TEST_F(UvonotesOldTest, SavingTheOldFormReadsTheItemsFirst) {
  const std::string Bytes = OldFile(kStats, {FullRecord(u"A", u"a", u"b", u"c")});
  const ComPtr<TOldNotesFile> File = OpenBytes(Bytes);
  // The items are still in the file being written.
  TFileStream Stream(path_, fmOpenReadWrite);
  // Emptying the stream before the records are read would lose them. The counts in kStats, 10 and
  // 2, do not fit the single record, yet the bytes must come out the same, so the statistics are
  // written as they were read and not counted anew.
  File->SaveOldNotes(Stream);
  EXPECT_EQ(ReadFileBytes(path_), Bytes);
}

// An old file may hold any control character; saving it as XLIFF refuses
// the text rather than write a file that no parser reads, and leaves the old
// file as it was.
TEST_F(UvonotesOldTest, AControlCharacterStopsTheFirstSaveAsXliff) {
  // The control character follows the four letters of "ring", and positions in the message count
  // from 1, hence position 5. The message also carries the ID "One", so the item can be found.
  const std::string Old = OldFile(kStats, {FullRecord(u"One", u"ring\x07", u"Klingel", u"")});
  const ComPtr<TOldNotesFile> Notes = OpenBytes(Old);
  ASSERT_EQ(Notes->GetItems()->GetCount(), 1);
  EXPECT_EQ(Notes->GetItems()->GetI(0)->GetOrigText(), u"ring\x07");
  try {
    Notes->Save();
    ADD_FAILURE() << "saved";
  } catch (const xml::EXMLDOMError& E) {
    EXPECT_EQ(E.Message,
              Format(sItemTextNotXML,
                     {String(u"One"), String(u"XML cannot hold the character U+0007 (at position 5 of the text)")}));
  }
  std::ifstream In(StringToUtf8(path_), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), Old);
}

}  // namespace
}  // namespace uvobase
