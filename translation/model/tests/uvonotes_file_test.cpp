#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "testing/pinnedclock.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {
namespace {

// An odd second with milliseconds, which a file date cannot hold.
const TDateTime kNow = EncodeDateTime(2024, 3, 1, 12, 0, 3, 456);
const TDateTime kNowAsFileDate = EncodeDateTime(2024, 3, 1, 12, 0, 2, 0);
// Times are written with 15 significant digits: a tenth of a millisecond.
constexpr double kWrittenPrecision = 1e-9;

// An item of a translator package with a field of its own.
class TTestItem : public TUVONotesItemImpl<IUVONotesItemWithLocalize> {
 public:
  using TUVONotesItemImpl::TUVONotesItemImpl;
  bool GetLocalize() override { return localize_; }
  void SetLocalize(bool Value) override { localize_ = Value; }

 private:
  bool localize_ = true;
};

// An item of a class of its own rather than of the library's, which the
// file reaches only through the interface: a test item behind forwarding.
class TForeignItem : public TInterfaced<IUVONotesItemWithLocalize> {
 public:
  String GetText(Integer O, Integer X, bool W) override { return item_->GetText(O, X, W); }
  void SetText(Integer O, Integer X, const String& Text) override { item_->SetText(O, X, Text); }
  void AddPrev(const String& O, const String& X, const String& T) override { item_->AddPrev(O, X, T); }
  void DelPrev(Integer Index) override { item_->DelPrev(Index); }
  void MoveCurrentToHistory(const String& TagName) override { item_->MoveCurrentToHistory(TagName); }
  void Assign(const ComPtr<IUVONotesItem>& Source) override { item_->Assign(Source); }
  String GetID() override { return item_->GetID(); }
  String GetResName() override { return item_->GetResName(); }
  TDateTime GetCreated() override { return item_->GetCreated(); }
  String GetOrigText() override { return item_->GetOrigText(); }
  AnsiString GetOrigTextCP() override { return item_->GetOrigTextCP(); }
  String GetXlatText() override { return item_->GetXlatText(); }
  AnsiString GetXlatTextCP() override { return item_->GetXlatTextCP(); }
  String GetXlatEscapedText() override { return item_->GetXlatEscapedText(); }
  TDateTime GetModified() override { return item_->GetModified(); }
  Integer GetPrevCount() override { return item_->GetPrevCount(); }
  String GetPrevOrigText(Integer Index) override { return item_->GetPrevOrigText(Index); }
  String GetPrevXlatText(Integer Index) override { return item_->GetPrevXlatText(Index); }
  String GetPrevTagName(Integer Index) override { return item_->GetPrevTagName(Index); }
  TDateTime GetPrevModified(Integer Index) override { return item_->GetPrevModified(Index); }
  TResStatus GetStatus() override { return item_->GetStatus(); }
  String GetComment() override { return item_->GetComment(); }
  void SetID(const String& S) override { item_->SetID(S); }
  void SetResName(const String& S) override { item_->SetResName(S); }
  void SetCreated(TDateTime DT) override { item_->SetCreated(DT); }
  void SetOrigText(const String& S) override { item_->SetOrigText(S); }
  void SetOrigTextCP(const AnsiString& S) override { item_->SetOrigTextCP(S); }
  void SetXlatText(const String& S) override { item_->SetXlatText(S); }
  void SetXlatTextCP(const AnsiString& S) override { item_->SetXlatTextCP(S); }
  void SetXlatEscapedText(const String& S) override { item_->SetXlatEscapedText(S); }
  void SetModified(TDateTime DT) override { item_->SetModified(DT); }
  void SetPrevOrigText(Integer Index, const String& S) override { item_->SetPrevOrigText(Index, S); }
  void SetPrevXlatText(Integer Index, const String& S) override { item_->SetPrevXlatText(Index, S); }
  void SetPrevTagName(Integer Index, const String& S) override { item_->SetPrevTagName(Index, S); }
  void SetPrevModified(Integer Index, TDateTime DT) override { item_->SetPrevModified(Index, DT); }
  void SetStatus(TResStatus Status) override { item_->SetStatus(Status); }
  void SetComment(const String& S) override { item_->SetComment(S); }
  bool GetLocalize() override { return item_->GetLocalize(); }
  void SetLocalize(bool Value) override { item_->SetLocalize(Value); }

