// Items written as XLIFF and read back: texts, times, statuses and histories,
// through items of the library's classes and of any other.
#include <iterator>
#include <string>
#include <vector>

#include "translation/model/tests/uvonotes_file_fixture.h"

namespace uvobase {
namespace {

TEST_F(UvonotesFileTest, ItemsSurviveTheXliffRoundTrip) {
  const ComPtr<TTestNotesFile> File = NewFile();
  AddVariedItems(File);
  const String Path = dir_.File(u"Unit1.de.tst");
  File->SaveAs(Path);
  EXPECT_EQ(File->GetFileName(), Path);

  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  const ComPtr<IUVONotesItems> Items = Read->GetItems();
  ASSERT_EQ(Items->GetCount(), 8);
  for (Integer i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const ComPtr<IUVONotesItem> Item = Items->GetI(i);
    EXPECT_EQ(Item->GetID(), u"Item" + IntToStr(i));
    EXPECT_EQ(Item->GetResName(), i == 0 ? u"OwnResName" : Item->GetID());
    EXPECT_EQ(Item->GetOrigText(), kVariedTexts[i].orig);
    // An empty translation reads back as the source text.
    EXPECT_EQ(Item->GetXlatText(), String(kVariedTexts[i].xlat).empty() ? kVariedTexts[i].orig : kVariedTexts[i].xlat);
    EXPECT_EQ(Item->GetComment(), kVariedTexts[i].comment);
    EXPECT_EQ(Item->GetStatus(), static_cast<TResStatus>(i));
    EXPECT_EQ(Item->GetCreated(), 45000 + i * 0.125);
    EXPECT_EQ(Item->GetModified(), Item->GetCreated());
  }
  const ComPtr<IUVONotesItem> ReadHistory = Items->GetI(7);
  const struct {
    const char16_t* orig;
    const char16_t* xlat;
    const char16_t* tag;
    TDateTime modified;
  } history[] = {{u"Last", u"Letzte", u"current", 44003.5},
                 {u"a", u"A0", u"release 2", 44002.5},
                 {u"a", u"A1", u"", 44001.5},
                 {u"b", u"B", u"", 44000.5}};
  ASSERT_EQ(ReadHistory->GetPrevCount(), 4);
  for (Integer i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReadHistory->GetPrevOrigText(i), history[i].orig);
    EXPECT_EQ(ReadHistory->GetPrevXlatText(i), history[i].xlat);
    EXPECT_EQ(ReadHistory->GetPrevTagName(i), history[i].tag);
    EXPECT_EQ(ReadHistory->GetPrevModified(i), history[i].modified);
  }
  // Items without history keep only their empty entry.
  EXPECT_EQ(Items->GetI(0)->GetPrevCount(), 1);

