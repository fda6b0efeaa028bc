/*
 * Exercises the translator manager through the small test translator: status counts, searching,
 * manager lookup, abstract operations and the exchange with the repository. A typical test adds
 * items to the shared fixture's manager in memory, runs one operation and compares the items, the
 * reported hits or the stored texts. Search results come back only through the manager's
 * callbacks, so a helper gathers them into a list that can be compared. The repository tests call
 * Init before the operation, and they store and look up texts in the bracketed raw form, while the
 * items hold them without brackets.
 */
#include "translation/model/uvotranslatormgr.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvorepositoryservice_fixture.h"
#include "translation/model/tests/uvotestranslator.h"
#include "translation/model/uvoconst.h"

namespace uvobase {
namespace {

// One reported hit: column, item index, display number, position.
using Hit = std::tuple<Integer, Integer, Integer, Integer>;

class TranslatorMgrTest : public RepositoryServicesTest {
 protected:
  // The languages are set twice because the statistics and the search settings each hold their own
  // pair. Both must name the same languages.
  TranslatorMgrTest() : RepositoryServicesTest("Uvotranslatormgr") {
    mgr_.GetStats()->SetOrigLCID(kEnglish);
    mgr_.GetStats()->SetXlatLCID(kGerman);
    mgr_.SearchSettings().OrigLCID = kEnglish;
    mgr_.SearchSettings().XlatLCID = kGerman;
  }

  // The hits of a search for Pattern in Columns.
  std::vector<Hit> Search(const String& Pattern, TUVOAllColIds Columns = {}) {
    // Pattern, Columns and the hit handler are replaced on each call. CaseSensitive,
    // WholeWordsOnly and Lines carry over from one search to the next, so a test that changes them
    // must set them back itself. An empty Columns searches every column.
    std::vector<Hit> hits;
    mgr_.SearchSettings().Pattern = Pattern;
    mgr_.SearchSettings().Columns = Columns;
    mgr_.OnSearchFound = [&hits](TObject*, const String&, const String&, const String&, Integer ACol, Integer AMgrIndex,
                                 Integer ADisplayIndex, Integer APos, Cardinal, Cardinal,
                                 bool&) { hits.emplace_back(ACol, AMgrIndex, ADisplayIndex, APos); };
    mgr_.Search();
    return hits;
  }