 private:
  const ComPtr<TTestItem> item_ = MakeInterfaced<TTestItem>(0, 0);
};

// A translation file class as a translator package derives it: its own item
// class, whose field it keeps in the item's property group.
class TTestNotesFile : public TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".tst"; }
  String GetType() override { return u"test"; }
  ComPtr<IUVONotesItem> CreateNotesItem() override {
    if (ForeignItems) return MakeInterfaced<TForeignItem>();
    return MakeInterfaced<TTestItem>(0, 0);
  }
  void ReadCustomProp(const xml::TXMLElement& Group, const ComPtr<IUVONotesItem>& Item) override {
    Item.As<IUVONotesItemWithLocalize>()->SetLocalize(ReadProp(Group, u"Localize", u"1") == u"1");
  }
  void WriteCustomProp(const xml::TXMLElement& Group, const ComPtr<IUVONotesItem>& Item) override {
    WriteProp(Group, u"Localize", Item.As<IUVONotesItemWithLocalize>()->GetLocalize() ? u"1" : u"0");
  }
  void LoadNewNotes(TStream& Stream) override {
    ++BodyReads;
    TUVOCustomNotesFile::LoadNewNotes(Stream);
  }

  Integer BodyReads = 0;
  bool ForeignItems = false;
};

// Another translator's comments.
class TSlashNotesFile : public TTestNotesFile {
 public:
  AnsiString GetCommentBegin() override { return "//"; }
};

std::string ReadBytes(const String& Path) {
  return ReadFileBytes(Path);
}

void WriteBytes(const String& Path, const std::string& Bytes) {
  std::ofstream(StringToUtf8(Path), std::ios::binary) << Bytes;
}

Integer Occurrences(const std::string& Text, const std::string& Part) {
  Integer Count = 0;
  for (auto At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) ++Count;
  return Count;
}

// A hand-written translation file; the parts default to a valid one.
struct TXliff {
  std::string FileAttrs = R"(original="a.dfm" source-language="en-US" target-language="de-DE" datatype="t")";
  std::string Header = R"(<header><prop-group name="UVOHeaderProp"><prop prop-type="Version">9.0</prop>)"
                       R"(<prop prop-type="SelfDateTime">45000.5</prop><prop prop-type="OrigDateTime">45000.25</prop>)"
                       R"(<prop prop-type="XlatDateTime">0</prop><prop prop-type="Translated">1</prop>)"
                       R"(<prop prop-type="UnTranslated">0</prop></prop-group></header>)";
  std::string Body = Unit("A", "a");

  static std::string Unit(const std::string& Id, const std::string& Source, const std::string& Status = "1") {
    return R"(<trans-unit id=")" + Id + R"("><source>)" + Source +
           R"(</source><prop-group name="UVOFieldProp"><prop prop-type="Created">45000</prop>)"
           R"(<prop prop-type="Status">)" +
           Status + "</prop></prop-group></trans-unit>";
  }
  std::string File() const { return "<file " + FileAttrs + ">" + Header + "<body>" + Body + "</body></file>"; }
  std::string Text() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.0\">" + File() + "</xliff>\n";
  }
};

// Makes every file write fail beyond Bytes, as a full disk would.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t Bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = Bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

class UvonotesFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uvointlutils::Initialize();
    uvoxmlutils::Initialize();
  }
  void TearDown() override {
    uvoxmlutils::Finalize();
    uvointlutils::Finalize();
    UVONotesFormattedXML = true;
  }

  // English to German, with the statistics a translator sets.
  static ComPtr<TTestNotesFile> NewFile() {
    const ComPtr<TTestNotesFile> File = MakeInterfaced<TTestNotesFile>();
    const ComPtr<IUVONotesStats> Stats = File->GetStats();
    Stats->SetOrigLCID(0x0409);
    Stats->SetXlatLCID(0x0407);
    Stats->SetOrigFileName(u"Unit1.dfm");
    Stats->SetOrigDateTime(45000.25);
    Stats->SetXlatDateTime(45000.75);
    Stats->SetVersion(u"9.0");
    return File;
  }

  static ComPtr<IUVONotesItem> AddItem(const ComPtr<TTestNotesFile>& File, const String& ID, const String& Orig,
                                       const String& Xlat, TResStatus Status = rsTranslated) {
    const ComPtr<IUVONotesItem> Item = File->CreateNotesItem();
    Item->SetID(ID);
    Item->SetOrigText(Orig);
    Item->SetXlatText(Xlat);
    Item->SetStatus(Status);
    File->GetItems()->Add(Item);
    return Item;
  }

  // The items of kVariedTexts, one with a resource name of its own and the
  // last with a history whose entries 1 and 2 share their source.
  static void AddVariedItems(const ComPtr<TTestNotesFile>& File);

  ComPtr<TTestNotesFile> Reopen(const String& Path) {
    const ComPtr<TTestNotesFile> File = MakeInterfaced<TTestNotesFile>();
    File->Open(Path);
    return File;
  }

  ::testing::PinnedSettings pinned_;
  ::testing::PinnedClock clock_{kNow};
  ::testing::ScopedTempDir dir_;
};

