// What the translation-file tests share: a translator package's file and
// item classes, hand-written XLIFF, a disk that fills up, and a fixture with
// pinned settings and clock, a temporary folder and items of every kind.
#pragma once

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
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

// An odd second with milliseconds, which a file date cannot hold.
inline const TDateTime kNow = EncodeDateTime(2024, 3, 1, 12, 0, 3, 456);
inline const TDateTime kNowAsFileDate = EncodeDateTime(2024, 3, 1, 12, 0, 2, 0);
// Times are written with 15 significant digits: a tenth of a millisecond.
inline constexpr double kWrittenPrecision = 1e-9;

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

inline std::string ReadBytes(const String& Path) {
  return ReadFileBytes(Path);
}

inline void WriteBytes(const String& Path, const std::string& Bytes) {
  std::ofstream(StringToUtf8(Path), std::ios::binary) << Bytes;
}

inline Integer Occurrences(const std::string& Text, const std::string& Part) {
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
  void TearDown() override { UVONotesFormattedXML = true; }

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
  TStartedEngineUnits units_{"Uvoxmlutils"};
};

// One item per status, with the texts and comments that are left out of
// the file or kept.
inline const struct {
  const char16_t* orig;
  const char16_t* xlat;
  const char16_t* comment;
} kVariedTexts[] = {
    {u"Open", u"Öffnen", u""},           {u"Same", u"Same", u"equal texts"}, {u"Empty", u"", u""},
    {u"a\r\nb", u"x\r\ny", u"l1\r\nl2"}, {u"<&>\"'", u"&lt;", u""},          {u"中文", u"𝄞 ü", u"注释"},
    {u" padded ", u"\ttab", u""},        {u"Last", u"Letzte", u"c"},
};

inline void UvonotesFileTest::AddVariedItems(const ComPtr<TTestNotesFile>& File) {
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

}  // namespace uvobase