  const TFileStats Stats = Read->GetStats()->GetFileStats();
  EXPECT_EQ(Stats.Version, u"9.0");
  EXPECT_NEAR(Stats.SelfDateTime, kNowAsFileDate, kWrittenPrecision);
  EXPECT_EQ(Stats.OrigDateTime, 45000.25);
  EXPECT_EQ(Stats.XlatDateTime, 45000.75);
  EXPECT_EQ(Stats.Translated, 4);
  EXPECT_EQ(Stats.UnTranslated, 2);
  EXPECT_EQ(Stats.OrigLCID, 0x0409u);
  EXPECT_EQ(Stats.XlatLCID, 0x0407u);
  EXPECT_EQ(Stats.OrigFileName, u"Unit1.dfm");
}

// Items of a class other than the library's are written and read through
// their interface alone, to the same file and the same fields.
// Items mostly share their creation time and status, which reading takes
// over from the item before when the stored text is the same: a different
// one between equal ones, and history dates equal to either, still read as
// written.
TEST_F(UvonotesFileTest, SharedTimesAndStatusesReadAsWritten) {
  const struct {
    TDateTime created;
    TResStatus status;
    TDateTime modified;  // of a history entry; 0 for none
  } items[] = {{45000.5, rsTranslated, 0},
               {45000.5, rsTranslated, 45000.5},
               {45001.25, rsHold, 45000.5},
               {45000.5, rsTranslated, 45001.25},
               {45000.5, rsUnTranslated, 45001.25}};
  const ComPtr<TTestNotesFile> File = NewFile();
  for (Integer i = 0; i < static_cast<Integer>(std::size(items)); ++i) {
    const ComPtr<IUVONotesItem> Item = AddItem(File, u"I" + IntToStr(i), u"o", u"x", items[i].status);
    Item->SetCreated(items[i].created);
    if (items[i].modified == 0) continue;
    Item->SetPrevOrigText(0, u"p");
    Item->SetPrevXlatText(0, u"q");
    Item->SetPrevModified(0, items[i].modified);
  }
  const String Path = dir_.File(u"Shared.de.tst");
  File->SaveAs(Path);

  const ComPtr<IUVONotesItems> Items = Reopen(Path)->GetItems();
  ASSERT_EQ(Items->GetCount(), static_cast<Integer>(std::size(items)));
  for (Integer i = 0; i < Items->GetCount(); ++i) {
    SCOPED_TRACE(i);
    const ComPtr<IUVONotesItem> Item = Items->GetI(i);
    EXPECT_EQ(Item->GetCreated(), items[i].created);
    EXPECT_EQ(Item->GetStatus(), items[i].status);
    if (items[i].modified != 0) {
      EXPECT_EQ(Item->GetPrevModified(0), items[i].modified);
    }
  }
}

TEST_F(UvonotesFileTest, ItemsOfOtherClassesAreSavedAndReadAlike) {
  String Paths[2];
  for (const bool Foreign : {false, true}) {
    const ComPtr<TTestNotesFile> File = NewFile();
    File->ForeignItems = Foreign;
    AddVariedItems(File);
    Paths[Foreign] = dir_.File(Foreign ? u"foreign.tst" : u"own.tst");
    File->SaveAs(Paths[Foreign]);
  }
  ASSERT_EQ(ReadBytes(Paths[false]), ReadBytes(Paths[true]));

  const ComPtr<TTestNotesFile> OwnFile = Reopen(Paths[false]);
  const ComPtr<IUVONotesItems> Own = OwnFile->GetItems();
  const ComPtr<TTestNotesFile> Foreign = MakeInterfaced<TTestNotesFile>();
  Foreign->ForeignItems = true;
  Foreign->Open(Paths[true]);
  const ComPtr<IUVONotesItems> Read = Foreign->GetItems();
  ASSERT_EQ(Read->GetCount(), Own->GetCount());
  for (Integer i = 0; i < Own->GetCount(); ++i) {
    SCOPED_TRACE(i);
    const ComPtr<IUVONotesItem> A = Own->GetI(i);
    const ComPtr<IUVONotesItem> B = Read->GetI(i);
    EXPECT_EQ(B->GetText(0, 0, true), A->GetText(0, 0, true));
    EXPECT_EQ(B->GetResName(), A->GetResName());
    ASSERT_EQ(B->GetPrevCount(), A->GetPrevCount());
    for (Integer k = 0; k < A->GetPrevCount(); ++k) {
      EXPECT_EQ(B->GetPrevOrigText(k), A->GetPrevOrigText(k));
      EXPECT_EQ(B->GetPrevXlatText(k), A->GetPrevXlatText(k));
      EXPECT_EQ(B->GetPrevTagName(k), A->GetPrevTagName(k));
      EXPECT_EQ(B->GetPrevModified(k), A->GetPrevModified(k));
    }
  }
  // Saved again as read, and with a repeated identifier, which leaves one
  // unit for both items.
  OwnFile->Save();
  Foreign->Save();
  EXPECT_EQ(ReadBytes(Paths[true]), ReadBytes(Paths[false]));
  Read->GetI(1)->SetID(u"Item0");
  Foreign->Save();
  const std::string Text = ReadBytes(Paths[true]);
  EXPECT_EQ(Occurrences(Text, "id=\"Item0\""), 1);
  EXPECT_EQ(Occurrences(Text, "<trans-unit "), 7);
}

// Hand-written histories, odd ones among them, come out the same in an item
// of the library's classes, which takes its history at once, as in any other
// item, which takes it step by step through the interface; also when the
// reading fails half-way through a unit.
TEST_F(UvonotesFileTest, HistoriesReadAlikeIntoItemsOfEveryClass) {
  const auto Alt = [](const std::string& Content) { return "<alt-trans>" + Content + "</alt-trans>"; };
  const auto Props = [](const std::string& Tag, const std::string& Modified) {
    return R"(<prop-group name="UVOFieldProp">)" +
           (Tag.empty() ? "" : R"(<prop prop-type="TagName">)" + Tag + "</prop>") + R"(<prop prop-type="Modified">)" +
           Modified + "</prop></prop-group>";
  };
  const std::string Full = Alt("<source>s1</source><target>t1</target>" + Props("r1", "44001"));
  const std::string Empty = Alt("<source></source><target></target>" + Props("", "44002"));
  const struct {
    const char* name;
    std::string alts;
    bool fails;
  } cases[] = {
      {"one entry", Full, false},
      {"no target", Alt("<source>s1</source>" + Props("r1", "44001")), false},
      {"no source after another entry", Alt("<target>t0</target>" + Props("", "44000")) + Full, false},
      {"no source and no entry after it", Alt("<target>t0</target>"), false},
      {"no properties", Alt("<source>s0</source><target>t0</target>") + Full, false},
      {"an empty modification time", Alt("<source>s0</source><target>t0</target>" + Props("r0", "")) + Full, false},
      {"an empty entry between two", Full + Empty + Alt("<source>s2</source><target>t2</target>"), false},
      {"empty entries only", Empty + Empty, false},
      {"a bad time after an entry", Alt("<source>s0</source>" + Props("r0", "x")) + Full, true},
  };
  const String Path = dir_.File(u"history.tst");
  const auto Unit = [](const std::string& Alts) {
    return R"(<trans-unit id="A" resname="R"><source>now</source><target>jetzt</target>)"
           R"(<prop-group name="UVOFieldProp"><prop prop-type="Created">45000</prop>)"
           R"(<prop prop-type="Status">1</prop></prop-group>)" +
           Alts + "</trans-unit>";
  };
  // Every item of Body as each kind of item reads it, and whether the
  // reading failed.
  const auto ReadAlike = [&](const std::string& Body, bool Fails) {
    TXliff Xliff;
    Xliff.Body = Body;
    WriteBytes(Path, Xliff.Text());
    std::vector<std::string> Read[2];
    for (const bool Foreign : {false, true}) {
      const ComPtr<TTestNotesFile> File = MakeInterfaced<TTestNotesFile>();
      File->ForeignItems = Foreign;
      File->Open(Path);
      bool Failed = false;
      try {
        File->GetItems();
      } catch (const Exception&) {
        Failed = true;
      }
      EXPECT_EQ(Failed, Fails);
      const ComPtr<IUVONotesItems> Items = File->GetItems();
      for (Integer i = 0; i < Items->GetCount(); ++i) {
        const ComPtr<IUVONotesItem> Item = Items->GetI(i);
        String Text = Item->GetText(0, 0, true) + u"|" + Item->GetResName();
        for (Integer k = 0; k < Item->GetPrevCount(); ++k)
          Text += u"|" + Item->GetPrevOrigText(k) + u"/" + Item->GetPrevXlatText(k) + u"/" + Item->GetPrevTagName(k) +
                  u"/" + FloatToStr(Item->GetPrevModified(k));
        Read[Foreign].push_back(StringToUtf8(Text));
      }
    }
    EXPECT_EQ(Read[false], Read[true]);
    return Read[false].size();
  };
  std::string Together;
  std::string Reversed;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAlike(Unit(c.alts), c.fails), 1u);
    if (c.fails) continue;
    Together += Unit(c.alts);
    Reversed.insert(0, Unit(c.alts));
  }
  // Read one after another, each history read after longer and shorter
  // ones.
  EXPECT_EQ(ReadAlike(Together, false), std::size(cases) - 1);
  EXPECT_EQ(ReadAlike(Reversed, false), std::size(cases) - 1);
}