// One item per status, with the texts and comments that are left out of
// the file or kept.
const struct {
  const char16_t* orig;
  const char16_t* xlat;
  const char16_t* comment;
} kVariedTexts[] = {
    {u"Open", u"Öffnen", u""},           {u"Same", u"Same", u"equal texts"}, {u"Empty", u"", u""},
    {u"a\r\nb", u"x\r\ny", u"l1\r\nl2"}, {u"<&>\"'", u"&lt;", u""},          {u"中文", u"𝄞 ü", u"注释"},
    {u" padded ", u"\ttab", u""},        {u"Last", u"Letzte", u"c"},
};

void UvonotesFileTest::AddVariedItems(const ComPtr<TTestNotesFile>& File) {
  for (Integer i = 0; i < 8; ++i) {
    const ComPtr<IUVONotesItem> Item =
        AddItem(File, u"Item" + IntToStr(i), kVariedTexts[i].orig, kVariedTexts[i].xlat, static_cast<TResStatus>(i));
    Item->SetComment(kVariedTexts[i].comment);
    Item->SetCreated(45000 + i * 0.125);
  }
  File->GetItems()->GetI(0)->SetResName(u"OwnResName");
  // Entries 0 to 2 with the sources a, a, b: entry 0's source is left out.
  const ComPtr<IUVONotesItem> History = File->GetItems()->GetI(7);
  History->SetPrevOrigText(0, u"b");
  History->SetPrevXlatText(0, u"B");
  History->SetPrevModified(0, 44000.5);
  History->AddPrev(u"a", u"A1", u"");
  History->SetPrevModified(0, 44001.5);
  History->AddPrev(u"a", u"A0", u"release 2");
  History->SetPrevModified(0, 44002.5);
  // An entry without translation is not written.
  History->AddPrev(u"gone", u"", u"x");
  History->DelPrev(0);
  History->AddPrev(u"", u"", u"");
  History->MoveCurrentToHistory(u"current");
  History->SetPrevModified(0, 44003.5);
}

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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TXliff Xliff;
    Xliff.Body = R"(<trans-unit id="A" resname="R"><source>now</source><target>jetzt</target>)"
                 R"(<prop-group name="UVOFieldProp"><prop prop-type="Created">45000</prop>)"
                 R"(<prop prop-type="Status">1</prop></prop-group>)" +
                 c.alts + "</trans-unit>";
    WriteBytes(Path, Xliff.Text());
    std::string Read[2];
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
      EXPECT_EQ(Failed, c.fails);
      const ComPtr<IUVONotesItems> Items = File->GetItems();
      ASSERT_EQ(Items->GetCount(), 1);
      const ComPtr<IUVONotesItem> Item = Items->GetI(0);
      String Text = Item->GetText(0, 0, true) + u"|" + Item->GetResName();
      for (Integer k = 0; k < Item->GetPrevCount(); ++k)
        Text += u"|" + Item->GetPrevOrigText(k) + u"/" + Item->GetPrevXlatText(k) + u"/" + Item->GetPrevTagName(k) +
                u"/" + FloatToStr(Item->GetPrevModified(k));
      Read[Foreign] = StringToUtf8(Text);
    }
    EXPECT_EQ(Read[false], Read[true]);
  }
}

