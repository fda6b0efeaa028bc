// The form translator's manager against the files on disk: what a save
// writes and records, what a later opening takes for a change, the batch
// operations, the item checks and the path helpers.
#include "translation/forms/uvomfmmgr.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/registry.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/model/uvoeggsupport.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_files.h"

namespace mfm160 {
namespace {

using namespace uvobase;

// Records the runs a manager asks for.
class TCountingUpdater : public TInterfaced<IUVOTranslatorUpdater> {
 public:
  // Saves are not counted; the tests look only at the runs recorded by Execute.
  void AfterSave(const String&) override {}
  // Records the single file and changes neither the files nor the statistics, so whatever a test
  // finds altered on disk afterwards was written by the manager itself.
  void Execute(TStrings*, const String& SingleFileName, const String&, const String&, const String&, TStats&, bool,
               Cardinal, Cardinal, Pointer, const TCallBackFunc&) override {
    Runs.push_back(SingleFileName);
  }
  String GetXlatFileName(const String&, const String&, const String&, TObject*) override { return {}; }
  Integer GetTranslatorCount(Integer) override { return 0; }

  std::vector<String> Runs;
};

// Set on files and entered in notes alike, so that a file counts as unchanged until a test gives
// it another date.
const TDateTime kOldDate = EncodeDateTime(2021, 2, 3, 4, 5, 6, 0);

// Dates as the notes store them.
std::string DateText(TDateTime Date) {
  return StringToUtf8(UVOFloatToStr(Date));
}

class MgrTest : public FormNotesTest {
 protected:
  // In a time zone of its own, so that local and universal time differ.
  MgrTest() : FormNotesTest({.TimeZone = "Asia/Shanghai"}) {}

  // Start is kept apart from SetUp because the no-merge test calls it again after a second
  // FormNotesTest::SetUp.
  void SetUp() override {
    FormNotesTest::SetUp();
    Start();
  }
  // These are globals that tests change; without the reset, a test's setting would carry over into
  // the next one.
  void TearDown() override {
    ShowErrorFunc = nullptr;
    bShowAllProperties = false;
    bKeepFormTimeStamp = true;
    bFormAsText = true;
    FormNotesTest::TearDown();
  }
  // What a package start gives, plus the form type and an updater.
  void Start() {
    // updater_ and Updater refer to the same object, which lets a test read the runs requested
    // through the global. Shown is static, so the captureless lambda can reach it.
    UVOFormTypes->RegisterFormType(MakeInterfaced<TTestFormType>(u".mfm", u".mqn"));
    updater_ = MakeInterfaced<TCountingUpdater>();
    Updater = updater_;
    ShowErrorFunc = [](const String& Msg) { Shown.push_back(Msg); };
    Shown.clear();
  }

  // The original form, and the notes of its translation as an update run
  // leaves them, with no translated form yet.
  void MakeFiles(const std::vector<TFormItemSpec>& Specs) {
    std::filesystem::create_directories(StringToUtf8(dir_.File(u"de")));
    std::ofstream(StringToUtf8(orig_), std::ios::binary) << "object Form1: TForm1\r\nend\r\n";
    // The file gets the very date that the notes record for it below, so an opening sees no change
    // in the original form.
    UVOSetFileDate(orig_, kOldDate);
    const auto Notes = NewNotes();
    Notes->GetStats()->SetOrigFileName(orig_);
    Notes->GetStats()->SetOrigDateTime(kOldDate);
    Notes->GetStats()->SetXlatDateTime(-1);
    for (const auto& Spec : Specs) Add(Notes, Spec);
    Notes->SaveAs(notes_);
  }

  // Opening is itself an operation: the constructor compares the files with the notes and may ask
  // for a merge and save. Several tests therefore call this and drop the result, which destroys
  // the manager at once.
  std::unique_ptr<TMFMMgr> Open() { return std::make_unique<TMFMMgr>(xlat_, true); }