TEST_F(UvonotesFileTest, WhiteSpaceOnlyTextsSurviveTheRoundTrip) {
  const ComPtr<TTestNotesFile> File = NewFile();
  const String Blanks[] = {u" ", u"\t", u"  "};
  for (Integer i = 0; i < 3; ++i) {
    AddItem(File, u"Xlat" + IntToStr(i), u"a", Blanks[i]);
    const ComPtr<IUVONotesItem> Item = AddItem(File, u"Orig" + IntToStr(i), Blanks[i], u"x");
    Item->SetPrevOrigText(0, Blanks[i]);
    Item->SetPrevXlatText(0, Blanks[(i + 1) % 3]);
    Item->SetPrevTagName(0, Blanks[(i + 2) % 3]);
    Item->SetComment(Blanks[i]);
  }
  const String Path = dir_.File(u"blank.tst");
  File->SaveAs(Path);
  const std::string Text = ReadBytes(Path);
  // Every unit and every alt-trans holds a blank text and keeps its white
  // space; nothing else is marked.
  EXPECT_EQ(Occurrences(Text, "xml:space"), 9) << Text;
  // Nothing is indented inside them, where indentation would be text.
  EXPECT_EQ(Occurrences(Text, "\" xml:space=\"preserve\"><source>"), 6) << Text;
  EXPECT_EQ(Occurrences(Text, "<alt-trans xml:space=\"preserve\">"), 3) << Text;

  // Read back as written, and again after a save of the file as read.
  for (Integer Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    const ComPtr<TTestNotesFile> Read = Reopen(Path);
    const ComPtr<IUVONotesItems> Items = Read->GetItems();
    ASSERT_EQ(Items->GetCount(), 6);
    for (Integer i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Items->GetI(2 * i)->GetXlatText(), Blanks[i]);
      const ComPtr<IUVONotesItem> Item = Items->GetI(2 * i + 1);
      EXPECT_EQ(Item->GetOrigText(), Blanks[i]);
      EXPECT_EQ(Item->GetXlatText(), u"x");
      EXPECT_EQ(Item->GetPrevOrigText(0), Blanks[i]);
      EXPECT_EQ(Item->GetPrevXlatText(0), Blanks[(i + 1) % 3]);
      EXPECT_EQ(Item->GetPrevTagName(0), Blanks[(i + 2) % 3]);
      EXPECT_EQ(Item->GetComment(), Blanks[i]);
    }
    Read->Save();
  }
}