// A save finds each item's unit whatever the order of items and units.
TEST_F(UvonotesFileTest, SavesMatchUnitsToItemsByIdentifier) {
  TXliff Source;
  Source.Body = TXliff::Unit("A", "a") + TXliff::Unit("B", "b") + TXliff::Unit("C", "c") + TXliff::Unit("D", "d");
  const String Path = dir_.File(u"order.tst");
  const auto Saved = [&](const std::function<void(IUVONotesItems&)>& Change) {
    WriteBytes(Path, Source.Text());
    const ComPtr<TTestNotesFile> File = Reopen(Path);
    Change(*File->GetItems());
    File->Save();
    String Units;
    const ComPtr<IUVONotesItems> Items = Reopen(Path)->GetItems();
    for (Integer i = 0; i < Items->GetCount(); ++i)
      Units += Items->GetI(i)->GetID() + u"=" + Items->GetI(i)->GetOrigText() + u" ";
    return Units;
  };
  EXPECT_EQ(Saved([](IUVONotesItems&) {}), u"A=a B=b C=c D=d ");
  // Units stay where they are; each gets its own item's texts.
  EXPECT_EQ(Saved([](IUVONotesItems& Items) {
              Items.Exchange(1, 2);
              Items.GetI(1)->SetOrigText(u"c!");
            }),
            u"A=a B=b C=c! D=d ");
  // A unit whose item is gone is removed, also the last one.
  EXPECT_EQ(Saved([](IUVONotesItems& Items) { Items.Delete(3); }), u"A=a B=b C=c ");
  // Items sharing an identifier share the first unit, the later one
  // written last; the other unit goes.
  EXPECT_EQ(Saved([](IUVONotesItems& Items) { Items.GetI(2)->SetID(u"B"); }), u"A=a B=c D=d ");
  Source.Body += TXliff::Unit("A", "a2");
  EXPECT_EQ(Saved([](IUVONotesItems&) {}), u"A=a2 B=b C=c D=d ");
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
  EXPECT_NE(Text.find("<target xml:space=\"preserve\"> </target>"), std::string::npos) << Text;
  EXPECT_NE(Text.find("<source xml:space=\"preserve\">\t</source>"), std::string::npos) << Text;
  EXPECT_NE(Text.find("<note xml:space=\"preserve\" xml:lang=\"en-US\">  </note>"), std::string::npos) << Text;
  EXPECT_NE(Text.find("<prop prop-type=\"TagName\" xml:space=\"preserve\">\t</prop>"), std::string::npos) << Text;
  EXPECT_EQ(Occurrences(Text, "xml:space"), 18) << "exactly the blank texts";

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

TEST_F(UvonotesFileTest, WritesTheXliffLayout) {
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, u"Same", u"s", u"s");
  const ComPtr<IUVONotesItem> Item = AddItem(File, u"Hist", u"now", u"jetzt", rsHold);
  Item->SetComment(u"c");
  Item->SetPrevOrigText(0, u"b");
  Item->SetPrevXlatText(0, u"B");
  Item->AddPrev(u"a", u"A1", u"t");
  Item->AddPrev(u"a", u"A0", u"");
  const String Path = dir_.File(u"layout.tst");
  File->SaveAs(Path);
  const std::string Text = ReadBytes(Path);

  EXPECT_EQ(
      Text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE xliff PUBLIC \"-//XLIFF//DTD XLIFF//EN\"", 0),
      0u)
      << Text;
  EXPECT_NE(Text.find("<xliff version=\"1.0\">"), std::string::npos);
  EXPECT_NE(Text.find("<file original=\"Unit1.dfm\" source-language=\"en-US\" target-language=\"de-DE\" "
                      "datatype=\"test\" tool=\"RQV v10.0\" ts=\"Unit1.dfm\">"),
            std::string::npos)
      << Text;
  for (const char* Prop :
       {"Version\">9.0<", "SelfDateTime\">", "OrigDateTime\">45000.25<", "XlatDateTime\">45000.75<", "Translated\">1<",
        "UnTranslated\">1<", "Created\">", "Status\">5<", "TagName\">t<", "Localize\">1<"})
    EXPECT_NE(Text.find(std::string("<prop prop-type=\"") + Prop), std::string::npos) << Prop;
  EXPECT_NE(Text.find("<prop-group name=\"UVOHeaderProp\">"), std::string::npos);
  EXPECT_NE(Text.find("<trans-unit id=\"Same\" resname=\"Same\">"), std::string::npos);
  EXPECT_NE(Text.find("<note xml:lang=\"en-US\">c</note>"), std::string::npos);
  EXPECT_EQ(Occurrences(Text, "<target>"), 4) << "equal translation written as a target";
  // Three earlier versions; the newest repeats the source after it.
  EXPECT_EQ(Occurrences(Text, "<alt-trans>"), 3);
  EXPECT_EQ(Occurrences(Text, "<source>a</source>"), 1);
  const auto First = Text.find("<alt-trans>");
  EXPECT_LT(Text.find("<target>A0</target>", First), Text.find("<source>a</source>", First));
  // Written indented, with CR LF.
  EXPECT_NE(Text.find("\r\n  <file "), std::string::npos);
  EXPECT_NE(Text.find("\r\n      <trans-unit "), std::string::npos);
  EXPECT_EQ(Occurrences(Text, "\n"), Occurrences(Text, "\r\n"));
}

