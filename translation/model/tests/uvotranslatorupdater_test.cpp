#include "translation/model/uvotranslatorupdater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/hostkit/modules.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/stringlist.h"
#include "testing/scopedenv.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvorepositoryservice_fixture.h"
#include "translation/model/tests/uvotestranslator.h"
#include "translation/model/uvocommon.h"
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
  TranslatorUpdaterTest() {
    uvotranslatormgr::Initialize();
    UVOINTOptionProps->AutomaticallyQueryRepository->SetValue(false);
  }
  ~TranslatorUpdaterTest() override { uvotranslatormgr::Finalize(); }

  // Writes a source or translated file, dated Day days after a fixed date so
  // that every write counts as a change.
  void Write(const String& Name, const std::vector<std::pair<const char*, const char*>>& Lines, int Day) {
    std::string text;
    for (const auto& [id, value] : Lines) text += std::string(id) + "=" + value + "\n";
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
  TStats stats;
  updater_->Execute(nullptr, XlatName(source_), project_, dir_.Path(), xlatDir_, stats, false, 0, 0, nullptr, nullptr);
  EXPECT_EQ((Counts{stats.NewCount, stats.ChangedCount, stats.UnchangedCount, stats.UnusedCount}),
            (Counts{1, 2, 0, 0}));
  const auto items = Items(source_);
  EXPECT_EQ(items[1]->GetXlatText(), u"Zwei");
  EXPECT_EQ(items[2]->GetOrigText(), u"");
  // Languages taken from the translation file: the run counts no file.
  EXPECT_EQ(updater_->GetTranslatorCount(-1), 1);

  EXPECT_THROW(updater_->Execute(nullptr, dir_.File(u"none.src"), project_, dir_.Path(), xlatDir_, stats, false,
                                 kEnglish, kGerman, nullptr, nullptr),
               Exception);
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
  hostkit::ModuleServices().OpenProject(project_, u"Tarnwick.Personality");
  Run({map});
  hostkit::ModuleServices().CloseModule(project_);
  // The copy is gone.
  EXPECT_TRUE(std::filesystem::is_empty(StringToUtf8(temp.Path())));
  const auto file = TTestTranslatorMgr::GetNotesClass().Create();
  file->Open(NotesName(map));
  EXPECT_EQ(file->GetItems()->GetI(0)->GetOrigText(), u"Größe");
  EXPECT_EQ(file->GetStats()->GetOrigFileName(), map);
  EXPECT_TRUE(FileExists(XlatName(map)));
}

}  // namespace
}  // namespace uvobase