TEST_F(UvonotesFileTest, TextsThatAreNoLongerBlankAreWrittenAsIfTheyNeverWere) {
  const String Blank = dir_.File(u"blank.tst");
  const String Plain = dir_.File(u"plain.tst");
  for (const String& Path : {Blank, Plain}) {
    const ComPtr<TTestNotesFile> File = NewFile();
    AddItem(File, u"A", Path == Blank ? u" " : u"a", Path == Blank ? u"\t" : u"b");
    File->SaveAs(Path);
  }
  const ComPtr<TTestNotesFile> Read = Reopen(Blank);
  Read->GetItems()->GetI(0)->SetOrigText(u"a");
  Read->GetItems()->GetI(0)->SetXlatText(u"b");
  Read->Save();
  Reopen(Plain)->Save();
  EXPECT_EQ(ReadBytes(Blank), ReadBytes(Plain));
  EXPECT_EQ(ReadBytes(Plain).find("xml:space"), std::string::npos);
}

// A resource name read stays what it was read as when the identifier
// changes, also one that was the identifier; without one the item's follows
// its identifier.
TEST_F(UvonotesFileTest, ReadResourceNamesStayWhenIdentifiersChange) {
  TXliff Source;
  Source.Body = R"(<trans-unit id="A" resname="A"><source>a</source><target>x</target></trans-unit>)"
                R"(<trans-unit id="B" resname="RB"><source>b</source></trans-unit>)"
                R"(<trans-unit id="C"><source>c</source><note>n</note></trans-unit>)";
  const String Path = dir_.File(u"names.tst");
  WriteBytes(Path, Source.Text());
  const ComPtr<IUVONotesItems> Items = Reopen(Path)->GetItems();
  const struct {
    const char16_t* resName;
    const char16_t* orig;
    const char16_t* xlat;
    const char16_t* comment;
  } expected[] = {{u"A", u"a", u"x", u""}, {u"RB", u"b", u"b", u""}, {u"Z", u"c", u"c", u"n"}};
  ASSERT_EQ(Items->GetCount(), 3);
  for (Integer i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ComPtr<IUVONotesItem> Item = Items->GetI(i);
    Item->SetID(u"Z");
    EXPECT_EQ(Item->GetID(), u"Z");
    EXPECT_EQ(Item->GetResName(), expected[i].resName);
    EXPECT_EQ(Item->GetOrigText(), expected[i].orig);
    EXPECT_EQ(Item->GetXlatText(), expected[i].xlat);
    EXPECT_EQ(Item->GetComment(), expected[i].comment);
  }
}

// A translator that keeps its translations coded in the file and decodes
// them as it reads its own properties: it finds the item's texts and
// history in place, and what it changes stays, in items of every class.
class TCodedNotesFile : public TTestNotesFile {
 public:
  void ReadCustomProp(const xml::TXMLElement& Group, const ComPtr<IUVONotesItem>& Item) override {
    TTestNotesFile::ReadCustomProp(Group, Item);
    Item->SetXlatText(u"decoded " + Item->GetXlatText());
    Item->SetComment(Item->GetOrigText() + u"/" + Item->GetPrevXlatText(0));
  }
};

