#include "translation/model/uvotranslatorupdater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/stringlist.h"
#include "testing/scopedenv.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvorepositoryservice_fixture.h"
#include "translation/model/tests/uvotestranslator.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {
namespace {

// What a merge counted: new, changed, unchanged, unused.
struct Counts {
  Integer New, Changed, Unchanged, Unused;
  bool operator==(const Counts&) const = default;
};

class TranslatorUpdaterTest : public RepositoryServicesTest {
 protected:
  TranslatorUpdaterTest() : RepositoryServicesTest("Uvotranslatormgr") {
    UVOINTOptionProps->AutomaticallyQueryRepository->SetValue(false);
  }
  ~TranslatorUpdaterTest() override { TTestTranslatorNotes::BeforeSave = nullptr; }

  // Writes a source or translated file, dated Day days after a fixed date so
  // that every write counts as a change.
  void Write(const String& Name, const std::vector<std::pair<const char*, const char*>>& Entries, int Day) {
    std::string text;
    for (const auto& [id, value] : Entries) text += std::string(id) + "=" + value + "\n";
    WriteFileAtomically(Name, text);
    UVOSetFileDate(Name, 45000 + Day);
  }

  // Updates the given sources for English to German.
  Counts Run(std::vector<String> Files, bool Overwrite = false) {
    TStringList files;
    for (const auto& file : Files) files.Add(file);
    TStats stats;
    updater_->Execute(&files, String(), project_, dir_.Path(), xlatDir_, stats, Overwrite, kEnglish, kGerman, nullptr,
                      nullptr);
    return {stats.NewCount, stats.ChangedCount, stats.UnchangedCount, stats.UnusedCount};
  }

  // The items of the translation file of Source, by identifier, in order.
  std::vector<ComPtr<IUVONotesItem>> Items(const String& Source) {
    const auto file = TTestTranslatorMgr::GetNotesClass().Create();
    file->Open(NotesName(Source));
    std::vector<ComPtr<IUVONotesItem>> items;
    for (Integer i = 0; i < file->GetItems()->GetCount(); ++i) items.push_back(file->GetItems()->GetI(i));
    return items;
  }
  String XlatName(const String& Source) { return GetXlatFileName(Source, xlatDir_, dir_.Path()); }
  // Where the creator builds the new translated file before it replaces the
  // old one.
  String BuildingName(const String& Source) { return xlatDir_ + u"~" + ExtractFileName(Source); }
  String NotesName(const String& Source) { return TTestTranslatorMgr::FileNameToNoteName(XlatName(Source)); }

  testing::ScopedTempDir dir_;
  const String xlatDir_ = dir_.File(u"DEU/");
  const String project_ = dir_.File(u"app.mqproj");
  const String source_ = dir_.File(u"app.src");
  const ComPtr<TTestTranslatorUpdater> updater_ = MakeInterfaced<TTestTranslatorUpdater>();
};

std::vector<String> IDs(const std::vector<ComPtr<IUVONotesItem>>& Items) {
  std::vector<String> ids;
  for (const auto& item : Items) ids.push_back(item->GetID());
  return ids;
}

// Merges in memory, without files: the old items (identifier and source
// text, translated) and the source's strings are given. Each time an item
// is added, it notes the identifiers the translation file shows.
class TMemoryMergeUpdater : public TTestTranslatorUpdater {
 public:
  using TPairs = std::vector<std::pair<String, String>>;

  TMemoryMergeUpdater(const TPairs& Old, const TPairs& Source) {
    FUpdateFromOrig = true;
    FNewNotesFile = TTestTranslatorMgr::GetNotesClass().Create();
    for (const auto& [id, text] : Old) {
      const auto item = FNewNotesFile->CreateNotesItem();
      item->SetID(id);
      item->SetOrigText(text);
      item->SetXlatText(u"~" + text);
      item->SetStatus(rsTranslated);
      FNewNotesFile->GetItems()->Add(item);
    }
    for (const auto& [id, text] : Source) FCurrStrings.AddPair(id, String(), text);
  }