TEST_F(UvonotesFileTest, UnindentedOutputWhenFormattingIsOff) {
  UVONotesFormattedXML = false;
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, u"A", u"a", u"b");
  const String Path = dir_.File(u"flat.tst");
  File->SaveAs(Path);
  EXPECT_EQ(ReadBytes(Path).find("\n  <"), std::string::npos);

  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  AddItem(Read, u"B", u"c", u"d");
  Read->Save();
  EXPECT_EQ(ReadBytes(Path).find("\n  <"), std::string::npos);
  EXPECT_EQ(Reopen(Path)->GetItems()->GetCount(), 2);
}

TEST_F(UvonotesFileTest, OpenReadsTheHeaderAndTheItemsOnFirstUse) {
  const String Path = dir_.File(u"a.tst");
  WriteBytes(Path, TXliff().Text());
  const ComPtr<TTestNotesFile> File = Reopen(Path);
  EXPECT_EQ(File->GetFileName(), Path);
  EXPECT_EQ(File->GetStats()->GetSelfDateTime(), 45000.5);
  EXPECT_EQ(File->GetStats()->GetXlatLCID(), 0x0407u);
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

TEST_F(UvonotesFileTest, DamagedOrForeignFilesAreRefusedAndLeftAlone) {
  const String Good = dir_.File(u"good.tst");
  WriteBytes(Good, TXliff().Text());
  const String Bad = dir_.File(u"bad.tst");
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
    const ComPtr<TTestNotesFile> File = Reopen(Good);
    const ComPtr<IUVONotesItems> Items = File->GetItems();
    try {
      File->Open(Bad);
      ADD_FAILURE() << "opened";
    } catch (const Exception& E) {
      EXPECT_EQ(StringToUtf8(E.Message).rfind(c.message, 0), 0u) << StringToUtf8(E.Message);
    }
    EXPECT_EQ(File->GetFileName(), Good);
    EXPECT_EQ(File->GetItems(), Items);
    EXPECT_EQ(ReadBytes(Bad), c.content);
    // The document read before is still the one in memory.
    File->Save();
    EXPECT_EQ(Reopen(Good)->GetItems()->GetCount(), 1);
  }

  WriteBytes(Bad, "/*UVO");
  EXPECT_THROW(Reopen(Bad), EReadError);
  EXPECT_THROW(Reopen(dir_.File(u"missing.tst")), EFOpenError);
}

TEST_F(UvonotesFileTest, DamagedItemsStopTheItemReading) {
  const String Path = dir_.File(u"items.tst");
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
  Damaged.Body = TXliff::Unit("A", "a") + TXliff::Unit("B", "b") + TXliff::Unit("C", "c", "9") +
                 TXliff::Unit("D", "d") + TXliff::Unit("B", "b2") + TXliff::Unit("E", "e");
  const String Path = dir_.File(u"damaged.tst");
  WriteBytes(Path, Damaged.Text());
  const ComPtr<TTestNotesFile> File = Reopen(Path);
  EXPECT_THROW(File->GetItems(), Exception);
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
  const ComPtr<IUVONotesItems> Read = Reopen(Path)->GetItems();
  ASSERT_EQ(Read->GetCount(), 5);
  EXPECT_EQ(Read->GetI(2)->GetOrigText(), u"d");
  EXPECT_EQ(Read->GetI(3)->GetOrigText(), u"b2");
  EXPECT_EQ(Read->GetI(4)->GetOrigText(), u"e");
}