TEST_F(UvonotesFileTest, ReadCustomPropSeesAndChangesTheItemsTexts) {
  const ComPtr<TTestNotesFile> File = NewFile();
  const ComPtr<IUVONotesItem> Item = AddItem(File, u"A", u"Open", u"Öffnen");
  Item->SetPrevOrigText(0, u"Opn");
  Item->SetPrevXlatText(0, u"Öfnen");
  const String Path = dir_.File(u"coded.tst");
  File->SaveAs(Path);
  for (const bool Foreign : {false, true}) {
    SCOPED_TRACE(Foreign);
    const ComPtr<TCodedNotesFile> Coded = MakeInterfaced<TCodedNotesFile>();
    Coded->ForeignItems = Foreign;
    Coded->Open(Path);
    const ComPtr<IUVONotesItem> Read = Coded->GetItems()->GetI(0);
    EXPECT_EQ(Read->GetXlatText(), u"decoded Öffnen");
    EXPECT_EQ(Read->GetComment(), u"Open/Öfnen");
    EXPECT_EQ(Read->GetOrigText(), u"Open");
  }
}

// A unit or alt-trans whose texts have white space that a reader folding
// it would lose keeps its white space, which the XLIFF schema allows there
// (and not on the elements of the texts). Files that marked the texts'
// elements instead read as before.
TEST_F(UvonotesFileTest, UnitsWithTextsWhoseWhiteSpaceMattersKeepIt) {
  const struct {
    const char16_t* text;
    bool kept;
  } cases[] = {
      {u" lead", true},    {u"trail ", true}, {u"a  b", true},   {u"tab\tx", true},
      {u"l1\r\nl2", true}, {u"a b", false},   {u"plain", false},
  };
  for (const bool Formatted : {true, false}) {
    UVONotesFormattedXML = Formatted;
    for (const auto& c : cases) {
      for (const char* where : {"source", "target", "note", "history"}) {
        SCOPED_TRACE(StringToUtf8(c.text) + " in " + where + (Formatted ? " formatted" : ""));
        const ComPtr<TTestNotesFile> File = NewFile();
        const std::string place = where;
        const ComPtr<IUVONotesItem> Item =
            AddItem(File, u"A", place == "source" ? c.text : u"s", place == "target" ? c.text : u"t");
        if (place == "note") Item->SetComment(c.text);
        if (place == "history") {
          Item->SetPrevOrigText(0, u"old");
          Item->SetPrevXlatText(0, c.text);
        }
        const String Path = dir_.File(u"space.tst");
        File->SaveAs(Path);
        const std::string Text = ReadBytes(Path);
        const std::string Marked =
            place == "history" ? "<alt-trans xml:space=\"preserve\">" : "<trans-unit id=\"A\" xml:space=\"preserve\">";
        EXPECT_EQ(Occurrences(Text, "xml:space"), c.kept ? 1 : 0) << Text;
        EXPECT_EQ(Occurrences(Text, Marked), c.kept ? 1 : 0) << Text;
        // Read back, saved again as read and read again: the same texts.
        for (Integer Round = 0; Round < 2; ++Round) {
          const ComPtr<TTestNotesFile> Read = Reopen(Path);
          const ComPtr<IUVONotesItem> Back = Read->GetItems()->GetI(0);
          EXPECT_EQ(Back->GetOrigText(), Item->GetOrigText());
          EXPECT_EQ(Back->GetXlatText(), Item->GetXlatText());
          EXPECT_EQ(Back->GetComment(), Item->GetComment());
          EXPECT_EQ(Back->GetPrevXlatText(0), Item->GetPrevXlatText(0));
          Read->Save();
        }
        // A second save of the file as read writes the same bytes.
        const std::string Once = ReadBytes(Path);
        Reopen(Path)->Save();
        EXPECT_EQ(ReadBytes(Path), Once);
      }
    }
  }

  // Written the old way, on the text's own element.
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, u"A", u" ", u"\t");
  const String Path = dir_.File(u"old.tst");
  File->SaveAs(Path);
  std::string Old = ReadBytes(Path);
  const auto Replace = [&](const std::string& From, const std::string& To) {
    const std::size_t At = Old.find(From);
    ASSERT_NE(At, std::string::npos) << From;
    Old.replace(At, From.size(), To);
  };
  Replace(" xml:space=\"preserve\"", "");
  Replace("<source>", "<source xml:space=\"preserve\">");
  Replace("<target>", "<target xml:space=\"preserve\">");
  WriteBytes(Path, Old);
  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  EXPECT_EQ(Read->GetItems()->GetI(0)->GetOrigText(), u" ");
  EXPECT_EQ(Read->GetItems()->GetI(0)->GetXlatText(), u"\t");
  Read->Save();
  EXPECT_EQ(Occurrences(ReadBytes(Path), "<trans-unit id=\"A\" xml:space=\"preserve\">"), 1);
  EXPECT_EQ(Occurrences(ReadBytes(Path), "xml:space"), 1);
}

}  // namespace
}  // namespace uvobase
