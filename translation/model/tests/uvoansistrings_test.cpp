/*
 * Checks the splitter AnsiExtractStrings and the narrow string list TAnsiStringList. The splitter
 * runs through a table of inputs and then through one input under two code pages, because the code
 * page decides which bytes form one character. The list tests cover text, sorting, adapters,
 * growth, delimited text, streams and change events. Code page and locale are process-wide
 * settings that a PinnedSettings object holds for its lifetime; a test that needs others declares
 * a further one inside the fixture's.
 */
#include "translation/model/uvoansistrings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/win/codepages.h"
#include "testing/pinnedsettings.h"
#include "testing/strings.h"
#include "testing/tempdir.h"

namespace uvobase {
namespace {

using AnsiLines = std::vector<std::string>;

// Reads by index rather than through the enumerator, so the enumerator has its own test and a
// fault there does not blur the others.
AnsiLines ItemsOf(const TAnsiStrings& list) {
  AnsiLines items;
  for (Integer i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
  return items;
}

// --- AnsiExtractStrings ---

struct ExtractCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  // A set of single characters, not one separating string. Line ends separate even when it is
  // empty.
  std::string separators;
  // Characters skipped at the start of an item; at its end they are kept.
  std::string whiteSpace;
  // A std::string rather than a C string, because some cases hold a NUL in the middle.
  std::string content;
  AnsiLines items;
};

class AnsiExtractStringsTest : public ::testing::TestWithParam<ExtractCase> {
 protected:
  ::testing::PinnedSettings pinned_;
};

TEST_P(AnsiExtractStringsTest, SplitsIntoItems) {
  const ExtractCase& c = GetParam();
  TAnsiStringList list;
  // An item already in the list shows that the splitter appends, and the return value counts just
  // the new ones. For "a,,b," the list ends as kept, a, b and the result is 2.
  list.Add("kept");
  const Integer added = AnsiExtractStrings(c.separators, c.whiteSpace, c.content, &list);
  AnsiLines expected{"kept"};
  expected.insert(expected.end(), c.items.begin(), c.items.end());
  EXPECT_EQ(ItemsOf(list), expected);
  EXPECT_EQ(added, static_cast<Integer>(c.items.size()));
}

// Quotes of either kind protect the separators inside them and stay part of the item. A doubled
// apostrophe closes the quoted part and opens it again, so 'it''s here' remains one item. The
// explicit lengths 7 and 9 carry the bytes behind the NUL into the content; a plain literal would
// stop there, and the cases would prove nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiExtractStringsTest,
    ::testing::Values(ExtractCase{"HeaderLineWithQuotedFileName",
                                  " ",
                                  "",
                                  "/*UVO: 5.0 40909.5 10 $00000409 \"C:\\My Files\\Main.pas\" */\r\n/*UVO: x */",
                                  {"/*UVO:", "5.0", "40909.5", "10", "$00000409", "\"C:\\My Files\\Main.pas\"", "*/",
                                   "/*UVO:", "x", "*/"}},
                      ExtractCase{"NoEmptyItemsBetweenSeparators", ",", "", "a,,b,", {"a", "b"}},
                      ExtractCase{"OnlySeparators", ",", "", ",,,", {}},
                      ExtractCase{"LeadingBlanksSkippedTrailingKept", ",", " ", "  a ,  b", {"a ", "b"}},
                      ExtractCase{"ApostrophesAndDoubledQuotes", " ", "", "'it''s here' x", {"'it''s here'", "x"}},
                      ExtractCase{"OtherQuoteInsideQuotes", " ", "", "\"a'b c\" d", {"\"a'b c\"", "d"}},
                      ExtractCase{"QuoteInsideAnItem", " ", "", "x\"a b\"y z", {"x\"a b\"y", "z"}},
                      ExtractCase{"LineEndsSeparate", "", "", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                      ExtractCase{"NulEndsTheText", " ", "", std::string("a b\0c d", 7), {"a", "b"}},
                      ExtractCase{"NulEndsAQuotedPart", " ", "", std::string("\"a b\0c\" d", 9), {"\"a b"}},
                      ExtractCase{"UnclosedQuoteRunsToTheEnd", " ", "", "a \"b c", {"a", "\"b c"}},
                      ExtractCase{"Empty", " ", "", "", {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(AnsiExtractStringsCodePageTest, StepsOverDoubleByteCharacters) {
  // In Shift-JIS the trail byte of 表 (0x95 0x5C) is a backslash.
  const std::string content = "\x95\x5c\\x\\\"\x95\x5c\"";
  TAnsiStringList list;
  {
    ::testing::PinnedSettings japanese({.AnsiCodePage = 932, .OEMCodePage = 932, .UserLCID = 0x0411});
    // The first two bytes are one character here, so its backslash byte does not separate. The
    // following backslash does, and the quoted part hides its own.
    EXPECT_EQ(AnsiExtractStrings("\\", "", content, &list), 3);
    EXPECT_EQ(ItemsOf(list), (AnsiLines{"\x95\x5c", "x", "\"\x95\x5c\""}));
  }
  // The splitter appends, so the items of the first run have to go.
  list.Clear();
  ::testing::PinnedSettings western;
  // Under a single-byte code page the second byte is a separator of its own, leaving the first
  // alone. The count is three both times, so only the items tell the two results apart.
  EXPECT_EQ(AnsiExtractStrings("\\", "", content, &list), 3);
  EXPECT_EQ(ItemsOf(list), (AnsiLines{"\x95", "x", "\"\x95\\\""}));
}

TEST(AnsiExtractStringsCodePageTest, NoListNoItems) {
  // Without a list to fill, the items are not counted either.
  EXPECT_EQ(AnsiExtractStrings(" ", "", "a b", nullptr), 0);
}

// --- TAnsiStringList ---

class TAnsiStringListTest : public ::testing::Test {
 protected:
  ::testing::PinnedSettings pinned_;
  TAnsiStringList list_;
};

TEST_F(TAnsiStringListTest, TextSplitsAtEveryLineEndAndJoinsWithCrLf) {
  // Set to show that Text takes no notice of it: splitting accepts LF, CR and CR LF, and joining
  // uses CR LF, also after the last line.
  list_.SetLineBreak("|");
  list_.SetText("one\ntwo\rthree\r\nfour");
  EXPECT_EQ(ItemsOf(list_), (AnsiLines{"one", "two", "three", "four"}));
  EXPECT_EQ(list_.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
  // The length covers the NUL and what follows it, and reading stops at that NUL. The blank line
  // gives an empty item, while the line end after b opens no further one.
  list_.SetText(std::string("a\r\n\r\nb\r\n\0c", 11));
  EXPECT_EQ(ItemsOf(list_), (AnsiLines{"a", "", "b"}));
}

TEST_F(TAnsiStringListTest, FindsItemsIgnoringCaseUnlessCaseSensitive) {
  list_.Add("Alpha");
  list_.Add("key=Value");
  EXPECT_EQ(list_.IndexOf("ALPHA"), 0);
  EXPECT_EQ(list_.IndexOfName("KEY"), 1);
  EXPECT_EQ(list_.Values("Key"), "Value");
  // Takes effect on lookups in the items already there.
  list_.SetCaseSensitive(true);
  EXPECT_EQ(list_.IndexOf("ALPHA"), -1);
  EXPECT_EQ(list_.IndexOf("Alpha"), 0);
}

TEST_F(TAnsiStringListTest, SortedListKeepsOrderAndAppliesDuplicates) {
  list_.SetSorted(true);
  for (const char* s : {"pear", "Apple", "fig", "apple"}) list_.Add(s);
  // The second apple equals the first when letter case is ignored, and by default a sorted list
  // drops such a duplicate.
  EXPECT_EQ(ItemsOf(list_), (AnsiLines{"Apple", "fig", "pear"}));
  list_.SetDuplicates(dupAccept);
  // An accepted duplicate goes in before its equal: FIG takes position 1 and moves fig to 2.
  EXPECT_EQ(list_.Add("FIG"), 1);
  EXPECT_EQ(list_.Count(), 4);
  list_.SetDuplicates(dupError);
  EXPECT_THROW(list_.Add("pear"), EStringListError);
  // A sorted list chooses the positions itself, so inserting at a given one is refused whatever
  // the text.
  EXPECT_THROW(list_.Insert(0, "x"), EStringListError);
}

TEST_F(TAnsiStringListTest, EnumeratorAndRangeForWalkTheStringsInOrder) {
  TAnsiStringList list;
  // The enumerator starts before the first item, so MoveNext has to be called before Current.
  TAnsiStringsEnumerator none = list.GetEnumerator();
  EXPECT_FALSE(none.MoveNext());
  for (const AnsiString& s : list) ADD_FAILURE() << "an empty list yields " << s;

  list.SetText("one\r\ntwo\r\nthree");
  TAnsiStringsEnumerator walk = list.GetEnumerator();
  AnsiLines walked;
  while (walk.MoveNext()) walked.push_back(walk.Current());
  EXPECT_EQ(walked, (AnsiLines{"one", "two", "three"}));
  // Once at the end, a further call keeps returning false.
  EXPECT_FALSE(walk.MoveNext());

  AnsiLines ranged;
  for (const AnsiString& s : list) {
    ranged.push_back(s);
    // Read at each step: a string added on the way is met too.
    if (s == "two") list.Add("four");
  }
  EXPECT_EQ(ranged, (AnsiLines{"one", "two", "three", "four"}));
}

// Records what a list tells it, and when it goes.
class TRecordingAdapter : public TInterfaced<IAnsiStringsAdapter> {
 public:
  // Holds a reference to the log, which must therefore outlive the adapter; the tests declare it
  // before the list.
  TRecordingAdapter(std::vector<std::string>& Log, std::string Name) : log_(Log), name_(std::move(Name)) {}
  ~TRecordingAdapter() override { log_.push_back(name_ + " freed"); }
  void ReferenceStrings(TAnsiStrings* S) override {
    // Reads the first string, so a list must hold at least one item when it takes this adapter on.
    log_.push_back(name_ + " takes " + (S ? S->Strings(0) : "nothing"));
  }
  void ReleaseStrings() override { log_.push_back(name_ + " lets go"); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST_F(TAnsiStringListTest, AnAdapterIsToldWhenTakenOnAndLetGo) {
  std::vector<std::string> log;
  {
    TAnsiStringList list;
    list.Add("first");
    list.SetStringsAdapter(MakeInterfaced<TRecordingAdapter>(log, "a"));
    EXPECT_TRUE(list.StringsAdapter());
    list.SetStringsAdapter(MakeInterfaced<TRecordingAdapter>(log, "b"));
    // The old adapter is told and freed before the new one hears of the list. That it is freed at
    // once shows that the list held the last reference.
    EXPECT_EQ(log, (std::vector<std::string>{"a takes first", "a lets go", "a freed", "b takes first"}));
    log.clear();
  }
  // Destroying the list lets go of its adapter in the same order as replacing it.
  EXPECT_EQ(log, (std::vector<std::string>{"b lets go", "b freed"}));

  TAnsiStringList list;
  list.Add("x");
  list.SetStringsAdapter(MakeInterfaced<TRecordingAdapter>(log, "c"));
  log.clear();
  list.SetStringsAdapter(nullptr);
  EXPECT_FALSE(list.StringsAdapter());
  EXPECT_EQ(log, (std::vector<std::string>{"c lets go", "c freed"}));
}

TEST_F(TAnsiStringListTest, BadIndexRaisesTheListIndexError) {
  list_.Add("a");
  try {
    list_.Strings(1);
    FAIL() << "no exception";
  } catch (const EStringListError& e) {
    // The message carries the index that was asked for.
    EXPECT_EQ(e.Message, u"List index out of bounds (1)");
  }
  EXPECT_THROW(list_.Delete(-1), EStringListError);
}

TEST_F(TAnsiStringListTest, CapacityGrowsByFourThenSixteenThenAQuarter) {
  std::vector<Integer> capacities;
  for (int i = 0; i < 100; ++i) {
    list_.Add("x");
    // Notes a capacity only when it differs from the last one noted.
    if (capacities.empty() || capacities.back() != list_.Capacity()) capacities.push_back(list_.Capacity());
  }
  // Up to 8 the list grows by 4, from 12 to 60 by 16, and beyond 64 by a quarter rounded down: 76
  // + 19 = 95, then 95 + 23 = 118.
  EXPECT_EQ(capacities, (std::vector<Integer>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
  // With 100 items a capacity of 99 would cut one off.
  EXPECT_THROW(list_.SetCapacity(99), EStringListError);
}

TEST_F(TAnsiStringListTest, DelimitedTextQuotesWhatNeedsIt) {
  for (const char* s : {"plain", "with blank", "say \"hi\"", "a,b", ""}) list_.Add(s);
  // Blanks, quotes and the delimiter call for quoting, and inner quotes are doubled. The empty
  // last item is written as nothing behind the final comma.
  EXPECT_EQ(list_.CommaText(), "plain,\"with blank\",\"say \"\"hi\"\"\",\"a,b\",");
  TAnsiStringList back;
  // The text now ends in two commas, which read back as two empty items.
  back.SetCommaText(list_.CommaText() + ",");
  EXPECT_EQ(ItemsOf(back), (AnsiLines{"plain", "with blank", "say \"hi\"", "a,b", "", ""}));

  list_.Clear();
  list_.Add("");
  // A single empty item is written as a pair of quotes, since an empty text could not be told from
  // a list without items.
  EXPECT_EQ(list_.DelimitedText(), "\"\"");
  list_.SetDelimiter(';');
  // In strict mode blanks neither separate items nor get trimmed.
  list_.SetStrictDelimiter(true);
  list_.SetDelimitedText(" a b ;c");
  EXPECT_EQ(ItemsOf(list_), (AnsiLines{" a b ", "c"}));
}

TEST_F(TAnsiStringListTest, WideStringsPassThroughTheAnsiCodePage) {
  ::testing::PinnedSettings chinese({.AnsiCodePage = 936, .OEMCodePage = 936, .UserLCID = 0x0804});
  list_.Add(u"中文");
  // Two bytes for each of the two characters in code page 936.
  EXPECT_EQ(list_.Strings(0), "\xd6\xd0\xce\xc4");
  TStringList wide;
  wide.Add(u"gone");
  // Assign replaces the earlier item instead of adding to it.
  wide.Assign(list_);
  EXPECT_EQ(testing::LinesOf(wide), testing::Lines{u"中文"});
  list_.Assign(wide);
  EXPECT_EQ(ItemsOf(list_), AnsiLines{"\xd6\xd0\xce\xc4"});
}

TEST_F(TAnsiStringListTest, StreamsAndFilesHoldTheRawBytes) {
  TStringStream stream(std::string_view("skip\xe9\r\nline"));
  // Loading starts at the stream's current position, so the first four bytes stay out of the list.
  stream.SetPosition(4);
  list_.LoadFromStream(stream);
  EXPECT_EQ(ItemsOf(list_), (AnsiLines{"\xe9", "line"}));

  TStringStream out;
  list_.SaveToStream(out);
  EXPECT_EQ(out.DataString(), "\xe9\r\nline\r\n");

  ::testing::PinnedSettings chinese({.AnsiCodePage = 936, .OEMCodePage = 936, .UserLCID = 0x0804});
  testing::ScopedTempDir dir;
  // The file name is narrow as well, so the Chinese code page has to be pinned before the name is
  // converted and while the file is written and read.
  const std::string name = win::StringToAnsi(dir.File(u"译文.txt"));
  list_.SaveToFile(name);
  EXPECT_TRUE(FileExists(dir.File(u"译文.txt")));
  TAnsiStringList loaded;
  loaded.LoadFromFile(name);
  EXPECT_TRUE(loaded.Equals(list_));
}

TEST_F(TAnsiStringListTest, ChangeEventsFireOnceAroundAnUpdate) {
  int changing = 0;
  int changed = 0;
  list_.OnChanging = [&](TObject*) { ++changing; };
  list_.OnChange = [&](TObject*) { ++changed; };
  list_.SetText("a\r\nb\r\nc");
  // Three lines come in, but the list reports the whole change with a single pair of events.
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  list_.Move(0, 2);
  // The item is taken out first and then put at position 2 of what remains.
  EXPECT_EQ(ItemsOf(list_), (AnsiLines{"b", "c", "a"}));
  EXPECT_EQ(changed, 2);
}

}  // namespace
}  // namespace uvobase
