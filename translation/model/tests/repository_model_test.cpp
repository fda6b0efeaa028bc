/*
 * Checks the repository object itself: records with a text per language tag, one ordered index per
 * language, the XML body behind them and the notifier that hears of changes. The tests change
 * records through Put, or the repository by adding and deleting, and then compare positions, texts
 * and events. Two rules run through them: the index of the first language numbers the records, and
 * among equal texts the one changed last stands first. The block sequence, a container without any
 * link to records, is checked on its own against a plain vector.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "testing/languages.h"
#include "translation/model/tests/repository_fixture.h"

namespace uvobase {
namespace {

using ::testing::ElementsAre;

using ::testing::kDe;
using ::testing::kEn;
const String kSv = u"sv-SE";

// Logs every notification with the record's first-language text.
class TRecordingNotifier : public TInterfaced<IUVORepositoryNotifier> {
 public:
  // Lang is the tag whose text goes into the log, so a change to a text in another language would
  // be logged with this language's text.
  explicit TRecordingNotifier(String Lang) : lang_(std::move(Lang)) {}

  void RecordAdded(const ComPtr<IUVORepositoryRecord>& Rec) override { Log(u"RecordAdded", Rec); }
  void RecordDeleted(const ComPtr<IUVORepositoryRecord>& Rec) override { Log(u"RecordDeleted", Rec); }
  void RecordChanging(const ComPtr<IUVORepositoryRecord>& Rec) override { Log(u"RecordChanging", Rec); }
  void RecordChanged(const ComPtr<IUVORepositoryRecord>& Rec) override { Log(u"RecordChanged", Rec); }
  void LanguageAdded(const String& Lang) override { Events.push_back(u"LanguageAdded " + Lang); }
  void LanguageDeleted(const String& Lang) override { Events.push_back(u"LanguageDeleted " + Lang); }
  void BeginUpdate() override { Events.push_back(u"BeginUpdate"); }
  void EndUpdate() override { Events.push_back(u"EndUpdate"); }

  std::vector<String> Events;

 private:
  // The text is read while the event is being delivered: RecordChanging therefore logs the old
  // text and RecordChanged the new one.
  void Log(const String& Event, const ComPtr<IUVORepositoryRecord>& Rec) {
    Events.push_back(Event + u" " + Rec->Get(lang_));
  }
  String lang_;
};

// Deletes the record it hears is changing.
class TDeletingNotifier : public TRecordingNotifier {
 public:
  using TRecordingNotifier::TRecordingNotifier;

  void RecordChanging(const ComPtr<IUVORepositoryRecord>& Rec) override {
    Integer pos = -1;
    // DeleteRecord takes a position in the first language's index, so the record is looked up
    // there first. kEn has to be the repository's first language for that position to fit.
    if (Rep->FindRecord(Rec, kEn, pos)) Rep->DeleteRecord(pos);
  }

  // Not owned. It has to be set before the notifier is installed, and the repository must live as
  // long as events can arrive.
  TUVORepository* Rep = nullptr;
};

using RepositoryModelTest = RepositoryTest;

TEST_F(RepositoryModelTest, RecordsKeepTextsCommentsAndContextsPerLanguage) {
  const auto rep = MakeInterfaced<TUVORepository>();
  const auto rec = AddTexts(rep, {{kEn, u"File"}, {kDe, u"Datei"}}, u"menu");
  AddTexts(rep, {{kEn, u"File"}, {kDe, u"Akte"}}, u"law");
  rec->SetComment(kDe, u"Menu caption");
  // Adding texts marks the repository as modified. Clearing the flag here leaves the comment and
  // the context below as the only changes that could set it again.
  rep->SetModified(false);
  // A comment needs a text in its language to hang on. This one is dropped, and French does not
  // become a language either: the count below stays 2.
  rec->SetComment(u"fr-FR", u"no French text, no comment");
  rec->SetContext(u"main menu");

  EXPECT_FALSE(rep->GetModified()) << "comments and contexts do not count as changes";
  EXPECT_EQ(rec->Get(kEn), u"File");
  EXPECT_EQ(rec->Get(kDe), u"Datei");
  EXPECT_EQ(rec->Get(u"fr-FR"), u"");
  EXPECT_EQ(rec->GetComment(kDe), u"Menu caption");
  EXPECT_EQ(rec->GetComment(kEn), u"");
  EXPECT_EQ(rec->GetComment(u"fr-FR"), u"");
  EXPECT_EQ(rec->GetContext(), u"main menu");
  EXPECT_EQ(rep->GetRecCount(), 2);
  EXPECT_EQ(rep->GetLangCount(), 2);
  EXPECT_EQ(rep->GetLangList()->GetLang(1), kDe);
  EXPECT_EQ(rep->GetLangList()->GetLangName(1), u"German (Germany)");
}

TEST_F(RepositoryModelTest, EachIndexFollowsItsLocale) {
  const auto rep = MakeInterfaced<TUVORepository>();
  for (const char16_t* text : {u"zebra", u"äpple", u"apple", u"Apple"}) AddTexts(rep, {{kDe, text}, {kSv, text}});

  // German sorts ä next to a, while Swedish has it as a letter after z. The same four texts thus
  // end with "zebra" in one index and with "äpple" in the other.
  EXPECT_THAT(TextsOf(rep->GetIndex(0), kDe), ElementsAre(u"apple", u"Apple", u"äpple", u"zebra"));
  EXPECT_THAT(TextsOf(rep->GetIndex(1), kSv), ElementsAre(u"apple", u"Apple", u"zebra", u"äpple"));
  // Record numbers follow the first language.
  EXPECT_EQ(rep->GetRecord(2)->Get(kSv), u"äpple");
  // Four records have the numbers 0 to 3. A number outside them gives an empty pointer, whereas
  // GetIndex throws for an index that is not there.
  EXPECT_FALSE(rep->GetRecord(4));
  EXPECT_FALSE(rep->GetRecord(-1));
}

TEST_F(RepositoryModelTest, FindInsertPosTreatsEveryLineBreakAsOneLF) {
  const auto rep = MakeInterfaced<TUVORepository>();
  AddTexts(rep, {{kEn, u"a\r\nb"}});
  AddTexts(rep, {{kEn, u"c"}});
  Integer pos = -1;
  for (const char16_t* text : {u"a\r\nb", u"a\nb", u"a\rb"}) {
    EXPECT_TRUE(rep->FindInsertPos(text, kEn, pos)) << StringToUtf8(text);
    EXPECT_EQ(pos, 0);
  }
  // For a text that is not found, the position is where it would go: "b" belongs after the text
  // that starts with "a" at 0 and before "c", hence 1.
  EXPECT_FALSE(rep->FindInsertPos(u"b", kEn, pos));
  EXPECT_EQ(pos, 1);
  // French has no index here, so there is nothing to search: the answer is false and the position
  // is set to 0 instead of keeping the 1 from before.
  EXPECT_FALSE(rep->FindInsertPos(u"a", u"fr-FR", pos));
  EXPECT_EQ(pos, 0);
}

TEST_F(RepositoryModelTest, NewRecordsStandFirstAndEqualTextsNewestFirst) {
  const auto rep = MakeInterfaced<TUVORepository>();
  AddTexts(rep, {{kEn, u"b"}});
  const auto older = AddTexts(rep, {{kEn, u"same"}});
  const auto newer = AddTexts(rep, {{kEn, u"same"}});
  const auto blank = rep->AddRecord();

  // A record without text sorts before the others. The order is now blank, "b", newer, older,
  // which gives the numbers 2 and 3 below.
  EXPECT_EQ(rep->GetRecord(0), blank);
  EXPECT_EQ(rep->GetRecord(2), newer);
  EXPECT_EQ(rep->GetRecord(3), older);
  Integer pos = -1;
  EXPECT_TRUE(rep->FindInsertPos(u"same", kEn, pos));
  EXPECT_EQ(pos, 2) << "the first of the equal texts";
  // FindInsertPos goes by text and stops at the first of the equal ones, while FindRecord looks
  // for this very record and so passes the newer one.
  EXPECT_TRUE(rep->FindRecord(older, kEn, pos));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(rep->GetIndex(0)->IndexOf(older), 3);
}

// Among equal texts the record whose text changed last stands first, also
// when its new text compares equal to its old one; a new language's index
// takes the record order of the first language.
TEST_F(RepositoryModelTest, EqualTextsStandLastChangedFirst) {
  const auto rep = MakeInterfaced<TUVORepository>();
  const auto recordsOf = [](const ComPtr<IUVORepositoryIndex>& Index) {
    std::vector<ComPtr<IUVORepositoryRecord>> records;
    for (Integer i = 0; i < Index->GetCount(); ++i) records.push_back(Index->GetR(i));
    return records;
  };
  const auto first = AddTexts(rep, {{kEn, u"a\r\nb"}});
  const auto second = AddTexts(rep, {{kEn, u"other"}});
  // CR LF and LF compare as equal, so second leaves its place as "other" and lands among the texts
  // equal to first's, in front of it.
  second->Put(kEn, u"a\nb");
  EXPECT_THAT(recordsOf(rep->GetIndex(0)), ElementsAre(second, first));
  // The new text differs from the old one in its characters though it compares equal. That counts
  // as a change and brings the record to the front.
  first->Put(kEn, u"a\nb");
  EXPECT_THAT(recordsOf(rep->GetIndex(0)), ElementsAre(first, second));
  Integer pos = -1;
  EXPECT_TRUE(rep->FindInsertPos(u"a\r\nb", kEn, pos));
  EXPECT_EQ(pos, 0);
  EXPECT_TRUE(rep->FindRecord(second, kEn, pos));
  EXPECT_EQ(pos, 1);

  const auto blank = rep->AddRecord();
  // All three records have an empty German text at this point, so the text gives no order and the
  // one of the English index is taken over.
  rep->AddLanguage(kDe);
  EXPECT_THAT(recordsOf(rep->GetIndex(1)), ElementsAre(blank, first, second));
  // First is put after second and therefore ends up before it; the blank record keeps its empty
  // text and stays at the front.
  second->Put(kDe, u"x");
  first->Put(kDe, u"x");
  EXPECT_THAT(recordsOf(rep->GetIndex(1)), ElementsAre(blank, first, second));
  // Putting the same "x" again would be no change at all. The way through "X" makes it one, and
  // second moves ahead of first.
  second->Put(kDe, u"X");
  second->Put(kDe, u"x");
  EXPECT_THAT(recordsOf(rep->GetIndex(1)), ElementsAre(blank, second, first));
  EXPECT_THAT(recordsOf(rep->GetIndex(0)), ElementsAre(blank, first, second)) << "other languages keep their order";
  for (const auto& rec : {blank, first, second}) {
    EXPECT_TRUE(rep->FindRecord(rec, kDe, pos));
    EXPECT_EQ(rep->GetIndex(1)->GetR(pos), rec);
  }
}

TEST_F(RepositoryModelTest, ManyEqualTextsKeepExactPlaces) {
  // A new language gives every record the same empty text: each record must
  // still be found at its own place, and deleting one removes exactly it.
  const auto rep = MakeInterfaced<TUVORepository>();
  std::vector<ComPtr<IUVORepositoryRecord>> records;
  // 3000 records share 50 English texts, which makes runs of 60 equal ones.
  for (int i = 0; i < 3000; ++i) records.push_back(AddTexts(rep, {{kEn, u"text " + IntToStr(i % 50)}}));
  rep->AddLanguage(kDe);
  std::mt19937 random(7);
  std::shuffle(records.begin(), records.end(), random);
  // Half of the records, picked by the shuffle, get a German text. The other 1500 keep the empty
  // one and form a long run of equals at the start of the German index.
  for (std::size_t i = 0; i < records.size(); i += 2) records[i]->Put(kDe, u"Text " + IntToStr(Integer(i % 97)));

  for (Integer lang = 0; lang < 2; ++lang) {
    const auto index = rep->GetIndex(lang);
    const String tag = rep->GetLangList()->GetLang(lang);
    const auto texts = TextsOf(index, tag);
    // Compares neighbours in the index's own locale. Equal texts pass, since the comparison asks
    // for strictly less.
    EXPECT_TRUE(std::ranges::is_sorted(
        texts, [&](const String& a, const String& b) { return UVOWideCompareStr(LangTagToLCID(tag), a, b) < 0; }));
    for (const auto& rec : records) {
      Integer pos = -1;
      ASSERT_TRUE(rep->FindRecord(rec, tag, pos));
      ASSERT_EQ(index->GetR(pos), rec);
    }
  }
  Integer pos = -1;
  // A record with an odd number got no German text above, so this one stands somewhere in the run
  // of empty texts. Record 3 stands in the same run and must survive the deletion.
  ASSERT_TRUE(rep->FindRecord(records[1], kEn, pos));
  rep->DeleteRecord(pos);
  EXPECT_EQ(rep->GetRecCount(), 2999);
  EXPECT_EQ(rep->GetIndex(1)->IndexOf(records[1]), -1);
  EXPECT_NE(rep->GetIndex(1)->IndexOf(records[3]), -1);
}

TEST_F(RepositoryModelTest, TextsThatDifferInTheirMarksAloneKeepExactPlaces) {
  // Every text of up to four letters, hyphens and apostrophes, twice: many
  // texts share their text without marks, which only the collator orders.
  std::vector<String> texts = {u""};
  for (std::size_t from = 0; texts.back().size() < 4; ++from)
    for (const Char c : {u'a', u'-', u'\''}) texts.push_back(texts[from] + c);
  texts.insert(texts.end(), texts.begin(), texts.end());
  std::mt19937 random(5);
  std::shuffle(texts.begin(), texts.end(), random);

  // The same texts reach an index in two ways: here record by record, each going to its searched
  // place, and below by loading a file, where they are sorted together. Both must give one order.
  const auto placed = MakeInterfaced<TUVORepository>();
  std::vector<ComPtr<IUVORepositoryRecord>> records;
  for (const String& text : texts) records.push_back(AddTexts(placed, {{kEn, text}}));
  const String file = dir_.File(u"marks.tmx");
  placed->SaveAs(file);
  const auto read = MakeInterfaced<TUVORepository>();
  read->LoadFromFile(file);

  std::vector<String> sorted = texts;
  // 0x0409 is the LCID of en-US, so the expected order comes from the same comparison as the
  // English index.
  std::ranges::stable_sort(sorted,
                           [](const String& a, const String& b) { return UVOWideCompareStr(0x0409, a, b) < 0; });
  EXPECT_EQ(TextsOf(placed->GetIndex(0), kEn), sorted) << "placed one by one";
  EXPECT_EQ(TextsOf(read->GetIndex(0), kEn), sorted) << "sorted at once";
  for (const auto& rec : records) {
    Integer pos = -1;
    ASSERT_TRUE(placed->FindRecord(rec, kEn, pos));
    EXPECT_EQ(placed->GetIndex(0)->GetR(pos), rec);
    const String text = rec->Get(kEn);
    EXPECT_TRUE(placed->FindInsertPos(text, kEn, pos));
    EXPECT_EQ(sorted[static_cast<std::size_t>(pos)], text);
    // Texts occur more than once, so finding an equal one is not enough: the entry before the
    // position has to be a different text.
    EXPECT_TRUE(pos == 0 || sorted[static_cast<std::size_t>(pos) - 1] != text) << "the first of the equal texts";
  }
}

TEST(RepositoryBlockSequenceTest, BehavesAsAVector) {
  // Enough entries for many blocks, so that blocks split and empty.
  std::mt19937 random(11);
  TBlockSequence<int> sequence;
  std::vector<int> expected;
  for (int step = 0; step < 20000; ++step) {
    // Inserts come about twice as often as removals, so the sequence grows by roughly one entry in
    // three steps, to several thousand at the end. An empty one has nothing to extract and gets an
    // insert.
    const bool insert = expected.empty() || random() % 3 != 0;
    if (insert) {
      // The position may equal the count, which appends. Extract below stays under the count.
      const auto at = static_cast<Integer>(random() % (expected.size() + 1));
      sequence.Insert(at, step);
      expected.insert(expected.begin() + at, step);
    } else {
      const auto at = static_cast<Integer>(random() % expected.size());
      ASSERT_EQ(sequence.Extract(at), expected[static_cast<std::size_t>(at)]);
      expected.erase(expected.begin() + at);
    }
    // Comparing all entries costs time in proportion to their number, so it is done at one step in
    // a thousand. Wrong positions show up earlier through the values that Extract returns.
    if (step % 1000 == 0) {
      ASSERT_EQ(sequence.Count(), static_cast<Integer>(expected.size()));
      for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(sequence[static_cast<Integer>(i)], expected[i]);
    }
  }
  std::vector<int> visited;
  sequence.ForEach([&](int value) { visited.push_back(value); });
  EXPECT_EQ(visited, expected);

  std::vector<int> sorted(5000);
  std::iota(sorted.begin(), sorted.end(), 0);
  sequence.Assign(sorted);
  // The entries are 0 to 4999, so the partition point is the number of entries below the value: 0
  // for -1, 2500 for 2500, and 5000, the count, for 9999.
  for (const int value : {-1, 0, 1, 1023, 1024, 2500, 4999, 5000, 9999})
    EXPECT_EQ(sequence.PartitionPoint([&](int entry) { return entry < value; }), std::clamp(value, 0, 5000));
  sequence.Clear();
  EXPECT_EQ(sequence.Count(), 0);
  // With no entries the answer is 0 even for a condition that holds for everything.
  EXPECT_EQ(sequence.PartitionPoint([](int) { return true; }), 0);
}

TEST_F(RepositoryModelTest, NotifierHearsEachChangeInItsSlot) {
  const auto rep = MakeInterfaced<TUVORepository>();
  const auto notifier = MakeInterfaced<TRecordingNotifier>(kEn);
  rep->SetNotifier(notifier);

  // The notifier is set before the first language exists, so that this addition is heard too; it
  // arrives between a BeginUpdate and an EndUpdate.
  rep->AddLanguage(kEn);
  const auto rec = rep->AddRecord();
  rec->Put(kEn, u"Hello");
  // The same text again is no change and brings no event. Neither does adding the language below
  // in another spelling, since it is there already.
  rec->Put(kEn, u"Hello");
  rep->AddLanguage(u"EN-us");
  rep->BeginUpdate();
  // Between BeginUpdate and EndUpdate the events of single records are held back and not delivered
  // later: the log has the two brackets with nothing in between.
  AddTexts(rep, {{kEn, u"quiet"}});
  rep->DeleteRecord(1);
  rep->EndUpdate();
  // "Hello" is at 0 again since "quiet" at 1 was deleted. Its text appears in the log, so the
  // record can still be read when RecordDeleted arrives.
  rep->DeleteRecord(0);
  rep->DeleteLanguage(kEn);

  EXPECT_THAT(notifier->Events,
              ElementsAre(u"BeginUpdate", u"LanguageAdded en-US", u"EndUpdate", u"RecordAdded ", u"RecordChanging ",
                          u"RecordChanged Hello", u"BeginUpdate", u"EndUpdate", u"RecordDeleted Hello", u"BeginUpdate",
                          u"LanguageDeleted en-US", u"EndUpdate"));
  EXPECT_EQ(rep->GetNotifier(), ComPtr<IUVORepositoryNotifier>(notifier));
}

TEST_F(RepositoryModelTest, IndexMovePlacesTheRecordBeforeTheEntryAtNewPos) {
  const auto rep = MakeInterfaced<TUVORepository>();
  for (const char16_t* text : {u"d", u"c", u"b", u"a"}) AddTexts(rep, {{kEn, text}});
  const auto index = rep->GetIndex(0);
  // Position 3 is counted before the move: "a" leaves 0 and goes in front of "d", which stood at
  // 3, and so ends up at 2.
  index->Move(0, 3);
  EXPECT_THAT(TextsOf(index, kEn), ElementsAre(u"b", u"c", u"a", u"d"));
  index->Move(2, 0);
  EXPECT_THAT(TextsOf(index, kEn), ElementsAre(u"a", u"b", u"c", u"d"));
  // Four entries have the positions 0 to 3. A source of 4 or a target of 5 is ignored and the
  // order stays as it was.
  index->Move(4, 0);
  index->Move(0, 5);
  EXPECT_THAT(TextsOf(index, kEn), ElementsAre(u"a", u"b", u"c", u"d"));
}

TEST_F(RepositoryModelTest, DeletingARecordMovedOutOfPlaceTakesItFromEveryIndex) {
  const auto rep = MakeInterfaced<TUVORepository>();
  for (const char16_t* text : {u"d", u"c", u"b", u"a"}) AddTexts(rep, {{kEn, text}, {kDe, text}});
  // After the moves "a" stands at 2 in both indexes, between "c" and "d". A search that trusts the
  // sort order would miss it there, yet DeleteRecord has to take it out of both.
  rep->GetIndex(0)->Move(0, 3);
  rep->GetIndex(1)->Move(0, 3);
  rep->DeleteRecord(2);
  EXPECT_THAT(TextsOf(rep->GetIndex(0), kEn), ElementsAre(u"b", u"c", u"d"));
  EXPECT_THAT(TextsOf(rep->GetIndex(1), kDe), ElementsAre(u"b", u"c", u"d"));
  Integer pos = -1;
  EXPECT_FALSE(rep->FindInsertPos(u"a", kEn, pos));
  EXPECT_FALSE(rep->FindInsertPos(u"a", kDe, pos));
}

TEST_F(RepositoryModelTest, AListenerMayDeleteTheRecordThatIsChanging) {
  const auto rep = MakeInterfaced<TUVORepository>();
  const auto rec = AddTexts(rep, {{kEn, u"a"}});
  AddTexts(rep, {{kEn, u"b"}});
  const auto notifier = MakeInterfaced<TDeletingNotifier>(kEn);
  notifier->Rep = rep.get();
  rep->SetNotifier(notifier);
  // Put announces the change first, and the listener deletes the record during that call. Put must
  // then give up the change: "c" may not enter the index, and the record reads as empty.
  rec->Put(kEn, u"c");
  rep->SetNotifier(nullptr);
  EXPECT_THAT(TextsOf(rep->GetIndex(0), kEn), ElementsAre(u"b"));
  EXPECT_EQ(rec->Get(kEn), u"");
}

TEST_F(RepositoryModelTest, LanguagesAreFoundIgnoringCaseButVariantsByExactTag) {
  const auto rep = MakeInterfaced<TUVORepository>();
  const auto rec = AddTexts(rep, {{kEn, u"one"}});
  // The language is there under another spelling, so its number 0 is returned and none is added.
  EXPECT_EQ(rep->AddLanguage(u"EN-us"), 0);
  EXPECT_EQ(rep->GetLangList()->IndexOf(u"en-us"), 0);
  EXPECT_EQ(rep->GetLangList()->IndexOf(kDe), -1);
  // The list of languages ignores letter case, but a record looks for its variant by the exact tag
  // and finds nothing under this one.
  EXPECT_EQ(rec->Get(u"EN-us"), u"");
  // A text under the other spelling is a variant of its own and does not
  // move the record in the index.
  rec->Put(u"EN-us", u"zzz");
  EXPECT_EQ(rec->Get(kEn), u"one");
  Integer pos = -1;
  EXPECT_TRUE(rep->FindInsertPos(u"one", kEn, pos));
}

TEST_F(RepositoryModelTest, DeletingLanguagesRenumbersAndEmpties) {
  const auto rep = MakeInterfaced<TUVORepository>();
  AddTexts(rep, {{kEn, u"a"}, {kDe, u"z"}});
  AddTexts(rep, {{kEn, u"b"}, {kDe, u"y"}});
  // Taken before the deletions so that the document can be inspected once the records are gone.
  const auto body = rep->GetBody();

  rep->DeleteLanguage(u"fr-FR");
  // German moves up to number 0 and its index now gives the record numbers. "y" sorts before "z",
  // so the record that was "b" becomes record 0.
  rep->DeleteLanguage(kEn);
  EXPECT_EQ(rep->GetLangCount(), 1);
  EXPECT_EQ(rep->GetRecord(0)->Get(kDe), u"y") << "the second language now numbers the records";
  EXPECT_EQ(rep->GetRecord(0)->Get(kEn), u"") << "its variants are gone";

  // With the last language the last index goes, and with it the records, as they are counted and
  // numbered through an index.
  rep->DeleteLanguage(kDe);
  EXPECT_EQ(rep->GetRecCount(), 0);
  EXPECT_EQ(rep->GetLangCount(), 0);
  Integer units = 0;
  for (xml::TXMLNode unit = body.FirstChild(); unit; unit = unit.NextSibling()) ++units;
  EXPECT_EQ(units, 2) << "the units stay in the document";
  // No language is left, so even index 0 is out of range and raises the string list's error.
  EXPECT_THROW(rep->GetIndex(0), EStringListError);
  EXPECT_THROW(rep->GetLangList()->GetLang(0), EStringListError);
}

// The language is found whatever the letter case of the tag; its variants
// must go with it, or they come back as a language when the file is read.
TEST_F(RepositoryModelTest, DeletingALanguageByAnotherSpellingRemovesItsVariants) {
  const auto rep = MakeInterfaced<TUVORepository>();
  const auto rec = AddTexts(rep, {{kEn, u"one"}, {kDe, u"eins"}});
  const auto notifier = MakeInterfaced<TRecordingNotifier>(kEn);
  rep->SetNotifier(notifier);
  // The event below carries the tag as the repository stores it, "de-DE", not the spelling passed
  // in here.
  rep->DeleteLanguage(u"DE-de");
  rep->SetNotifier(nullptr);
  EXPECT_EQ(rep->GetLangCount(), 1);
  EXPECT_EQ(rec->Get(kDe), u"");
  EXPECT_THAT(notifier->Events, ElementsAre(u"BeginUpdate", u"LanguageDeleted de-DE", u"EndUpdate"));

  const String file = dir_.File(u"deleted.tmx");
  rep->SaveAs(file);
  const auto read = MakeInterfaced<TUVORepository>();
  read->LoadFromFile(file);
  EXPECT_EQ(read->GetLangCount(), 1);
  EXPECT_EQ(read->GetRecord(0)->Get(kDe), u"");
}

TEST_F(RepositoryModelTest, RecordsAndIndexesOutliveTheirRemoval) {
  auto rep = MakeInterfaced<TUVORepository>();
  const auto kept = AddTexts(rep, {{kEn, u"kept"}, {kDe, u"behalten"}});
  const auto deleted = AddTexts(rep, {{kEn, u"deleted"}});
  const auto germanIndex = rep->GetIndex(1);

  // "deleted" sorts before "kept" and so has the number 0, although it was added second.
  rep->DeleteRecord(0);
  EXPECT_EQ(deleted->Get(kEn), u"") << "a deleted record reads as empty";
  // Writing to a record that is out of the repository has no effect: it is not taken back in, and
  // the count stays 1.
  deleted->Put(kEn, u"ignored");
  deleted->SetContext(u"ignored");
  EXPECT_EQ(rep->GetRecCount(), 1);
  Integer pos = -1;
  EXPECT_FALSE(rep->FindRecord(deleted, kEn, pos));

  rep->DeleteLanguage(kDe);
  // An index held beyond the deletion of its language acts as an empty one: no entries, an empty
  // pointer for a position and -1 for a record.
  EXPECT_EQ(germanIndex->GetCount(), 0);
  EXPECT_FALSE(germanIndex->GetR(0));
  EXPECT_EQ(germanIndex->IndexOf(kept), -1);

  // New drops the records as well, and a reference still held then reads as empty, just as after
  // DeleteRecord.
  rep->New();
  EXPECT_EQ(kept->Get(kEn), u"");
  const auto orphan = AddTexts(rep, {{kEn, u"orphan"}});
  // Gives up the test's reference to the repository while a record is still held. From here on the
  // record may not reach back into it, for reading or for writing.
  rep.Reset();
  EXPECT_EQ(orphan->Get(kEn), u"");
  orphan->Put(kEn, u"still harmless");
}

TEST_F(RepositoryModelTest, DeletingARecordWithoutUnitLeavesTheDocumentAlone) {
  const auto rep = MakeInterfaced<TUVORepository>();
  AddTexts(rep, {{kEn, u"with unit"}});
  rep->AddRecord();
  // The record without text stands at 0 and has no unit in the document. Deleting it must not take
  // the unit of "with unit" in its place.
  rep->DeleteRecord(0);
  EXPECT_EQ(rep->GetRecCount(), 1);
  EXPECT_EQ(rep->GetRecord(0)->Get(kEn), u"with unit");
  // Position 5 is outside the index, and the call changes nothing.
  rep->DeleteRecord(5);
  EXPECT_EQ(rep->GetRecCount(), 1);
}

TEST_F(RepositoryModelTest, RecordsAddedBeforeAnyLanguageJoinTheFirstIndex) {
  const auto rep = MakeInterfaced<TUVORepository>();
  // There is no language yet and thus no index to stand in. The record is kept, and the index made
  // for the English text below takes it in.
  const auto first = rep->AddRecord();
  const auto second = AddTexts(rep, {{kEn, u"b"}});
  EXPECT_EQ(rep->GetRecCount(), 2);
  // The first text sorts the record anew: without text it would stand before "b", with "c" it goes
  // behind.
  first->Put(kEn, u"c");
  EXPECT_THAT(TextsOf(rep->GetIndex(0), kEn), ElementsAre(u"b", u"c"));
}

TEST_F(RepositoryModelTest, ReadingARecordGivesItAUnit) {
  const auto rep = MakeInterfaced<TUVORepository>();
  rep->AddLanguage(kEn);
  const auto rec = rep->AddRecord();
  // Adding a record leaves the document untouched. The unit comes with the first access, even if
  // that is just a read, so this check has to precede the Get below.
  EXPECT_FALSE(rep->GetBody().HasChildNodes());
  EXPECT_EQ(rec->Get(kEn), u"");
  EXPECT_TRUE(rep->GetBody().FirstChild().AsElement().NameEquals(u"tu"));
}

TEST_F(RepositoryModelTest, TheRepositoryAnswersForItsLanguageList) {
  const auto rep = MakeInterfaced<TUVORepository>();
  AddTexts(rep, {{kEn, u"a"}, {kDe, u"b"}});
  const ComPtr<IUVORepository> intf = rep;
  const auto langs = intf.Query<IUVORepositoryLangList>();
  const auto indexes = intf.Query<IUVORepositoryIndexList>();
  ASSERT_TRUE(langs);
  ASSERT_TRUE(indexes);
  EXPECT_EQ(langs->GetCount(), 2);
  EXPECT_EQ(indexes->IndexOf(rep->GetIndex(1)), 1);
  EXPECT_EQ(indexes->IndexOf(nullptr), -1);
  // An index that was never part of the repository is answered like a null one, with -1.
  EXPECT_EQ(indexes->IndexOf(MakeInterfaced<TUVORepositoryIndex>(nullptr, kEn, 0)), -1);
  // The way back leads to the same pointer, so a caller may compare references whichever interface
  // they were got through.
  EXPECT_EQ(langs.Query<IUVORepository>(), intf) << "the list shares the repository's identity";
}

TEST_F(RepositoryModelTest, AnUnknownTagSortsInTheUsersLocale) {
  const auto rep = MakeInterfaced<TUVORepository>();
  for (const char16_t* text : {u"b", u"a"}) AddTexts(rep, {{u"xx-YY", text}});
  EXPECT_THAT(TextsOf(rep->GetIndex(0), u"xx-YY"), ElementsAre(u"a", u"b"));
  // The settings are pinned to en-US, which stands in for the unknown tag in the sorting as well
  // as in the name shown for the language.
  EXPECT_EQ(rep->GetLangList()->GetLangName(0), u"English (United States)");
}

}  // namespace
}  // namespace uvobase