  // Must stay declared before mgr_, whose initializer asks it for the file name; members are built
  // in the order of their declaration.
  testing::ScopedTempDir dir_;
  // No translation file exists in the new directory yet, so the manager starts without items.
  TTestTranslatorMgr mgr_{dir_.File(u"main.src"), false};
};

TEST_F(TranslatorMgrTest, CountsStatusesAndPromotesEditedUntranslatedItems) {
  mgr_.Add(u"a", u"One", u"Eins", rsUnTranslated);
  mgr_.Add(u"b", u"Two", u"Two", rsUnTranslated);
  mgr_.Add(u"c", u"Three", u"Drei", rsAutoTranslated);
  mgr_.Add(u"d", u"Four", u"Four", rsHold);
  mgr_.Add(u"e", u"Five", u"Five", rsUnused);
  mgr_.Add(u"f", u"Six", u"Six", rsEgged);
  mgr_.Add(u"g", u"Seven", u"Seven", rsDoNotTranslate);

  // The two untranslated items and the unused one: a, b and e.
  EXPECT_EQ(mgr_.GetItemCount({rsUnTranslated, rsUnused}), 3);
  Integer translated = 0, untranslated = 0;
  mgr_.CalcStats(translated, untranslated);
  // The two counts add up to 5 of the 7 items, so they do not cover every status.
  EXPECT_EQ(translated, 2);
  EXPECT_EQ(untranslated, 3);

  // An edited item is promoted to whatever TranslatedStatus holds. A value other than the usual
  // rsTranslated proves that the variable is read; it is put back at once because it outlives this
  // call.
  TranslatedStatus = rsNewlyTranslated;
  mgr_.ReCalcStats(translated, untranslated);
  TranslatedStatus = rsTranslated;
  // Only a has a translation that differs from its source (Eins against One), so it alone is
  // promoted and moves from one count to the other: 2 and 3 become 3 and 2.
  EXPECT_EQ(mgr_.GetItems()->GetI(0)->GetStatus(), rsNewlyTranslated);
  EXPECT_EQ(mgr_.GetItems()->GetI(1)->GetStatus(), rsUnTranslated);
  EXPECT_EQ(translated, 3);
  EXPECT_EQ(untranslated, 2);
}

TEST_F(TranslatorMgrTest, SearchesColumnsWithCaseAndWholeWordOptions) {
  mgr_.Add(u"greeting", u"Hello world", u"Hallo Welt", rsTranslated, u"say hello");
  mgr_.Add(u"hidden1", u"hello", u"hallo", rsUnTranslated);
  mgr_.Add(u"third", u"Othello", u"Othello", rsUnTranslated);

  // Every column, hidden items skipped and not numbered.
  EXPECT_EQ(
      Search(u"hello"),
      (std::vector<Hit>{{idColOrig, 0, 1, 1}, {idColComment, 0, 1, 5}, {idColOrig, 2, 2, 3}, {idColCurr, 2, 2, 3}}));
  // The capital in "Hello world" now rules out item 0, which leaves "Othello" with its match at
  // position 3, counted from 1.
  mgr_.SearchSettings().CaseSensitive = true;
  EXPECT_EQ(Search(u"hello", {idColOrig}), (std::vector<Hit>{{idColOrig, 2, 2, 3}}));
  mgr_.SearchSettings().CaseSensitive = false;
  // The reverse case: "Hello" stands as a word of its own, while in "Othello" a letter precedes
  // the match.
  mgr_.SearchSettings().WholeWordsOnly = true;
  EXPECT_EQ(Search(u"hello", {idColOrig}), (std::vector<Hit>{{idColOrig, 0, 1, 1}}));
  mgr_.SearchSettings().WholeWordsOnly = false;

  // Status names and identifiers are searched; overlapping hits count.
  EXPECT_EQ(Search(SStatusTranslated, {idColStatus}), (std::vector<Hit>{{idColStatus, 0, 1, 1}}));
  EXPECT_EQ(Search(u"ll", {idColId, idColCurr}), (std::vector<Hit>{{idColCurr, 0, 1, 3}, {idColCurr, 2, 2, 5}}));
  // After a hit the search moves on by one character, not by the length of the pattern, so "aa" is
  // found in "aaa" at 1 and at 2.
  mgr_.GetItems()->GetI(2)->SetXlatText(u"aaa");
  EXPECT_EQ(Search(u"aa", {idColCurr}), (std::vector<Hit>{{idColCurr, 2, 2, 1}, {idColCurr, 2, 2, 2}}));
  // A pattern longer than every text finds nothing.
  EXPECT_TRUE(Search(u"Hello world and more").empty());
}

TEST_F(TranslatorMgrTest, SearchOverListedLinesAndStopping) {
  mgr_.Add(u"a", u"x", u"", rsUnTranslated);
  mgr_.Add(u"hidden", u"x", u"", rsUnTranslated);
  mgr_.Add(u"c", u"x", u"", rsUnTranslated);
  mgr_.SearchSettings().Lines.Add(1);
  mgr_.SearchSettings().Lines.Add(0);
  // Listed lines are searched in the order of the list, here 1 before 0. The hidden item is
  // searched too, and the display number is -1 for both.
  EXPECT_EQ(Search(u"x", {idColOrig}), (std::vector<Hit>{{idColOrig, 1, -1, 1}, {idColOrig, 0, -1, 1}}));
  mgr_.SearchSettings().Lines.Clear();

  // The -1 shows whether the end handler ran at all, since a search without hits reports 0.
  Integer found = 0, reported = -1;
  mgr_.OnSearchEnd = [&reported](TObject*, const String&, const String&, Integer Count, bool&) { reported = Count; };
  mgr_.SearchSettings().Pattern = u"x";
  // Refuses to go on at the first hit. Items a and c both match, so without the stop there would
  // be two hits. Columns still holds idColOrig from the helper's last call.
  mgr_.OnSearchFound = [&found](TObject*, const String&, const String&, const String&, Integer, Integer, Integer,
                                Integer, Cardinal, Cardinal, bool& CanContinue) { CanContinue = ++found < 1; };
  mgr_.Search();
  EXPECT_EQ(found, 1);
  EXPECT_EQ(reported, 1);

  // A start handler that refuses skips the search but not its end.
  mgr_.OnSearchStart = [](TObject*, const String&, const String&, bool& CanContinue) { CanContinue = false; };
  mgr_.Search();
  EXPECT_EQ(found, 1);
  EXPECT_EQ(reported, 0);
}

TEST_F(TranslatorMgrTest, StatusNamesAndCommentEditing) {
  // Names are matched without regard to case, and an unknown name gives -1.
  EXPECT_EQ(StrToStatusOrd(u"EGGED"), rsEgged);
  EXPECT_EQ(StrToStatusOrd(SStatusHold), rsHold);
  EXPECT_EQ(StrToStatusOrd(SStatusDoNotTranslate), rsDoNotTranslate);
  EXPECT_EQ(StrToStatusOrd(u"nothing"), -1);

  // Adding appends the text unless the comment already contains it, as "axyc" does; removing cuts
  // it out wherever it stands and leaves a comment without it alone.
  const std::vector<std::tuple<String, bool, String>> cases = {
      {u"abc", true, u"abcxy"}, {u"axyc", true, u"axyc"}, {u"axyc", false, u"ac"}, {u"abc", false, u"abc"}};
  for (const auto& [comment, add, result] : cases) EXPECT_EQ(EditComment(comment, u"xy", add), result);
}

TEST_F(TranslatorMgrTest, FindMgrReturnsTheOldestManagerWithAFileOnDisk) {
  // The manager exists but has saved nothing, so it is not found until its translation file is on
  // disk.
  EXPECT_EQ(FindMgr(mgr_.FileName()), nullptr);
  mgr_.Save(false, 0, 0, false);
  TTestTranslatorMgr second(mgr_.FileName(), false);
  // Both managers of this name qualify, and the older one wins. The upper-case name matches
  // because no manager has exactly that name.
  EXPECT_EQ(FindMgr(UpperCase(mgr_.FileName())), &mgr_);
  EXPECT_EQ(FindMgr(dir_.File(u"other.src")), nullptr);
  const auto third = TestTranslatorMgrClass.Create(dir_.File(u"third.src"), true);
  third->GetStats()->SetOrigLCID(kEnglish);
  third->GetStats()->SetXlatLCID(kGerman);
  third->Save(false, 0, 0, false);
  EXPECT_EQ(FindMgr(dir_.File(u"third.src")), third.get());

  // A file whose name differs only in letter case is another file here: the
  // manager of the exact name wins over the older one.
  const auto upper = TestTranslatorMgrClass.Create(dir_.File(u"MAIN.src"), true);
  upper->GetStats()->SetOrigLCID(kEnglish);
  upper->GetStats()->SetXlatLCID(kGerman);
  upper->Save(false, 0, 0, false);
  EXPECT_EQ(FindMgr(dir_.File(u"MAIN.src")), upper.get());
  EXPECT_EQ(FindMgr(mgr_.FileName()), &mgr_);
  // No manager has exactly this spelling, so both match by letters alone and age decides again.
  EXPECT_EQ(FindMgr(dir_.File(u"Main.src")), &mgr_);
}

TEST_F(TranslatorMgrTest, TheBaseLeavesAbstractOperationsAbstract) {
  // Overrides nothing, so the calls reach the base class. It can still be created because the
  // abstract operations raise an error when called instead of being pure virtual.
  struct TBareMgr : TUVOTranslatorMgr {
    TBareMgr() : TUVOTranslatorMgr(TestTranslatorMgrClass) {}
  } bare;
  EXPECT_THROW(bare.GetColInfo(0), EAbstractError);
  EXPECT_THROW(bare.Purge(), EAbstractError);
  EXPECT_THROW(bare.Save(false, 0, 0, false), EAbstractError);
  EXPECT_THROW(TUVOTranslatorMgr::GetNotesClass().Create(), EAbstractError);
}

TEST_F(TranslatorMgrTest, AddToRepositoryFiltersAndConvertsToRaw) {
  mgr_.Add(u"a", u"Yes", u"Ja", rsTranslated, u"menu");
  mgr_.Add(u"b", u"OK", u"OK", rsTranslated);
  mgr_.Add(u"fixed", u"No", u"Nein", rsTranslated);
  mgr_.Add(u"d", u"Stop", u"Halt", rsUnTranslated);
  Init(daAdd);

  // With these settings the item whose translation equals its source goes in, while Yes with its
  // translation Ja stays out.
  TUVOAddToRepositoryData unchanged{{rsTranslated, rsUnTranslated}, false, 1, false, false, u""};
  mgr_.AddToRepository(unchanged);
  EXPECT_EQ(Stored(u"[OK]"), std::vector<String>{u"[OK]"});
  EXPECT_TRUE(Stored(u"[Yes]").empty());

  TUVOAddToRepositoryData changed{{rsTranslated}, true, 0, true, true, u"men"};
  mgr_.AddToRepository(changed);
  // The text is stored under a context made of the file name, a colon and the item's identifier.
  EXPECT_EQ(Stored(u"[Yes]", mgr_.FileName() + u":a"), std::vector<String>{u"[Ja]"});
  EXPECT_TRUE(Stored(u"[No]").empty());
  EXPECT_TRUE(Stored(u"[Stop]").empty());
  // The context set for an item must not linger in the service, or later calls would run under it.
  EXPECT_TRUE(Services().FContextID.empty());
}

TEST_F(TranslatorMgrTest, GetFromRepositoryTranslatesWhatTheRepositoryHolds) {
  Store(u"[Yes]", {u"[Ja]"});
  const auto known = mgr_.Add(u"a", u"Yes", u"", rsUnTranslated, u"x");
  const auto unknown = mgr_.Add(u"b", u"Maybe", u"", rsUnTranslated);
  // Taken before the run to show that an item the repository does not know is not even marked as
  // modified.
  const TDateTime modified = unknown->GetModified();
  Init(daAdd, mfaUseFirst);

  TUVOGetFromRepositoryData data{{rsUnTranslated}, rsAutoTranslated, false, true, true, u"!"};
  mgr_.GetFromRepository(data);
  EXPECT_EQ(known->GetXlatText(), u"Ja");
  EXPECT_EQ(known->GetStatus(), rsAutoTranslated);
  EXPECT_EQ(known->GetComment(), u"x!");
  EXPECT_EQ(unknown->GetXlatText(), u"Maybe");
  EXPECT_EQ(unknown->GetStatus(), rsUnTranslated);
  EXPECT_EQ(unknown->GetModified(), modified);
  // One save covers the whole run, not one for each item.
  EXPECT_EQ(mgr_.Saves, 1);
  EXPECT_TRUE(FileExists(TTestTranslatorMgr::FileNameToNoteName(mgr_.FileName())));
}

TEST_F(TranslatorMgrTest, ChangeStatusDirectlyOrWhereTheRepositoryHoldsTheText) {
  Store(u"[Yes]", {u"[Ja]"});
  const auto known = mgr_.Add(u"a", u"Yes", u"Jawohl", rsTranslated);
  const auto unknown = mgr_.Add(u"b", u"Maybe", u"Vielleicht", rsTranslated, u"keep");
  const auto other = mgr_.Add(u"c", u"No", u"Nein", rsHold);
  // Its translation is already the repository's: nothing is pulled, yet the
  // repository holds the text.
  const auto same = mgr_.Add(u"d", u"Yes", u"Ja", rsTranslated);

  TUVOChangeStatusData viaRepository{{rsTranslated}, rsHold, true, true, false, false, false, u""};
  mgr_.ChangeStatus(viaRepository);
  EXPECT_EQ(known->GetStatus(), rsHold);
  // The repository only decides whether the item qualifies: its text Ja is not taken over, and the
  // translation Jawohl gives way to the source text.
  EXPECT_EQ(known->GetXlatText(), u"Yes");
  EXPECT_EQ(same->GetStatus(), rsHold);
  EXPECT_EQ(unknown->GetStatus(), rsTranslated);
  EXPECT_EQ(mgr_.Saves, 1);

  // Without the repository the status alone selects, so No changes as well, although the
  // repository does not hold it.
  TUVOChangeStatusData direct{{rsHold}, rsDoNotTranslate, false, false, false, true, false, u"Yes"};
  mgr_.ChangeStatus(direct);
  EXPECT_EQ(known->GetStatus(), rsDoNotTranslate);
  EXPECT_EQ(other->GetStatus(), rsDoNotTranslate);
  EXPECT_EQ(unknown->GetComment(), u"keep");
  EXPECT_EQ(mgr_.Saves, 2);

  // No item has this status, so nothing changes and the file is not saved again.
  TUVOChangeStatusData none{{rsEgged}, rsHold, false, false, false, false, false, u""};
  mgr_.ChangeStatus(none);
  EXPECT_EQ(mgr_.Saves, 2);
}

}  // namespace
}  // namespace uvobase