TEST_F(UvonotesFileTest, OpenForgetsTheDocumentOfTheFileOpenedBefore) {
  TXliff Previous;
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
    File->Open(OldPath);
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
  WriteBytes(Path, "/*UVO; is no marker");
  EXPECT_THROW(Reopen(Path), Exception);
}

TEST_F(UvonotesFileTest, SaveSettlesTheVersion) {
  const struct {
    String given;
    String written;
  } cases[] = {{u"10", u"9.0"},  {u"9.1", u"9.1"}, {u"5.3", u"9.0"},
               {u"5.0", u"9.0"}, {u"", u"9.0"},    {u"11.2.1", u"11.2.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.given));
    const ComPtr<TTestNotesFile> File = NewFile();
    const String Path = dir_.File(u"v.tst");
    File->SaveAsNewVersion(Path, c.given);
    EXPECT_EQ(File->GetStats()->GetVersion(), c.written);
    EXPECT_EQ(Reopen(Path)->GetStats()->GetVersion(), c.written);
  }

  const ComPtr<TTestNotesFile> File = NewFile();
  const String Path = dir_.File(u"bad-version.tst");
  EXPECT_THROW(File->SaveAsNewVersion(Path, u"x.1"), EConvertError);
  EXPECT_FALSE(FileExists(Path));
  EXPECT_EQ(File->GetFileName(), u"");
}

TEST_F(UvonotesFileTest, SaveTimeIsLocalTimeOfTheFileDate) {
  ::testing::PinnedSettings berlin({.TimeZone = "CET-1"});
  const ComPtr<TTestNotesFile> File = NewFile();
  const String Path = dir_.File(u"t.tst");
  File->SaveAs(Path);
  const TDateTime Saved = File->GetStats()->GetSelfDateTime();
  EXPECT_DOUBLE_EQ(Saved, EncodeDateTime(2024, 3, 1, 13, 0, 2, 0));
  EXPECT_EQ(DateOfFile(Path), Saved);
}

TEST_F(UvonotesFileTest, StatisticsCountLocalizedItemsByStatus) {
  const ComPtr<TTestNotesFile> File = NewFile();
  for (Integer i = rsUnTranslated; i <= rsEgged; ++i)
    AddItem(File, IntToStr(i), u"o", u"x", static_cast<TResStatus>(i));
  File->ReCalcStats();
  EXPECT_EQ(File->GetStats()->GetTranslated(), 4);
  EXPECT_EQ(File->GetStats()->GetUnTranslated(), 2);

  File->GetItems()->GetI(rsHold).As<IUVONotesItemWithLocalize>()->SetLocalize(false);
  File->GetItems()->GetI(rsTranslated).As<IUVONotesItemWithLocalize>()->SetLocalize(false);
  File->ReCalcStats();
  EXPECT_EQ(File->GetStats()->GetTranslated(), 3);
  EXPECT_EQ(File->GetStats()->GetUnTranslated(), 1);

  // The derived class's own field goes through its property group.
  const String Path = dir_.File(u"s.tst");
  File->SaveAs(Path);
  const ComPtr<IUVONotesItems> Items = Reopen(Path)->GetItems();
  EXPECT_FALSE(Items->GetI(rsHold).As<IUVONotesItemWithLocalize>()->GetLocalize());
  EXPECT_TRUE(Items->GetI(rsUnTranslated).As<IUVONotesItemWithLocalize>()->GetLocalize());
}

// The base class's items convert 8-bit text in the statistics' code pages.
class TBaseItemsFile : public TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".tst"; }
  String GetType() override { return u"base"; }
};

TEST_F(UvonotesFileTest, BaseItemsUseTheCodePagesOfTheStatisticsLocales) {
  const ComPtr<TBaseItemsFile> File = MakeInterfaced<TBaseItemsFile>();
  File->GetStats()->SetOrigLCID(0x0409);
  File->GetStats()->SetXlatLCID(0x0804);
  const ComPtr<IUVONotesItem> Item = File->CreateNotesItem();
  Item->SetOrigText(u"é");
  Item->SetXlatText(u"中");
  EXPECT_EQ(Item->GetOrigTextCP(), "\xE9");
  EXPECT_EQ(Item->GetXlatTextCP(), "\xD6\xD0");
  EXPECT_FALSE(Item.Query<IUVONotesItemWithLocalize>());
}

