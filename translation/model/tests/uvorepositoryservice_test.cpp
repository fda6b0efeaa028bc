/*
 * Checks how a batch of lookups and stores treats the repository under each policy. A test first
 * puts pairs straight into the repository, then calls Init, which sets the two policies and starts
 * a batch, and only then uses GetTranslation or SetTranslation. The services are one shared
 * object: the seed, the context and the flags are fields set before a call, and the results are
 * read from its flags and counters afterwards. The counters cover the present batch alone, so each
 * Init starts the expected numbers afresh.
 */
#include "translation/model/uvorepositoryservice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "translation/model/tests/uvorepositoryservice_fixture.h"
#include "translation/model/uvocommon_repository.h"

namespace uvobase {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using UvorepositoryserviceTest = RepositoryServicesTest;

// The counters of a batch: added, existed, pulled, replaced, skipped.
std::vector<Integer> Counters() {
  const TUVORepositoryServices& s = *UVORepositoryServices;
  return {s.FAddedCount, s.FExistedCount, s.FPulledCount, s.FReplacedCount, s.FSkippedCount};
}

// --- Lookups ---

TEST_F(UvorepositoryserviceTest, ASingleTranslationIsTakenWhenItDiffers) {
  Store(u"Open", {u"Öffnen"});
  Store(u"Close", {u"schließen"});
  Init(daAdd);
  struct Case {
    const char16_t* Orig;
    const char16_t* Seed;
    const char16_t* Result;
    bool FromRepository;
    bool Found;
  } const cases[] = {
      {u"Open", u"", u"Öffnen", true, true},
      {u"Open", u"Öffnen", u"Öffnen", false, true},        // the current translation already
      {u"Close", u"Schließen", u"schließen", true, true},  // letter case counts
      {u"Print", u"Drucken", u"Drucken", false, false},    // nothing stored: the seed
      {u"Print", u"", u"Print", false, false},             // nor a seed: the source
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Orig) + " / " + rtl::StringToUtf8(c.Seed));
    // The seed is the current translation and lasts for one lookup, which leaves it empty, so it
    // has to be set before each call.
    Services().FSeed = c.Seed;
    EXPECT_EQ(Services().GetTranslation(c.Orig), c.Result);
    EXPECT_EQ(Services().FFromRepository, c.FromRepository);
    EXPECT_EQ(Services().FFoundInRepository, c.Found);
    EXPECT_TRUE(Services().FSeed.empty());
    EXPECT_EQ(Services().FTargetStrings->GetCount(), 0);
  }
  // The first and third cases count as pulled. In the second the stored text equals the seed: it
  // is found, but nothing is taken from the repository.
  EXPECT_EQ(Services().FPulledCount, 2);
}

TEST_F(UvorepositoryserviceTest, MultiLineTextsAreLookedUpWhateverTheirLineEnds) {
  Store(u"Line 1\r\nLine 2", {u"Zeile 1\r\nZeile 2"});
  Init(daAdd);
  // Both spellings of the source find the record, and the translation comes back with CRLF
  // whichever was asked for.
  for (const char16_t* orig : {u"Line 1\r\nLine 2", u"Line 1\nLine 2"})
    EXPECT_EQ(Services().GetTranslation(orig), u"Zeile 1\r\nZeile 2");
}

TEST_F(UvorepositoryserviceTest, SeveralTranslationsFollowThePolicy) {
  Store(u"Open", {u"Öffnen", u"Aufmachen"});
  // The repository's own order is read back and not assumed to be the order of storing, because
  // the policy below takes the first one listed.
  const std::vector<String> listed = Stored(u"Open");
  ASSERT_EQ(listed.size(), 2u);

  // With two candidates the skip policy returns the seed. The text still counts as found in the
  // repository, though not as taken from it.
  Init(daAdd, mfaSkip);
  Services().FSeed = u"Öffnen";
  EXPECT_EQ(Services().GetTranslation(u"Open"), u"Öffnen");
  EXPECT_FALSE(Services().FFromRepository);
  EXPECT_TRUE(Services().FFoundInRepository);
  EXPECT_THAT(Counters(), ElementsAre(0, 0, 0, 0, 1));

  Init(daAdd, mfaUseFirst);
  Services().FSeed = listed[0];
  EXPECT_EQ(Services().GetTranslation(u"Open"), listed[0]);
  EXPECT_TRUE(Services().FFromRepository) << "the first one is taken even when it is the current one";
  EXPECT_THAT(Counters(), ElementsAre(0, 0, 1, 0, 0));
}

TEST_F(UvorepositoryserviceTest, TheOneCallLookupStartsABatchOfItsOwn) {
  Store(u"Open", {u"Öffnen"});
  Init(daAdd);
  // Both fields are set as an earlier batch might have left them. The call must still translate,
  // and it switches the comments off again.
  Services().FUserCanceled = true;
  Services().FCommentEnabled = true;
  String text = u"Open";
  EXPECT_TRUE(GetTranslation(kEnglish, kGerman, text));
  EXPECT_EQ(text, u"Öffnen");
  EXPECT_FALSE(Services().FCommentEnabled);
  text = u"Print";
  // With nothing stored the result is false and the caller's text stays as it was.
  EXPECT_FALSE(GetTranslation(kEnglish, kGerman, text));
  EXPECT_EQ(text, u"Print");
}

// --- Stores ---