  const String orig_ = dir_.File(u"Unit1.mfm");
  const String xlat_ = dir_.File(u"de/Unit1.mfm");
  const String notes_ = dir_.File(u"de/Unit1.mqn");
  ComPtr<TCountingUpdater> updater_;
  inline static std::vector<String> Shown;
};

// Tests address these items by their index here, so reordering them breaks the expectations. Item
// 3 is a number, item 5 holds quotes and commas, item 6 begins with control characters instead of
// a quote, and item 7 has position -1, meaning no place in the form.
const std::vector<TFormItemSpec> kMgrItems = {
    {u"O:Form1.", u"", u"", 0, u"TForm1"},
    {u"O:Form1.O:Button1.Caption", u"'OK'", u"'Gut'", 1, u"TButton"},
    {u"O:Form1.O:Button1.Font.Name", u"'Tahoma'", u"'Tahoma'", 2, u"TButton"},
    {u"O:Form1.O:Button1.Tag", u"5", u"5", 3, u"TButton"},
    {u"O:Form1.O:Button1.Hint", u"'h'", u"'h'", 4, u"TButton", u"", u"", false, rsUnTranslated},
    {u"O:Form1.O:Label1.Caption", u"'Say \"hi\", \"x\",\"y\"'", u"'Sag \"hallo\"'", 5, u"TLabel"},
    {u"O:Form1.O:Label1.Hint", u"#13#10'x'", u"#13#10'y'", 6, u"TLabel", u"", u"", true, rsUnTranslated},
    {u"O:Form1.O:Old1.Caption", u"'gone'", u"'weg'", -1, u"TLabel", u"", u"", true, rsUnused},
};

// The first round saves with no translated form on disk, the second over the form that the first
// one left.
TEST_F(MgrTest, SaveRebuildsTheFormAndRecordsDatesThatAReopeningFindsUnchanged) {
  MakeFiles(kMgrItems);
  for (const bool Keep : {true, false}) {
    SCOPED_TRACE(Keep);
    bKeepFormTimeStamp = Keep;
    {
      // The form is redated after the opening, so that the opening does not take the old date for
      // an outside change and ask for a run.
      auto Mgr = Open();
      // A translated form from some time ago.
      if (FileExists(xlat_)) UVOSetFileDate(xlat_, kOldDate);
      Mgr->Save(true, 0, 0x0407, false);
    }
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the file's first line.
    EXPECT_EQ(ReadFileBytes(xlat_).rfind("object Form1: TForm1\r\n", 0), 0u);
    const auto Notes = Reopen(notes_);
    const auto Stats = Notes->GetStats();
    EXPECT_EQ(Stats->GetVersion(), UVODefaultNotesVersion);
    // Recorded as the updater records and compares them.
    EXPECT_EQ(UVOFloatToStr(Stats->GetOrigDateTime()), UVOFloatToStr(UVOGetFileDate(orig_)));
    EXPECT_EQ(UVOFloatToStr(Stats->GetXlatDateTime()), UVOFloatToStr(UVOGetFileDate(xlat_)));
    EXPECT_EQ(Stats->GetXlatLCID(), 0x0407u);

    // Equal bytes before and after show that the reopening wrote nothing, not even the same notes
    // with fresh dates.
    const std::string Saved = ReadFileBytes(notes_);
    Open();
    EXPECT_EQ(ReadFileBytes(notes_), Saved);
    EXPECT_TRUE(updater_->Runs.empty());
  }
}

// Has two halves over the same files: first an opening that merges, then one started with the
// no-merge switch.
TEST_F(MgrTest, AnOutsideChangeIsMergedBackAndSavedKeepingThePendingFormDate) {
  MakeFiles(kMgrItems);
  Open()->Save(true, 0, 0, false);
  // The original form changed since, and the translated form was edited.
  const TDateTime NewFormDate = EncodeDateTime(2023, 1, 1, 10, 0, 0, 0);
  UVOSetFileDate(orig_, NewFormDate);
  UVOSetFileDate(xlat_, kOldDate);
  const std::string Before = ReadFileBytes(notes_);
  Open();
  EXPECT_EQ(updater_->Runs, std::vector<String>{xlat_});
  EXPECT_NE(ReadFileBytes(notes_), Before);
  // The change of the form is still pending for the next update run.
  EXPECT_EQ(DateText(Reopen(notes_)->GetStats()->GetOrigDateTime()), DateText(kOldDate));

  // In no-merge mode only the save remains.
  std::vector<String> Saved;
  // ParamCount leaves out the program name at index 0, so the loop runs up to and including it to
  // save the whole command line.
  for (Integer i = 0; i <= ParamCount(); ++i) Saved.push_back(ParamStr(i));
  // Ends the first session and begins another by hand under the new command line. The fixture's
  // own TearDown still follows at the end of the test, so the calls stay paired. The files in dir_
  // are kept and used again.
  TearDown();
  SetCommandLine({u"kvw", u"--NOMERGE"});
  FormNotesTest::SetUp();
  Start();
  // Called for its effect only, ahead of the question about no-merge mode; the assertion confirms
  // that the switch was taken.
  IsTranslatorMode();
  ASSERT_TRUE(IsNoMergeMode());
  // Gives the translated form a date the notes do not have yet. The opening then records it
  // without asking the updater for a run.
  UVOSetFileDate(xlat_, NewFormDate);
  Open();
  EXPECT_TRUE(updater_->Runs.empty());
  EXPECT_EQ(DateText(Reopen(notes_)->GetStats()->GetXlatDateTime()), DateText(NewFormDate));
  SetCommandLine(Saved);
}

TEST_F(MgrTest, LongTranslationsAreHiddenForGoodAndShowAllCountsEverything) {
  // One character over the limit against exactly the limit: only the longer text is hidden.
  const String Long(kMaxLocalizedLength + 1, u'x');
  const String Limit(kMaxLocalizedLength, u'x');
  MakeFiles({{u"O:Form1.A", u"'a'", Long.c_str(), 0, u"TForm1", u"", u"", true, rsUnTranslated},
             {u"O:Form1.B", u"'b'", Limit.c_str(), 1, u"TForm1", u"", u"", true, rsUnTranslated},
             {u"O:Form1.C", u"1", u"1", 2, u"TForm1", u"", u"", false}});
  auto Mgr = Open();
  const TResStatuses All{rsUnTranslated, rsTranslated};
  EXPECT_EQ(Mgr->GetItemCount(All), 2);
  EXPECT_FALSE(Mgr->IsLineVisible(0));
  EXPECT_TRUE(Mgr->IsLineVisible(1));
  EXPECT_FALSE(Mgr->IsLineVisible(2));
  const auto A = Mgr->GetItems()->GetI(0).As<IUVOFormNotesItem>();
  // Hiding changes the item itself. It went in as rsUnTranslated and now is no longer to be
  // localized and counts as translated, which leaves B as the single untranslated item.
  EXPECT_FALSE(A->GetLocalize());
  EXPECT_EQ(A->GetStatus(), rsTranslated);
  EXPECT_EQ(Mgr->GetItemCount(TResStatuses{rsUnTranslated}), 1);

  // The flag takes effect on the open manager without a reopening, and brings back the overlong
  // item as well as the number.
  bShowAllProperties = true;
  EXPECT_TRUE(Mgr->IsLineVisible(0));
  EXPECT_TRUE(Mgr->IsLineVisible(2));
  EXPECT_EQ(Mgr->GetItemCount(All), 3);
}

TEST_F(MgrTest, StringItemsAreTheStorableOnes) {
  MakeFiles(kMgrItems);
  auto Mgr = Open();
  EXPECT_TRUE(Mgr->IsStringType(1));
  // Item 6 starts with #13 and not with a quote, yet it is a string; item 3, a bare number, is
  // not. Indexes just outside either end give false instead of failing.
  EXPECT_TRUE(Mgr->IsStorable(6));
  EXPECT_FALSE(Mgr->IsStringType(3));
  EXPECT_FALSE(Mgr->IsStringType(-1));
  EXPECT_FALSE(Mgr->IsStringType(Mgr->GetCount()));
  // #39 is the apostrophe, so 'It', #39 and 's' join to It's. The next line goes the other way and
  // must give the same literal.
  EXPECT_EQ(TMFMMgr::ConvertToRawString(u"'It'#39's'"), u"It's");
  EXPECT_EQ(TMFMMgr::ConvertFromRawString(u"It's"), u"'It'#39's'");
  EXPECT_EQ(Mgr->GetColInfo(idColOrig).Caption, SColOrig);
}

TEST_F(MgrTest, PseudoTranslationTouchesOnlyStringsToBeTranslated) {
  // The formats are in the registry before the manager is opened; %s stands for the original text.
  win::TRegistryIniFile(UVOBaseRegKey()).WriteString(u"EggFormat", u"Translated.MFM", u"[%s]");
  win::TRegistryIniFile(UVOBaseRegKey()).WriteString(u"EggFormat", u"UnTranslated.MFM", u"{%s}");
  MakeFiles(kMgrItems);
  auto Mgr = Open();
  Mgr->EggBuild();
  const auto Notes = Reopen(notes_);
  const auto Xlat = [&](Integer i) { return FormItem(Notes, i)->GetXlatText(); };
  // The new text is made from the original, not from the present translation: 'OK' becomes [OK]
  // although 'Gut' was there. Item 6 is untranslated and takes the braces, which go around the
  // whole decoded string, so the opening brace lands in a literal of its own before #13#10. Items
  // 2, 3 and 4 keep their text.
  EXPECT_EQ(Xlat(1), u"'[OK]'");
  EXPECT_EQ(FormItem(Notes, 1)->GetStatus(), GetEggStatus(rsTranslated, u"MFM"));
  EXPECT_EQ(Xlat(2), u"'Tahoma'");
  EXPECT_EQ(Xlat(3), u"5");
  EXPECT_EQ(Xlat(4), u"'h'");
  EXPECT_EQ(Xlat(6), u"'{'#13#10'x}'");
  EXPECT_NE(ReadFileBytes(xlat_).find("'[OK]'"), std::string::npos);
  // The recorded date of the original form is not the manager's to change.
  EXPECT_EQ(DateText(Notes->GetStats()->GetOrigDateTime()), DateText(kOldDate));
}

TEST_F(MgrTest, DictionaryLinesAreCsvThatReadsBackField) {
  MakeFiles(kMgrItems);
  auto Mgr = Open();
  TStringList SL;
  Mgr->MakeDictionary(SL);
  ASSERT_EQ(SL.Count(), 5);  // every item whose original starts with a quote
  EXPECT_EQ(SL.Strings(3), u"\"" + xlat_ +
                               u"\",\"O:Form1.O:Label1.Caption\",\"'Say \"\"hi\"\", \"\"x\"\",\"\"y\"\"'\","
                               u"\"'Sag \"\"hallo\"\"'\"");
  // An independent reading of the line: four fields, quotes undoubled.
  std::vector<String> Fields;
  const String Line = SL.Strings(3);
  // At the top of each round At is on a field's opening quote, which the inner loop's first step
  // passes over.
  for (std::size_t At = 0; At < Line.size();) {
    String Field;
    for (++At; At < Line.size(); ++At) {
      // The doubled quote has to be tested first, or the first quote of a pair would be taken for
      // the end of the field.
      if (Line[At] == u'"' && At + 1 < Line.size() && Line[At + 1] == u'"') {
        Field += u'"';
        ++At;
      } else if (Line[At] == u'"') {
        break;
      } else {
        Field += Line[At];
      }
    }
    Fields.push_back(Field);
    // At is on the closing quote here; two steps pass it and the comma, to the next opening quote
    // or beyond the end of the line.
    At += 2;
  }
  EXPECT_EQ(Fields, (std::vector<String>{xlat_, u"O:Form1.O:Label1.Caption", u"'Say \"hi\", \"x\",\"y\"'",
                                         u"'Sag \"hallo\"'"}));
}

TEST_F(MgrTest, PurgeDropsItemsWithoutAPlaceAndSaves) {
  MakeFiles(kMgrItems);
  auto Mgr = Open();
  Mgr->Purge();
  // Of the eight items only the last has position -1. The loop below checks that the other seven
  // keep their order in the saved notes.
  EXPECT_EQ(Mgr->GetCount(), 7);
  const auto Notes = Reopen(notes_);
  ASSERT_EQ(Notes->GetItems()->GetCount(), 7);
  for (Integer i = 0; i < 7; ++i) EXPECT_EQ(FormItem(Notes, i)->GetID(), kMgrItems[static_cast<std::size_t>(i)].ID);
  EXPECT_EQ(DateText(Notes->GetStats()->GetOrigDateTime()), DateText(kOldDate));
  // Purging saves the notes alone and builds no translated form.
  EXPECT_FALSE(FileExists(xlat_));
}

TEST_F(MgrTest, ASaveWarnsOfObjectsWhoseItemsAreApart) {
  // An object's items have to follow one another. In "A, B, A" the third item returns to an object
  // that B has already interrupted, and the message counts from 1, so index 2 is reported as #3.
  // The messages are compared whole, with the path of the notes file.
  const struct {
    const char* Name;
    std::vector<TFormItemSpec> Items;
    std::vector<String> Shown;
  } Cases[] = {
      {"A, A, B",
       {{u"O:F.O:A.X", u"1", u"1", 0, u"T"}, {u"O:F.O:A.Y", u"1", u"1", 1, u"T"}, {u"O:F.O:B.X", u"1", u"1", 2, u"T"}},
       {}},
      {"A, B, A",
       {{u"O:F.O:A.X", u"1", u"1", 0, u"T"}, {u"O:F.O:B.X", u"1", u"1", 1, u"T"}, {u"O:F.O:A.Y", u"1", u"1", 2, u"T"}},
       {u"损坏的文件: " + dir_.File(u"de/Unit1.mqn") + u": 数据 = 无效记录#3 - 对象不同步: O:F.O:A"}},
      {"no object",
       {{u".X", u"1", u"1", 0, u"T"}},
       {u"损坏的文件: " + dir_.File(u"de/Unit1.mqn") + u": 数据 = 无效记录 #1 - 没有找到对象: "}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    MakeFiles(Case.Items);
    auto Mgr = Open();
    // Drops whatever the opening may have shown, so that only the messages of the save are
    // compared.
    Shown.clear();
    Mgr->Save(false, 0, 0, true);
    EXPECT_EQ(Shown, Case.Shown);
    // The save went on.
    EXPECT_EQ(Reopen(notes_)->GetStats()->GetVersion(), UVODefaultNotesVersion);
  }
}

TEST_F(MgrTest, StatisticsComeFromTheOpenManagerOrAPassingOne) {
  MakeFiles(kMgrItems);
  const TFileStats Passing = GetStats(xlat_, true);
  EXPECT_EQ(Passing.OrigFileName, orig_);
  auto Mgr = Open();
  // The value is set in memory and never saved, so reading 42 back shows that the figures came
  // from the open manager and not from the notes on disk.
  Mgr->GetStats()->SetTranslated(42);
  EXPECT_EQ(GetStats(xlat_, false).Translated, 42);
}

// The object is the last "O:" part, and the property is the first part after it, without its
// index: Font.Name gives Font and Lines.Strings[0] gives Lines. A full object name keeps its
// closing dot, and a path without a dot gives just "O". GetClassName strips "C:" and the number in
// brackets, and it replaces the form's class by the design class only when the flag is set and
// form information is passed.
TEST(MgrPathTest, HelpersTakeItemPathsApart) {
  EXPECT_EQ(GetObjectName(u"O:Form1.O:Button1.Caption"), u"Button1");
  EXPECT_EQ(GetObjectName(u"O:Form1.O:[2]TLabel.Caption"), u"[2]TLabel");
  EXPECT_EQ(GetObjectName(u"O:Form1"), u"Form1");
  EXPECT_EQ(GetFullObjectName(u"O:Form1.O:Button1.Caption"), u"O:Form1.O:Button1.");
  EXPECT_EQ(GetFullObjectName(u"O:Form1"), u"O");
  EXPECT_EQ(GetPropName(u"O:Form1.O:Button1.Caption"), u"Caption");
  EXPECT_EQ(GetPropName(u"O:Form1.O:Button1.Font.Name"), u"Font");
  EXPECT_EQ(GetPropName(u"O:Form1.O:Memo1.Lines.Strings[0]"), u"Lines");
  EXPECT_EQ(GetPropName(u"O:Form1.O:Grid1.Columns[0].Width"), u"Columns");
  TFormInfo Info;
  Info.FormClass = u"TMainForm";
  Info.DesignClass = u"TForm";
  EXPECT_EQ(GetClassName(u"C:TButton [3]", false, nullptr), u"TButton");
  EXPECT_EQ(GetClassName(u"TMainForm", true, &Info), u"TForm");
  EXPECT_EQ(GetClassName(u"TMainForm", false, &Info), u"TMainForm");
  EXPECT_EQ(GetClassName(u"TForm", true, nullptr), u"TForm");
}

}  // namespace
}  // namespace mfm160