TEST_F(UvonotesFileTest, FailedSaveLeavesTheOldFile) {
  const ComPtr<TTestNotesFile> File = NewFile();
  AddItem(File, u"A", u"a", u"b");
  const String Path = dir_.File(u"keep.tst");
  File->SaveAs(Path);
  const std::string Before = ReadBytes(Path);

  for (Integer i = 0; i < 200; ++i) AddItem(File, u"More" + IntToStr(i), u"text", u"Text");
  {
    const ScopedFileSizeLimit Full(Before.size() + 100);
    EXPECT_THROW(File->Save(), EFCreateError);
    EXPECT_THROW(File->SaveAs(dir_.File(u"other.tst")), EFCreateError);
  }
  EXPECT_EQ(ReadBytes(Path), Before);
  EXPECT_FALSE(FileExists(dir_.File(u"other.tst")));
  EXPECT_EQ(File->GetFileName(), Path);

  // A text XML cannot hold is refused, not cut short.
  const ComPtr<IUVONotesItem> Nul = AddItem(File, u"Nul", String(u"a\0b", 3), u"x");
  EXPECT_THROW(File->Save(), xml::EXMLDOMError);
  Nul->SetOrigText(u"a");
  Nul->SetComment(u"x\xD800y");
  EXPECT_THROW(File->Save(), xml::EXMLDOMError);
  EXPECT_EQ(ReadBytes(Path), Before);

  // No locale to write: refused before anything is written.
  File->GetStats()->SetXlatLCID(0);
  try {
    File->Save();
    ADD_FAILURE() << "saved";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message, Format(sTargetLCIDMissing, {0u}));
  }
  File->GetStats()->SetOrigLCID(0x12345);
  try {
    File->Save();
    ADD_FAILURE() << "saved";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message, Format(sSourceLCIDMissing, {0x12345u}));
  }
  EXPECT_EQ(ReadBytes(Path), Before);
  // Nothing half-written is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StringToUtf8(dir_.Path())),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(UvonotesFileTest, PurgedItemsAreGoneFromTheSavedFile) {
  const ComPtr<TTestNotesFile> File = NewFile();
  for (const char16_t* ID : {u"Keep1", u"Purged", u"Keep2"}) AddItem(File, ID, u"o", u"x");
  const String Path = dir_.File(u"purge.tst");
  File->SaveAs(Path);

  // In the same object, whose document was built indented: the layout stays
  // that of a file that never had the item.
  File->GetItems()->Delete(1);
  File->Save();
  const std::string Purged = ReadBytes(Path);
  const ComPtr<TTestNotesFile> Fresh = NewFile();
  for (Integer i = 0; i < 2; ++i) Fresh->GetItems()->Add(File->GetItems()->GetI(i));
  const String FreshPath = dir_.File(u"fresh.tst");
  Fresh->SaveAs(FreshPath);
  EXPECT_EQ(Purged, ReadBytes(FreshPath));

  // And through a file read from disk.
  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  Read->GetItems()->Delete(0);
  Read->Save();
  const ComPtr<IUVONotesItems> Items = Reopen(Path)->GetItems();
  ASSERT_EQ(Items->GetCount(), 1);
  EXPECT_EQ(Items->GetI(0)->GetID(), u"Keep2");
  EXPECT_EQ(ReadBytes(Path).find("Keep1"), std::string::npos);
}