TEST_F(UvorepositoryserviceTest, AddingCountsNewPairsAndPresentOnes) {
  Store(u"Save", {u"Sichern"});
  // This record holds French only, so its German text is still open. Storing the German one later
  // fills this record, which is why two pairs count as added while the number of records grows by
  // just one.
  UVORepositoryAddString(u"Quit", kEnglish, u"Quitter", 0x040C, u"");
  const Integer records = RecCount();
  Init(daAdd);
  Services().SetTranslation(u"Open", u"Öffnen");
  Services().SetTranslation(u"Save", u"SICHERN");  // present, ASCII letter case aside
  Services().SetTranslation(u"Quit", u"Beenden");  // fills the record's German text
  EXPECT_EQ(RecCount(), records + 1);
  EXPECT_THAT(Stored(u"Quit"), ElementsAre(u"Beenden"));
  EXPECT_THAT(Counters(), ElementsAre(2, 1, 0, 0, 0));
}

TEST_F(UvorepositoryserviceTest, EmptyPairsAreNotStored) {
  Init(daAdd);
  // A pair with both texts empty is dropped without being counted, so the 1 added at the end comes
  // from the second call alone.
  Services().SetTranslation(u"", u"");
  EXPECT_EQ(RecCount(), 0);
  Services().SetTranslation(u"Open", u"");
  EXPECT_EQ(RecCount(), 1) << "one empty text is stored";
  EXPECT_THAT(Counters(), ElementsAre(1, 0, 0, 0, 0));
}

TEST_F(UvorepositoryserviceTest, ForceAddingOverwritesTheFirstRecord) {
  Store(u"Open", {u"Öffnen"});
  Init(daForceAdd);
  // The old translation is gone and no second record appears, yet the counter that rises is the
  // one for added pairs, not the one for replaced ones.
  Services().SetTranslation(u"Open", u"Aufmachen");
  EXPECT_THAT(Stored(u"Open"), ElementsAre(u"Aufmachen"));
  EXPECT_THAT(Counters(), ElementsAre(1, 0, 0, 0, 0));
}

TEST_F(UvorepositoryserviceTest, PoliciesForAStoredSourceText) {
  struct Case {
    TDuplicateAction Policy;
    std::vector<Integer> Counters;
  } const cases[] = {
      {daSkip, {0, 1, 0, 0, 1}},
      {daReplace, {0, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Policy));
    // Each policy needs an empty repository, since the records the previous case stored or
    // replaced would change the order and the counts.
    StartAgain();
    Store(u"Open", {u"Öffnen", u"Aufmachen"});
    const std::vector<String> before = Stored(u"Open");
    Init(c.Policy);
    // The second listed text is used to show that all stored translations are compared, not just
    // the first. It counts as present under both policies and changes nothing.
    Services().SetTranslation(u"Open", before[1]);  // present
    Services().SetTranslation(u"Open", u"Eröffnen");
    std::vector<String> expected = before;
    if (c.Policy == daReplace) expected[0] = u"Eröffnen";  // only the first listed one
    EXPECT_EQ(Stored(u"Open"), expected);
    EXPECT_EQ(Counters(), c.Counters);
  }
}

TEST_F(UvorepositoryserviceTest, ATextNotYetStoredIsAddedUnderEveryLookupPolicy) {
  // With no record for the source text there is nothing to skip, replace or list, so each of these
  // policies ends in a plain addition.
  for (TDuplicateAction policy : {daSkip, daReplace, daDisplayList}) {
    SCOPED_TRACE(static_cast<int>(policy));
    StartAgain();
    Init(policy);
    Services().SetTranslation(u"Open", u"Öffnen");
    EXPECT_THAT(Stored(u"Open"), ElementsAre(u"Öffnen"));
    EXPECT_THAT(Counters(), ElementsAre(1, 0, 0, 0, 0));
  }
}

TEST_F(UvorepositoryserviceTest, AMultiLineTextMeetsItsStoredRecord) {
  Store(u"Line 1\r\nLine 2", {u"Zeile 1\r\nZeile 2"});
  Init(daSkip);
  // The source has LF where the record has CRLF. It is recognised as the same pair and counts as
  // present; without that it would be added as a second record.
  Services().SetTranslation(u"Line 1\nLine 2", u"Zeile 1\r\nZeile 2");
  Services().SetTranslation(u"Line 1\r\nLine 2", u"Andere Zeilen");
  EXPECT_THAT(Stored(u"Line 1\r\nLine 2"), ElementsAre(u"Zeile 1\r\nZeile 2")) << "skipped, not forced over";
  EXPECT_THAT(Counters(), ElementsAre(0, 1, 0, 0, 1));

  Init(daReplace);
  // Replacing through the LF spelling changes the CRLF record in place, so the repository still
  // holds one record.
  Services().SetTranslation(u"Line 1\nLine 2", u"Andere Zeilen");
  EXPECT_THAT(Stored(u"Line 1\r\nLine 2"), ElementsAre(u"Andere Zeilen"));
  EXPECT_EQ(RecCount(), 1);
  EXPECT_THAT(Counters(), ElementsAre(0, 0, 0, 1, 0));
}

TEST_F(UvorepositoryserviceTest, ATextStoredUnderAnotherContextGetsItsOwnRecord) {
  Store(u"Open", {u"Öffnen"}, u"menu");
  Init(daSkip);
  // The source text is stored under "menu" only, so for "button" the skip policy finds nothing to
  // skip and a second record is added.
  Services().FContextID = u"button";
  Services().SetTranslation(u"Open", u"Aufmachen");
  EXPECT_THAT(Stored(u"Open", u"menu"), ElementsAre(u"Öffnen"));
  EXPECT_THAT(Stored(u"Open", u"button"), ElementsAre(u"Aufmachen"));
  EXPECT_EQ(RecCount(), 2);
  EXPECT_THAT(Counters(), ElementsAre(1, 0, 0, 0, 0));
}

}  // namespace
}  // namespace uvobase
