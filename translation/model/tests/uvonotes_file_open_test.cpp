// Opening translation files: the header at once and the items on first use,
// damaged and foreign files refused, the file opened before forgotten.
#include "translation/model/tests/uvonotes_file_fixture.h"

namespace uvobase {
namespace {

TEST_F(UvonotesFileTest, OpenReadsTheHeaderAndTheItemsOnFirstUse) {
  const String Path = dir_.File(u"a.tst");
  WriteBytes(Path, TXliff().Text());
  const ComPtr<TTestNotesFile> File = Reopen(Path);
  EXPECT_EQ(File->GetFileName(), Path);
  EXPECT_EQ(File->GetStats()->GetSelfDateTime(), 45000.5);
  EXPECT_EQ(File->GetStats()->GetXlatLCID(), 0x0407u);
  // The counter is still zero after the statistics were asked for, so the header alone answered
  // them. The two GetItems calls below raise it to one: the second call gets the items the first
  // one read.
  EXPECT_EQ(File->BodyReads, 0);
  EXPECT_EQ(File->GetItems()->GetCount(), 1);
  EXPECT_EQ(File->GetItems()->GetI(0)->GetResName(), u"A");
  EXPECT_EQ(File->BodyReads, 1);

  // Saving a file whose items were never asked for reads them first.
  const ComPtr<TTestNotesFile> Copy = Reopen(Path);
  const String CopyPath = dir_.File(u"copy.tst");
  Copy->SaveAs(CopyPath);
  EXPECT_EQ(Reopen(CopyPath)->GetItems()->GetCount(), 1);
}

TEST_F(UvonotesFileTest, DamagedOrForeignFilesAreRefusedAndLeftAlone) {
  const String Good = dir_.File(u"good.tst");
  WriteBytes(Good, TXliff().Text());
  const String Bad = dir_.File(u"bad.tst");
  // Each text below breaks one thing. BadNumber holds a count of "x", yet the expected message is
  // about an empty floating point value: the missing dates are met before the count is converted.
  TXliff NoSource;
  NoSource.FileAttrs = R"(original="a" target-language="de-DE")";
  TXliff BadSource;
  BadSource.FileAttrs = R"(source-language="xx-nowhere" target-language="de-DE")";
  TXliff BadTarget;
  BadTarget.FileAttrs = R"(source-language="en-US" target-language="")";
  TXliff NoHeader;
  NoHeader.Header = "<header/>";
  TXliff OtherGroup;
  OtherGroup.Header = R"(<header><prop-group name="Other"/></header>)";
  TXliff BadNumber;
  BadNumber.Header =
      R"(<header><prop-group name="UVOHeaderProp"><prop prop-type="Translated">x</prop></prop-group></header>)";
  const std::string Path = StringToUtf8(Bad);
  // The message is a beginning, not the whole text, since the check below compares a prefix. The
  // XML cases can so leave out the parser's own wording and position.
  const struct {
    std::string content;
    std::string message;
  } cases[] = {
      {NoSource.Text(), "源语言丢失或不正确： "},
      {BadSource.Text(), "源语言丢失或不正确： xx-nowhere"},
      {BadTarget.Text(), "目标语言丢失或不正确： "},
      {NoHeader.Text(), "头丢失或不正确： " + Path},
      {OtherGroup.Text(), "头丢失或不正确： " + Path},
      {"<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header/><body/></tmx>", "头丢失或不正确： " + Path},
      {"<xliff><file source-language=\"en-US\"", Path + " 不是格式正确的 XML 文件（第 1 行"},
      {"Just some text, long enough.", Path + " 不是格式正确的 XML 文件"},
      {BadNumber.Text(), "'' is not a valid floating point value"},
      {"/*UVO: 5.0 1 2 3 4 x $00000409 $00000407 \"x\" */", "'x' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    WriteBytes(Bad, c.content);
    // A sound file is opened and its items are read first, so that each refusal meets an object
    // with a name, a document and items to lose.
    const ComPtr<TTestNotesFile> File = Reopen(Good);
    const ComPtr<IUVONotesItems> Items = File->GetItems();
    try {
      File->Open(Bad);
      ADD_FAILURE() << "opened";
    } catch (const Exception& E) {
      // A search from the end limited to position 0 finds the text only at the very start, so 0
      // means that the message begins with the expected one.
      EXPECT_EQ(StringToUtf8(E.Message).rfind(c.message, 0), 0u) << StringToUtf8(E.Message);
    }
    EXPECT_EQ(File->GetFileName(), Good);
    // The same list object is expected, not merely an equal one: a refused Open must not drop or
    // rebuild the items handed out before.
    EXPECT_EQ(File->GetItems(), Items);
    EXPECT_EQ(ReadBytes(Bad), c.content);
    // The document read before is still the one in memory.
    File->Save();
    EXPECT_EQ(Reopen(Good)->GetItems()->GetCount(), 1);
  }

  // Five bytes end in a read error rather than in a message about the form of the file, and a
  // missing file in an open error.
  WriteBytes(Bad, "/*UVO");
  EXPECT_THROW(Reopen(Bad), EReadError);
  EXPECT_THROW(Reopen(dir_.File(u"missing.tst")), EFOpenError);
}

TEST_F(UvonotesFileTest, DamagedItemsStopTheItemReading) {
  const String Path = dir_.File(u"items.tst");
  // The headers are left as they are, so Reopen succeeds, outside the try block, and the failure
  // belongs to GetItems. In NoSource the first unit is sound and the second lacks its source. In
  // NoCreated the property group is there but empty, so the creation date is converted from an
  // empty text.
  TXliff NoSource;
  NoSource.Body = TXliff::Unit("A", "a") + R"(<trans-unit id="B"><target>b</target></trans-unit>)";
  TXliff BadStatus;
  BadStatus.Body = TXliff::Unit("A", "a", "8");
  TXliff NoCreated;
  NoCreated.Body = R"(<trans-unit id="A"><source>a</source><prop-group name="UVOFieldProp"/></trans-unit>)";
  const struct {
    std::string content;
    String message;
  } cases[] = {
      {NoSource.Text(), u"源标记丢失或不正确"},
      {BadStatus.Text(), u"'8'不是有效的状态值"},
      {NoCreated.Text(), u"'' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    WriteBytes(Path, c.content);
    const ComPtr<TTestNotesFile> File = Reopen(Path);
    try {
      File->GetItems();
      ADD_FAILURE() << "read";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message, c.message);
    }
    EXPECT_EQ(ReadBytes(Path), c.content);
  }
}

TEST_F(UvonotesFileTest, SaveAfterAFailedItemReadKeepsTheUnitsNotRead) {
  TXliff Damaged;
  // Reading goes A, B, C and stops at C's status "9". D, the second B and E are not reached.
  Damaged.Body = TXliff::Unit("A", "a") + TXliff::Unit("B", "b") + TXliff::Unit("C", "c", "9") +
                 TXliff::Unit("D", "d") + TXliff::Unit("B", "b2") + TXliff::Unit("E", "e");
  const String Path = dir_.File(u"damaged.tst");
  WriteBytes(Path, Damaged.Text());
  const ComPtr<TTestNotesFile> File = Reopen(Path);
  EXPECT_THROW(File->GetItems(), Exception);
  // The second call does not raise again; it hands out what the first one got. The count is 3
  // because C was already in the list when its status was refused.
  const ComPtr<IUVONotesItems> Items = File->GetItems();
  ASSERT_EQ(Items->GetCount(), 3);
  // An item that was read and deleted is gone; those never read stay.
  Items->Delete(0);
  File->Save();
  const std::string Text = ReadBytes(Path);
  EXPECT_EQ(Occurrences(Text, "id=\"A\""), 0) << Text;
  for (const char* ID : {"id=\"C\"", "id=\"D\"", "id=\"E\""}) EXPECT_EQ(Occurrences(Text, ID), 1) << ID;
  // Nor does a unit not read whose identifier repeats one read.
  EXPECT_EQ(Occurrences(Text, "id=\"B\""), 2);
  // Without A the file holds B, C, D, B and E in their old order, so "d" is at index 2. The
  // reading now gets past C, whose saved unit no longer carries the refused status.
  const ComPtr<IUVONotesItems> Read = Reopen(Path)->GetItems();
  ASSERT_EQ(Read->GetCount(), 5);
  EXPECT_EQ(Read->GetI(2)->GetOrigText(), u"d");
  EXPECT_EQ(Read->GetI(3)->GetOrigText(), u"b2");
  EXPECT_EQ(Read->GetI(4)->GetOrigText(), u"e");
}

TEST_F(UvonotesFileTest, OpenForgetsTheDocumentOfTheFileOpenedBefore) {
  TXliff Previous;
  // The note serves as a trace: if anything of this document got into the file saved later,
  // "secret" would show it.
  Previous.Body = R"(<trans-unit id="A"><source>a</source><note>secret</note></trans-unit>)";
  const String XliffPath = dir_.File(u"x.tst");
  WriteBytes(XliffPath, Previous.Text());
  const String OldPath = dir_.File(u"old.tst");
  for (const char* Version : {"5.0", "9.0"}) {
    SCOPED_TRACE(Version);
    WriteBytes(OldPath, std::string("/*UVO: ") + Version + " 0 0 0 0 0 $00000409 $00000407 \"n.dfm\" */\r\n");
    UVONotesFormattedXML = false;
    const ComPtr<TTestNotesFile> File = Reopen(XliffPath);
    ASSERT_EQ(File->GetItems()->GetCount(), 1);
    UVONotesFormattedXML = true;
    // Open succeeds for both versions, as the header line can be read in both. The version matters
    // when the items are asked for.
    File->Open(OldPath);
    // The view makes this a comparison of characters; two plain pointers would be compared by
    // address.
    if (std::string_view(Version) != "5.0") {
      // An old-form file with another version has no items to read.
      EXPECT_THROW(File->GetItems(), Exception);
      continue;
    }
    EXPECT_EQ(File->GetItems()->GetCount(), 0);
    File->Save();
    // A new document, indented as for a new file.
    const std::string Text = ReadBytes(OldPath);
    EXPECT_EQ(Text.find("secret"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("a.dfm"), std::string::npos) << Text;
    EXPECT_NE(Text.find(R"(original="n.dfm")"), std::string::npos) << Text;
    EXPECT_NE(Text.find("\r\n  <file "), std::string::npos) << Text;
  }
}

TEST_F(UvonotesFileTest, OldTextFormIsRecognisedByTheFileClassesCommentBegin) {
  const String Path = dir_.File(u"old.tst");
  // The marker is the file class's comment begin followed by "UVO:". With "//" this class reads
  // the line as the old form and finds the target locale in it.
  WriteBytes(Path, "//UVO: 5.0 0 0 0 0 0 $00000409 $00000407 \"x\" ");
  const ComPtr<TSlashNotesFile> Slash = MakeInterfaced<TSlashNotesFile>();
  Slash->Open(Path);
  EXPECT_EQ(Slash->GetStats()->GetXlatLCID(), 0x0407u);
  // Not the old form for the base class's "/*": taken for XLIFF.
  try {
    Reopen(Path);
    ADD_FAILURE() << "opened";
  } catch (const Exception& E) {
    EXPECT_NE(E.Message.find(u"XML"), String::npos) << StringToUtf8(E.Message);
  }
  // The comment begin and "UVO" match here, but a semicolon stands where the colon belongs, so the
  // file is refused.
  WriteBytes(Path, "/*UVO; is no marker");
  EXPECT_THROW(Reopen(Path), Exception);
}

}  // namespace
}  // namespace uvobase