  void AddString(const ComPtr<IUVONotesItem>& Item) override {
    std::vector<String> ids;
    for (const auto& item : Result()) ids.push_back(item ? item->GetID() : u"(none)");
    Seen.push_back(ids);
    TTestTranslatorUpdater::AddString(Item);
  }

  std::vector<ComPtr<IUVONotesItem>> Result() const {
    std::vector<ComPtr<IUVONotesItem>> items;
    for (Integer i = 0; i < FNewNotesFile->GetItems()->GetCount(); ++i)
      items.push_back(FNewNotesFile->GetItems()->GetI(i));
    return items;
  }
  std::vector<String> OrigTexts() const {
    std::vector<String> texts;
    for (const auto& item : Result()) texts.push_back(item ? item->GetOrigText() : u"(none)");
    return texts;
  }
  Integer StringsLeft() const { return FCurrStrings.Count(); }
  String Version() const { return FNewNotesFile->GetStats()->GetVersion(); }

  std::vector<std::vector<String>> Seen;
};

// Old items with repeated identifiers; a source that moves them about,
// repeats one identifier more often than the old items do and drops one.
const TMemoryMergeUpdater::TPairs kOldItems = {{u"a", u"t1"}, {u"x", u"t2"}, {u"b", u"t3"}, {u"a", u"t4"},
                                               {u"a", u"t7"}, {u"c", u"t5"}, {u"x", u"t6"}};
const TMemoryMergeUpdater::TPairs kMovedSource = {{u"c", u"t5"}, {u"a", u"t1"}, {u"x", u"changed"}, {u"a", u"t4"},
                                                  {u"a", u"t9"}, {u"b", u"t3"}, {u"y", u"ty"},      {u"a", u"ta"}};

TEST_F(TranslatorUpdaterTest, EachStringTakesTheFirstOldItemOfItsIdentifierLeft) {
  const auto updater = MakeInterfaced<TMemoryMergeUpdater>(kOldItems, kMovedSource);
  TStats stats;
  EXPECT_TRUE(updater->UpdateFile(stats));
  EXPECT_EQ((Counts{stats.NewCount, stats.ChangedCount, stats.UnchangedCount, stats.UnusedCount}),
            (Counts{2, 2, 4, 1}));
  EXPECT_EQ(updater->OrigTexts(),
            (std::vector<String>{u"t5", u"t1", u"changed", u"t4", u"t9", u"t3", u"ty", u"ta", u"t6"}));
  const auto items = updater->Result();
  EXPECT_EQ(items[2]->GetPrevOrigText(0), u"t2") << "the first x changed";
  EXPECT_EQ(items[4]->GetPrevOrigText(0), u"t7") << "the third a changed";
  EXPECT_EQ(items[7]->GetXlatText(), u"ta") << "the fourth a is new";
  EXPECT_EQ(items[8]->GetStatus(), rsUnused);
  EXPECT_EQ(updater->StringsLeft(), 0);
  // Whoever reads the file while the merge runs (an open editor, while a
  // repository dialog waits) finds its old items, all in their places.
  const std::vector<String> old = {u"a", u"x", u"b", u"a", u"a", u"c", u"x"};
  EXPECT_EQ(updater->Seen, (std::vector<std::vector<String>>(9, old)));
}

TEST_F(TranslatorUpdaterTest, AFailedMergeKeepsTheOldItemsLeftInFront) {
  const auto updater = MakeInterfaced<TMemoryMergeUpdater>(kOldItems, kMovedSource);
  // The fourth item rule fails, on the second a.
  updater->FailAt = 3;
  TStats stats;
  EXPECT_FALSE(updater->UpdateFile(stats));
  // The second a, taken when its rule failed, is old again: no item is lost.
  EXPECT_EQ(updater->OrigTexts(), (std::vector<String>{u"t3", u"t4", u"t7", u"t6", u"t5", u"t1", u"changed"}));
  EXPECT_EQ(updater->StringsLeft(), 0);
  EXPECT_EQ(updater->Version(), u"") << "the statistics header is not updated";
}

TEST_F(TranslatorUpdaterTest, MergeCountsNewChangedUnchangedAndUnused) {
  Write(source_, {{"a", "One"}, {"b", "Two"}, {"c", "Three"}, {"d", "Four"}, {"e", "Five"}}, 1);
  EXPECT_EQ(Run({source_}), (Counts{5, 0, 0, 0}));
  EXPECT_TRUE(FileExists(XlatName(source_)));
  EXPECT_EQ(updater_->GetTranslatorCount(-1), 1);

  // The user translates two strings in the editor, which stays open: the
  // updater merges into the editor's translation file.
  TTestTranslatorMgr mgr(XlatName(source_), false);
  mgr.GetItems()->GetI(0)->SetXlatText(u"Eins");
  mgr.GetItems()->GetI(0)->SetStatus(rsTranslated);
  mgr.GetItems()->GetI(3)->SetXlatText(u"Vier");
  mgr.GetItems()->GetI(3)->SetStatus(rsTranslated);
  mgr.Save(false, 0, 0, false);
  Write(source_, {{"d", "Four"}, {"a", "One!"}, {"b", "Two?"}, {"c", "Three"}, {"f", "Six"}, {"f", "Six again"}}, 2);
  EXPECT_EQ(Run({source_}), (Counts{2, 2, 2, 1}));
  std::vector<ComPtr<IUVONotesItem>> items;
  for (Integer i = 0; i < mgr.Count(); ++i) items.push_back(mgr.GetItems()->GetI(i));
  // Source order first, then what vanished.
  ASSERT_EQ(IDs(items), (std::vector<String>{u"d", u"a", u"b", u"c", u"f", u"f", u"e"}));
  // Unchanged: kept as it was. Changed and translated: history entry.
  EXPECT_EQ(items[0]->GetXlatText(), u"Vier");
  EXPECT_EQ(items[0]->GetStatus(), rsTranslated);
  EXPECT_EQ(items[1]->GetXlatText(), u"One!");
  EXPECT_EQ(items[1]->GetStatus(), rsUnTranslated);
  EXPECT_EQ(items[1]->GetPrevXlatText(0), u"Eins");
  EXPECT_EQ(items[2]->GetPrevXlatText(0), u"");
  EXPECT_EQ(items[6]->GetStatus(), rsUnused);
  EXPECT_EQ(items[5]->GetOrigText(), u"Six again");
  EXPECT_EQ(mgr.GetStats()->GetOrigFileName(), source_);

  // An unused string that returns unchanged is updated, not kept.
  Write(source_, {{"d", "Four"}, {"a", "One!"}, {"b", "Two?"}, {"c", "Three"}, {"e", "Five"}}, 3);
  EXPECT_EQ(Run({source_}), (Counts{0, 1, 4, 2}));
  EXPECT_EQ(mgr.GetItems()->GetI(4)->GetID(), u"e");
  EXPECT_EQ(mgr.GetItems()->GetI(4)->GetStatus(), rsUnTranslated);

  // Overwriting starts afresh.
  EXPECT_EQ(Run({source_}, true), (Counts{5, 0, 0, 0}));
  EXPECT_EQ(updater_->GetTranslatorCount(-1), 4);
}

TEST_F(TranslatorUpdaterTest, AnUnchangedSourceIsNotMerged) {
  Write(source_, {{"a", "One"}}, 1);
  Run({source_});
  EXPECT_EQ(Run({source_}), (Counts{0, 0, 0, 0}));
  EXPECT_EQ(updater_->GetTranslatorCount(-1), 1);
}

TEST_F(TranslatorUpdaterTest, ATranslatedFileChangedByTheUserIsTakenBackFirst) {
  Write(source_, {{"a", "One"}, {"b", "Two"}}, 1);
  Run({source_});
  Write(XlatName(source_), {{"a", "Eins"}, {"b", "Two"}}, 5);
  Write(source_, {{"a", "One"}, {"b", "Two"}, {"c", "Three"}}, 6);
  EXPECT_EQ(Run({source_}), (Counts{1, 0, 2, 0}));
  const auto items = Items(source_);
  EXPECT_EQ(items[0]->GetXlatText(), u"Eins");
  EXPECT_EQ(items[0]->GetStatus(), TranslatedStatus);
  EXPECT_EQ(items[1]->GetStatus(), rsUnTranslated);
}

TEST_F(TranslatorUpdaterTest, UpdateFromOneTranslatedFile) {
  Write(source_, {{"a", "One"}, {"b", "Two"}}, 1);
  Run({source_});
  Write(XlatName(source_), {{"a", "Eins"}, {"b", "Zwei"}, {"z", "Neu"}}, 5);
  // An updater of its own, which has seen no source; overwriting would
  // delete the very files to be read, and is ignored.
  const auto updater = MakeInterfaced<TTestTranslatorUpdater>();
  TStats stats;
  updater->Execute(nullptr, XlatName(source_), project_, dir_.Path(), xlatDir_, stats, true, 0, 0, nullptr, nullptr);
  EXPECT_EQ((Counts{stats.NewCount, stats.ChangedCount, stats.UnchangedCount, stats.UnusedCount}),
            (Counts{1, 2, 0, 0}));
  const auto items = Items(source_);
  EXPECT_EQ(items[1]->GetXlatText(), u"Zwei");
  EXPECT_EQ(items[2]->GetOrigText(), u"");
  EXPECT_EQ(ReadFileBytes(XlatName(source_)), "a=Eins\nb=Zwei\nz=Neu\n");
  const auto notes = TTestTranslatorMgr::GetNotesClass().Create();
  notes->Open(NotesName(source_));
  EXPECT_EQ(notes->GetStats()->GetOrigFileName(), source_) << "the source recorded stays";
  // Languages taken from the translation file: the run counts no file.
  EXPECT_EQ(updater->GetTranslatorCount(-1), 0);

  EXPECT_THROW(updater_->Execute(nullptr, dir_.File(u"none.src"), project_, dir_.Path(), xlatDir_, stats, false,
                                 kEnglish, kGerman, nullptr, nullptr),
               Exception);
}

TEST_F(TranslatorUpdaterTest, AFileWhoseMergeFailsIsSkipped) {
  const auto creator = MakeInterfaced<TTestTranslatorCreator>();
  updater_->Creator = creator;
  Write(source_, {{"a", "One"}}, 1);
  Run({source_});
  // The user translated in the translated file, and the source changed: the
  // nested run takes the translation back, then the merge fails.
  Write(XlatName(source_), {{"a", "Eins"}}, 5);
  Write(source_, {{"a", "One"}, {"b", "Two"}}, 6);
  const std::string notes = ReadFileBytes(NotesName(source_));
  updater_->FailAt = 1;
  TStringList files;
  files.Add(source_);
  TStats stats;
  updater_->Execute(&files, String(), project_, dir_.Path(), xlatDir_, stats, false, kEnglish, kGerman, nullptr,
                    nullptr);
  EXPECT_EQ(files.Count(), 0) << "not among the files updated";
  EXPECT_EQ(updater_->GetTranslatorCount(-1), 1);
  EXPECT_EQ(creator->Calls.size(), 1u) << "no translated file is made";
  EXPECT_EQ(ReadFileBytes(XlatName(source_)), "a=Eins\n");
  EXPECT_EQ(ReadFileBytes(NotesName(source_)), notes) << "nothing half merged is written";

  // Once the fault is gone the next run does it all.
  updater_->FailAt = -1;
  EXPECT_EQ(Run({source_}), (Counts{1, 0, 1, 0}));
  EXPECT_EQ(Items(source_)[0]->GetXlatText(), u"Eins");
  EXPECT_EQ(creator->Calls.size(), 2u);
}

// An updater whose merge fails with an error that is none of the system's.
class TBrokenUpdater : public TTestTranslatorUpdater {
 public:
  void AddString(const ComPtr<IUVONotesItem>&) override { throw std::logic_error("broken updater"); }
};

// What a run reported through the error path, as a batch run's log takes it.
std::vector<String> UpdaterErrors;
void RecordUpdaterError(const String& Msg) {
  UpdaterErrors.push_back(Msg);
}

TEST_F(TranslatorUpdaterTest, AFileWhoseMergeFailsIsReportedWithItsNameAndTheRunFails) {
  const String good = dir_.File(u"good.src");
  Write(source_, {{"a", "One"}}, 1);
  Write(good, {{"b", "Two"}}, 1);
  UpdaterErrors.clear();
  ShowErrorFunc = &RecordUpdaterError;
  const rtl::TScopeExit restore([] { ShowErrorFunc = nullptr; });
  updater_->FailAt = 0;
  TStringList files;
  files.Add(source_);
  files.Add(good);
  TStats stats;
  updater_->Execute(&files, String(), project_, dir_.Path(), xlatDir_, stats, false, kEnglish, kGerman, nullptr,
                    nullptr);
  // The first file's merge failed; the next one went on.
  ASSERT_EQ(UpdaterErrors.size(), 1u);
  EXPECT_EQ(UpdaterErrors[0], Format(sUpdateFileProblem, {NotesName(source_), source_, u"Disk full"}));
  ASSERT_EQ(files.Count(), 1) << "only the file updated is handed back";
  EXPECT_EQ(files.Strings(0), XlatName(good));
  EXPECT_FALSE(FileExists(NotesName(source_)));
  EXPECT_TRUE(FileExists(NotesName(good)));

  // Anything but the system's own errors is not swallowed.
  const auto broken = MakeInterfaced<TBrokenUpdater>();
  Write(source_, {{"a", "One!"}}, 2);
  TStringList again;
  again.Add(source_);
  EXPECT_THROW(broken->Execute(&again, String(), project_, dir_.Path(), xlatDir_, stats, false, kEnglish, kGerman,
                               nullptr, nullptr),
               std::logic_error);
  EXPECT_EQ(UpdaterErrors.size(), 1u);
}

TEST_F(TranslatorUpdaterTest, NewStringsAskTheRepositoryWhenTheOptionIsOn) {
  Store(u"[One]", {u"[Eins]"});
  UVOINTOptionProps->AutomaticallyQueryRepository->SetValue(true);
  Write(source_, {{"a", "One"}, {"b", "Two"}}, 1);
  Run({source_});
  const auto items = Items(source_);
  EXPECT_EQ(items[0]->GetXlatText(), u"Eins");
  EXPECT_EQ(items[0]->GetStatus(), rsAutoTranslated);
  EXPECT_EQ(items[1]->GetXlatText(), u"Two");
  EXPECT_EQ(items[1]->GetStatus(), rsUnTranslated);
}

TEST_F(TranslatorUpdaterTest, AMapOfTheCppEditionIsReadThroughAnAnsiCopy) {
  const String map = dir_.File(u"app.mqc");
  WriteFileAtomically(map, std::string("a=Gr\xC3\xB6\xC3\x9F"
                                       "e\n"));
  const testing::ScopedTempDir temp;
  testing::ScopedEnv env;
  env.Set("TMPDIR", StringToUtf8(temp.Path()).c_str());
  const auto modules = MakeInterfaced<hostkit::TModuleServices>();
  modules->OpenProject(project_, u"Tarnwick.Personality");
  hostkit::QuorvanIDEServices = modules;
  Run({map});
  hostkit::QuorvanIDEServices = nullptr;
  // The copy is gone.
  EXPECT_TRUE(std::filesystem::is_empty(StringToUtf8(temp.Path())));
  const auto file = TTestTranslatorMgr::GetNotesClass().Create();
  file->Open(NotesName(map));
  EXPECT_EQ(file->GetItems()->GetI(0)->GetOrigText(), u"Größe");
  EXPECT_EQ(file->GetStats()->GetOrigFileName(), map);
  EXPECT_TRUE(FileExists(XlatName(map)));
}

TEST_F(TranslatorUpdaterTest, TheCreatorMakesTheTranslatedFileFromTheNewCopy) {
  const auto creator = MakeInterfaced<TTestTranslatorCreator>();
  updater_->Creator = creator;
  Write(source_, {{"a", "One"}, {"b", "Two"}}, 1);
  const std::string copy = "a=One\nb=Two\n";

  // A merge: the creator gets the merged translation file itself.
  Run({source_});
  ASSERT_EQ(creator->Calls.size(), 1u);
  EXPECT_EQ(creator->Calls[0].NotesName, u"");
  EXPECT_EQ(creator->Calls[0].Items, 2);
  EXPECT_EQ(creator->Calls[0].XlatName, BuildingName(source_));
  EXPECT_EQ(creator->Calls[0].LCID, kGerman);
  EXPECT_EQ(creator->Calls[0].Data, nullptr);
  EXPECT_EQ(creator->Calls[0].XlatFound, copy);

  // The source is unchanged but the translated file is gone: made again
  // from the translation file by name, and its new date is recorded.
  DeleteFile(XlatName(source_));
  creator->WrittenDate = 45010;
  EXPECT_EQ(Run({source_}), (Counts{0, 0, 0, 0}));
  ASSERT_EQ(creator->Calls.size(), 2u);
  EXPECT_EQ(creator->Calls[1].NotesName, NotesName(source_));
  EXPECT_EQ(creator->Calls[1].Items, -1);
  EXPECT_EQ(creator->Calls[1].XlatFound, copy);
  const auto notes = TTestTranslatorMgr::GetNotesClass().Create();
  notes->Open(NotesName(source_));
  EXPECT_EQ(notes->GetStats()->GetXlatDateTime(), 45010);

  // A changed source: the translated file is made anew and keeps the date
  // recorded, so that it does not count as changed by the user.
  Write(source_, {{"a", "One"}, {"b", "Two"}, {"c", "Three"}}, 3);
  creator->WrittenDate = 45020;
  EXPECT_EQ(Run({source_}), (Counts{1, 0, 2, 0}));
  ASSERT_EQ(creator->Calls.size(), 3u);
  EXPECT_EQ(creator->Calls[2].Items, 3);
  EXPECT_EQ(creator->Calls[2].XlatFound, copy + "c=Three\n");
  EXPECT_EQ(UVOGetFileDate(XlatName(source_)), 45010);
  EXPECT_EQ(Run({source_}), (Counts{0, 0, 0, 0}));
  EXPECT_EQ(creator->Calls.size(), 3u);
}

TEST_F(TranslatorUpdaterTest, TheTranslatedFileIsReplacedWholeOnceBuiltAndNeverDeletedFirst) {
  const auto creator = MakeInterfaced<TTestTranslatorCreator>();
  updater_->Creator = creator;
  creator->Stamp = "built\n";
  Write(source_, {{"a", "One"}}, 1);
  Run({source_});
  const std::string first = "a=One\nbuilt\n";
  ASSERT_EQ(ReadFileBytes(XlatName(source_)), first);

  // While the new one is copied and built, the old one stays whole where
  // it is; then the new one replaces it, with the date the translation file
  // records from the start.
  Write(source_, {{"a", "One"}, {"b", "Two"}}, 2);
  std::string during;
  creator->OnBuild = [&] { during = FileExists(XlatName(source_)) ? ReadFileBytes(XlatName(source_)) : "(none)"; };
  Run({source_});
  EXPECT_EQ(during, first);
  EXPECT_EQ(ReadFileBytes(XlatName(source_)), "a=One\nb=Two\nbuilt\n");
  const auto notes = TTestTranslatorMgr::GetNotesClass().Create();
  notes->Open(NotesName(source_));
  EXPECT_TRUE(SameFileDate(XlatName(source_), notes->GetStats()->GetXlatDateTime()));

  // A build that fails leaves the translated file as it was, and nothing
  // beside it.
  creator->OnBuild = nullptr;
  creator->Fail = true;
  Write(source_, {{"a", "One"}, {"b", "Two"}, {"c", "Three"}}, 3);
  EXPECT_THROW(Run({source_}), Exception);
  EXPECT_EQ(ReadFileBytes(XlatName(source_)), "a=One\nb=Two\nbuilt\n");
  EXPECT_FALSE(FileExists(BuildingName(source_)));
}

TEST_F(TranslatorUpdaterTest, AJoinedTranslationFileIsBackedUpWhileTheNewOneIsWritten) {
  updater_->Separated = false;
  // At each save: the file saved over and its backup.
  std::vector<std::string> found;
  TTestTranslatorNotes::BeforeSave = [&](const String& Name) {
    const String backup = UVOMakeBackupFileName(Name);
    found.push_back(ReadFileBytes(Name));
    found.push_back(FileExists(backup) ? ReadFileBytes(backup) : "(none)");
  };
  Write(source_, {{"a", "One"}}, 1);
  EXPECT_EQ(Run({source_}), (Counts{1, 0, 0, 0}));
  // Written over a copy of the source; nothing to back up yet.
  EXPECT_EQ(found, (std::vector<std::string>{"a=One\n", "(none)"}));
  EXPECT_EQ(ReadFileBytes(XlatName(source_)), "a=One\n");
  const std::string first = ReadFileBytes(NotesName(source_));

  found.clear();
  Write(source_, {{"a", "One"}, {"b", "Two"}}, 2);
  EXPECT_EQ(Run({source_}), (Counts{1, 0, 1, 0}));
  EXPECT_EQ(found, (std::vector<std::string>{"a=One\nb=Two\n", first}));
  EXPECT_FALSE(FileExists(UVOMakeBackupFileName(NotesName(source_)))) << "the backup goes once saved";
  EXPECT_EQ(IDs(Items(source_)), (std::vector<String>{u"a", u"b"}));
}

TEST_F(TranslatorUpdaterTest, ATranslatedFileHoldingItsTranslationsBecomesATranslationFileOfVersion9) {
  updater_->Separated = false;
  Write(source_, {{"a", "One"}, {"b", "Two"}}, 1);
  // The translated file of a translator that kept the translations inside
  // it, up to date with the source and unchanged since.
  const auto joined = TTestTranslatorMgr::GetNotesClass().Create();
  for (const auto& [id, orig, xlat] : {std::tuple{u"a", u"One", u"Eins"}, std::tuple{u"b", u"Two", u"Zwei"}}) {
    const auto item = joined->CreateNotesItem();
    item->SetID(id);
    item->SetOrigText(orig);
    item->SetXlatText(xlat);
    item->SetStatus(rsTranslated);
    joined->GetItems()->Add(item);
  }
  joined->GetStats()->SetOrigLCID(kEnglish);
  joined->GetStats()->SetXlatLCID(kGerman);
  joined->GetStats()->SetOrigDateTime(UVOGetFileDate(source_));
  joined->GetStats()->SetXlatDateTime(45005);
  ForceDirectories(ExtractFileDir(XlatName(source_)));
  joined->SaveAsNewVersion(XlatName(source_), u"7.0");
  UVOSetFileDate(XlatName(source_), 45005);

  EXPECT_EQ(Run({source_}), (Counts{0, 0, 0, 0}));
  const auto notes = TTestTranslatorMgr::GetNotesClass().Create();
  notes->Open(NotesName(source_));
  EXPECT_EQ(notes->GetStats()->GetVersion(), u"9.0");
  ASSERT_EQ(notes->GetItems()->GetCount(), 2);
  EXPECT_EQ(notes->GetItems()->GetI(1)->GetXlatText(), u"Zwei");

  // A change of the source is merged into it.
  Write(source_, {{"a", "One"}, {"b", "Two!"}}, 2);
  EXPECT_EQ(Run({source_}), (Counts{0, 1, 1, 0}));
  EXPECT_EQ(Items(source_)[0]->GetXlatText(), u"Eins");
}

}  // namespace
}  // namespace uvobase