TEST_F(UvonotesFileTest, SaveUpdatesTheDocumentInPlace) {
  TXliff Source;
  Source.FileAttrs += R"( tool="other tool" product-name="kept")";
  Source.Header = "<!-- header comment -->" + Source.Header + "<skl><external-file href=\"x\"/></skl>";
  Source.Body = R"(<trans-unit id="A" resname="RA" extra="kept"><source>a</source><target>b</target>)"
                R"(<note>old</note><context-group name="ctx"/>)"
                R"(<prop-group name="UVOFieldProp"><prop prop-type="Created">45000</prop>)"
                R"(<prop prop-type="Status">1</prop><prop prop-type="Own">kept</prop></prop-group></trans-unit>)";
  const String Path = dir_.File(u"inplace.tst");
  WriteBytes(Path, Source.Text());

  const ComPtr<TTestNotesFile> File = Reopen(Path);
  const ComPtr<IUVONotesItem> Item = File->GetItems()->GetI(0);
  EXPECT_EQ(Item->GetXlatText(), u"b");
  Item->SetXlatText(u"a");
  Item->SetComment(u"");
  const ComPtr<IUVONotesStats> Stats = File->GetStats();
  Stats->SetOrigLCID(0x0804);
  Stats->SetXlatLCID(0x0411);
  Stats->SetOrigFileName(u"Renamed.dfm");
  File->Save();

  const std::string Text = ReadBytes(Path);
  for (const char* Kept :
       {"product-name=\"kept\"", "tool=\"other tool\"", "<!-- header comment -->", "<external-file href=\"x\"/>",
        "extra=\"kept\"", "<context-group name=\"ctx\"/>", "<prop prop-type=\"Own\">kept</prop>"})
    EXPECT_NE(Text.find(Kept), std::string::npos) << Kept;
  EXPECT_NE(Text.find(R"(original="Renamed.dfm" source-language="zh-CN" target-language="ja-JP")"), std::string::npos)
      << Text;
  EXPECT_NE(Text.find(R"( ts="Renamed.dfm")"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("a.dfm"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("<target>"), std::string::npos);
  EXPECT_EQ(Text.find("<note"), std::string::npos);

  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  EXPECT_EQ(Read->GetStats()->GetOrigLCID(), 0x0804u);
  EXPECT_EQ(Read->GetStats()->GetXlatLCID(), 0x0411u);
  EXPECT_EQ(Read->GetStats()->GetOrigFileName(), u"Renamed.dfm");
  EXPECT_EQ(Read->GetItems()->GetI(0)->GetResName(), u"RA");
}

TEST_F(UvonotesFileTest, SeveralFileElementsKeepEachIdentifierOnce) {
  TXliff First;
  First.Body = TXliff::Unit("A", "a1") + TXliff::Unit("B", "b");
  TXliff Second;
  Second.FileAttrs = R"(original="second.dfm" source-language="en-US" target-language="de-DE")";
  Second.Body = TXliff::Unit("C", "c") + TXliff::Unit("A", "a2") + TXliff::Unit("D", "d");
  const String Path = dir_.File(u"multi.tst");
  WriteBytes(Path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.0\">" + First.File() +
                       Second.File() + "</xliff>\n");

  const ComPtr<TTestNotesFile> File = Reopen(Path);
  // The last file's header counts.
  EXPECT_EQ(File->GetStats()->GetOrigFileName(), u"second.dfm");
  const ComPtr<IUVONotesItems> Items = File->GetItems();
  ASSERT_EQ(Items->GetCount(), 5);
  Items->GetI(2)->SetXlatText(u"C!");
  Items->Delete(4);
  AddItem(File, u"E", u"e", u"E!");
  File->Save();

  const std::string Text = ReadBytes(Path);
  for (const char* ID : {"id=\"A\"", "id=\"B\"", "id=\"C\"", "id=\"E\""}) EXPECT_EQ(Occurrences(Text, ID), 1) << ID;
  EXPECT_EQ(Occurrences(Text, "id=\"D\""), 0);
  EXPECT_EQ(Occurrences(Text, "<file "), 2);
  // C stays in the second file, E goes to the first.
  EXPECT_GT(Text.find("id=\"C\""), Text.rfind("<file "));
  EXPECT_LT(Text.find("id=\"E\""), Text.rfind("<file "));

  const ComPtr<TTestNotesFile> Read = Reopen(Path);
  // Both files carry the one header of the translation file.
  EXPECT_EQ(Occurrences(Text, "original=\"second.dfm\""), 2);
  const ComPtr<IUVONotesItems> ReadItems = Read->GetItems();
  ASSERT_EQ(ReadItems->GetCount(), 4);
  EXPECT_EQ(ReadItems->GetI(0)->GetID(), u"A");
  EXPECT_EQ(ReadItems->GetI(0)->GetOrigText(), u"a2");
  EXPECT_EQ(ReadItems->GetI(2)->GetID(), u"E");
  EXPECT_EQ(ReadItems->GetI(3)->GetXlatText(), u"C!");
}

}  // namespace
}  // namespace uvobase
