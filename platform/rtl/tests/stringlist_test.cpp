/*
 * Exercises a string list as a sorted set, as a holder of objects, as a source of change events,
 * and as a reader and writer of delimited text. Tests fill a list, act on it and compare all its
 * lines with the expected ones, many of them through tables of cases. Settings such as sorting,
 * duplicates, delimiter and separator belong to the list and affect the calls made after them, so
 * their order in a test matters. The last test covers ExtractStrings, whose splitting rules differ
 * from those of the list.
 */
#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/tests/counted.h"
#include "testing/pinnedsettings.h"
#include "testing/strings.h"

namespace rtl {
namespace {

using ::testing::Lines;
using ::testing::LinesOf;

// Goes through Add, so a sorted list would reorder the lines; sorting is therefore switched on
// after filling where the given order matters.
void Fill(TStrings& list, const Lines& lines) {
  list.Clear();
  for (const String& s : lines) list.Add(s);
}

// Passes only if the action throws E, or a type derived from it, with exactly this message. An
// exception of another type leaves the helper and fails the test.
template <class E>
void ExpectError(const std::function<void()>& action, const char16_t* message) {
  try {
    action();
    ADD_FAILURE() << "no exception";
  } catch (const E& e) {
    EXPECT_EQ(e.Message, message);
  }
}

// Comparisons ignore case as in English.
class StringListTest : public ::testing::Test {
  ::testing::PinnedSettings pinned_;
};

// --- Adding, sorting and duplicates ---

TEST_F(StringListTest, SortedListsApplyDuplicatesUnsortedListsIgnoreThem) {
  struct Case {
    TDuplicates duplicates;
    bool sorted;
    Lines expected;
  };
  // The lines go in as b, c, B, a. In a sorted list B equals b, so dupIgnore drops it and
  // dupAccept keeps it; unsorted lists keep it even under dupError.
  const Case cases[] = {
      {dupIgnore, true, {u"a", u"b", u"c"}},
      {dupAccept, true, {u"a", u"B", u"b", u"c"}},  // a duplicate goes before its equals
      {dupIgnore, false, {u"b", u"c", u"B", u"a"}},
      {dupError, false, {u"b", u"c", u"B", u"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duplicates " << c.duplicates << (c.sorted ? " sorted" : " unsorted"));
    TStringList list;
    list.SetDuplicates(c.duplicates);
    list.SetSorted(c.sorted);
    for (const char16_t* s : {u"b", u"c", u"B", u"a"}) list.Add(s);
    EXPECT_EQ(LinesOf(list), c.expected);
  }

  TStringList list;
  list.SetSorted(true);
  // Add returns the index where the line ended up, so "a" gives 0 and moves the two others up.
  EXPECT_EQ(list.Add(u"m"), 0);
  EXPECT_EQ(list.Add(u"z"), 1);
  EXPECT_EQ(list.Add(u"a"), 0);
  EXPECT_EQ(list.Add(u"Z"), 2);  // ignored: the index of the one already there
  list.SetDuplicates(dupError);
  ExpectError<EStringListError>([&] { list.Add(u"M"); }, u"String list does not allow duplicates");
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"m", u"z"}));
}

TEST_F(StringListTest, SortedListsRefusePositionalChanges) {
  TStringList list;
  Fill(list, {u"c", u"a", u"b"});
  // Turning sorting on sorts the lines already present.
  list.SetSorted(true);
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b", u"c"}));
  for (auto action : std::vector<std::function<void()>>{[&] { list.Insert(0, u"x"); }, [&] { list.Put(0, u"x"); },
                                                        [&] { list.Move(0, 1); }})
    ExpectError<EStringListError>(action, u"Operation not allowed on sorted list");
  // The refused calls must not have changed anything before they raised.
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b", u"c"}));
}

TEST_F(StringListTest, LookupsIgnoreCaseUnlessCaseSensitive) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "unsorted");
    TStringList list;
    list.SetSorted(sorted);
    for (const char16_t* s : {u"Delta", u"alpha", u"Charlie", u"bravo"}) list.Add(s);
    const Integer charlie = list.IndexOf(u"CHARLIE");
    ASSERT_GE(charlie, 0);
    EXPECT_EQ(list.Strings(charlie), u"Charlie");
    EXPECT_EQ(list.IndexOf(u"echo"), -1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(u"CHARLIE"), -1);
    // In the sorted list Charlie stays at 2, behind alpha and bravo: case sensitivity does not put
    // capitals first.
    EXPECT_EQ(list.IndexOf(u"Charlie"), charlie);
  }

  TStringList sorted;
  sorted.SetSorted(true);
  for (const char16_t* s : {u"b", u"d", u"f"}) sorted.Add(s);
  // Find sets the index even when it fails, to the place where the line would be inserted; for "z"
  // that is 3, the count.
  Integer index = -1;
  EXPECT_TRUE(sorted.Find(u"D", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(sorted.Find(u"e", index));
  EXPECT_EQ(index, 2);  // where "e" would go
  EXPECT_FALSE(sorted.Find(u"z", index));
  EXPECT_EQ(index, 3);
}

TEST_F(StringListTest, SortAndCustomSort) {
  TStringList list;
  Fill(list, {u"ccc", u"a", u"BB", u"dddd"});
  // The callback gets indices into the list and returns a negative number if i goes first. For
  // "dddd" against "a" it gives 1 - 4 = -3, so longer lines come first.
  list.CustomSort([](TStringList& l, Integer i, Integer j) {
    return static_cast<Integer>(l.Strings(j).size()) - static_cast<Integer>(l.Strings(i).size());
  });
  EXPECT_EQ(LinesOf(list), (Lines{u"dddd", u"ccc", u"BB", u"a"}));
  list.Sort();
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"BB", u"ccc", u"dddd"}));
}

TEST_F(StringListTest, BadIndices) {
  TStringList list;
  Fill(list, {u"a", u"b"});
  // Valid indices are 0 and 1. Exchange and Move each get one good index as well, and the message
  // has to name the bad one.
  for (auto action : std::vector<std::function<void()>>{[&] { list.Strings(2); }, [&] { list.Put(2, u"x"); },
                                                        [&] { list.PutObject(2, nullptr); }, [&] { list.Delete(2); },
                                                        [&] { list.Exchange(0, 2); }, [&] { list.Move(2, 0); }})
    ExpectError<EStringListError>(action, u"List index out of bounds (2)");
  ExpectError<EStringListError>([&] { list.Objects(-1); }, u"List index out of bounds (-1)");
  ExpectError<EStringListError>([&] { list.Insert(3, u"x"); }, u"List index out of bounds (3)");
  list.Insert(2, u"c");  // at the end is fine
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b", u"c"}));
}

// --- Objects ---

TEST_F(StringListTest, ObjectsFollowTheirStringsAndAreFreedOnlyWhenOwned) {
  int alive = 0;
  // These pointers own the objects, so the list below must not free them, neither in Delete nor
  // when it is destroyed.
  std::vector<std::unique_ptr<TCounted>> keep;
  for (int i = 0; i < 3; ++i) keep.push_back(std::make_unique<TCounted>(alive));
  {
    TStringList list;
    list.AddObject(u"x", keep[0].get());
    list.AddObject(u"y", keep[1].get());
    // The lines become w, x, y; the exchange makes them y, x, w and the move x, y, w, with each
    // object staying beside its string.
    list.InsertObject(0, u"w", keep[2].get());
    list.Exchange(0, 2);
    list.Move(0, 1);
    EXPECT_EQ(LinesOf(list), (Lines{u"x", u"y", u"w"}));
    EXPECT_EQ(list.Objects(1), keep[1].get());
    EXPECT_EQ(list.IndexOfObject(keep[2].get()), 2);
    list.Delete(0);
  }
  EXPECT_EQ(alive, 3);

  // Built with true, the list owns its objects: four more make seven alive, and Delete frees one
  // of them.
  auto owning = std::make_unique<TStringList>(true);
  for (int i = 0; i < 4; ++i) owning->AddObject(u"o", new TCounted(alive));
  owning->Delete(0);
  EXPECT_EQ(alive, 6);
  owning->Move(0, 2);  // moving keeps the object alive
  EXPECT_EQ(alive, 6);
  owning->Clear();
  EXPECT_EQ(alive, 3);
  owning->AddObject(u"o", new TCounted(alive));
  // Destroying the list frees what it still holds, just as Clear does.
  owning.reset();
  EXPECT_EQ(alive, 3);
}

TEST_F(StringListTest, AssignCopiesStringsAndObjects) {
  int alive = 0;
  TCounted object(alive);
  TStringList source;
  source.AddObject(u"a", &object);
  source.Add(u"b");
  TStringList target;
  target.Add(u"old");
  target.Assign(source);
  EXPECT_EQ(LinesOf(target), (Lines{u"a", u"b"}));
  EXPECT_EQ(target.Objects(0), &object);
  EXPECT_TRUE(target.Equals(source));
  // Equals tells "b" from "B", although lookups in the same list ignore case.
  target.Put(1, u"B");
  EXPECT_FALSE(target.Equals(source));
  // Assigning a list to itself must not clear it before copying.
  target.Assign(target);
  EXPECT_EQ(target.Count(), 2);

  // The message contains the run-time class names of both sides, so the name of this local type is
  // part of the expected text.
  struct TOther : TPersistent {};
  TOther other;
  ExpectError<EConvertError>([&] { target.Assign(other); }, u"Cannot assign a TOther to a TStringList");
}

// --- Change events ---

TEST_F(StringListTest, ChangeEventsFireOnceAroundAnUpdate) {
  TStringList list;
  int changing = 0;
  int changed = 0;
  TObject* sender = nullptr;
  list.OnChanging = [&](TObject*) { ++changing; };
  list.OnChange = [&](TObject* s) {
    ++changed;
    sender = s;
  };

  list.Add(u"a");
  list.Add(u"b");
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(sender, &list);

  changing = changed = 0;
  // Updates nest: the inner EndUpdate tells nothing, and the outer one reports the add, the delete
  // and the sort as a single change.
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add(u"c");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(changed, 0);
  list.Sort();
  list.EndUpdate();
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);

  changing = changed = 0;
  // Replacing the whole text counts as one change, however many lines it brings.
  list.SetText(u"x\r\ny\r\nz");
  list.SetCommaText(u"1,2");
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);

  changing = changed = 0;
  list.Clear();
  list.Clear();  // nothing to clear, nothing to tell
  EXPECT_EQ(changed, 1);
}

// --- Text forms ---

TEST_F(StringListTest, TextSplitsAtAnyLineBreakAndJoinsWithLineBreak) {
  struct Case {
    const char16_t* text;
    Lines lines;
  };
  // A final break ends the last line and does not start an empty one. Only CR LF in that order is
  // a single break, so "\n\r" leaves an empty line between its two halves.
  const Case cases[] = {
      {u"", {}},
      {u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
      {u"a\r\n", {u"a"}},
      {u"a\r\n\r\n", {u"a", u""}},
      {u"\n", {u""}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"  a \t", {u"  a \t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.text));
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines);
  }

  TStringList list;
  // The length 7 carries the view past the NUL, so it is SetText that has to stop there.
  list.SetText(StringView(u"a\nb\0c\nd", 7));  // text ends at a NUL
  EXPECT_EQ(LinesOf(list), (Lines{u"a", u"b"}));
  EXPECT_EQ(list.Text(), u"a\r\nb\r\n");

  // With a line break of its own the list no longer splits at CR LF, which stays inside the line.
  list.SetLineBreak(u"|");
  list.SetText(u"x|y\r\nz|");
  EXPECT_EQ(LinesOf(list), (Lines{u"x", u"y\r\nz"}));
  EXPECT_EQ(list.Text(), u"x|y\r\nz|");
}

TEST_F(StringListTest, CommaTextQuotesOnlyWhatNeedsIt) {
  struct Case {
    Lines lines;
    const char16_t* text;
  };
  // A single empty line is written as two quotes, since an empty text already means a list without
  // lines. With two or more lines the commas alone show the empty ones.
  const Case cases[] = {
      {{}, u""},
      {{u""}, u"\"\""},
      {{u"", u""}, u","},
      {{u"a", u"", u"b"}, u"a,,b"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"x,y", u"say \"hi\""}, u"\"x,y\",\"say \"\"hi\"\"\""},
      {{u" lead", u"trail\t", u"ünï"}, u"\" lead\",\"trail\t\",ünï"},
      {{u"a", u""}, u"a,"},
      {{u"", u"a"}, u",a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.text));
    TStringList list;
    Fill(list, c.lines);
    EXPECT_EQ(list.CommaText(), c.text);
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(LinesOf(back), c.lines);
  }
}

TEST_F(StringListTest, SetCommaTextSplitsAtCommasAndBlanks) {
  struct Case {
    const char16_t* text;
    Lines lines;
  };
  // A closing quote ends its item, so the b after "a" becomes a line of its own, and an open quote
  // runs to the end. After "a, " no empty line follows, whereas "a," in the test above gives one.
  const Case cases[] = {
      {u"  ", {}},      {u"a, b ,c", {u"a", u"b", u"c"}}, {u"a b", {u"a", u"b"}}, {u"\"a b\" , c", {u"a b", u"c"}},
      {u"a, ", {u"a"}}, {u"\"x\"\"y\"", {u"x\"y"}},       {u"\"open", {u"open"}}, {u"\"a\"b", {u"a", u"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.text));
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines);
  }
}

TEST_F(StringListTest, DelimitedTextUsesTheListsSettings) {
  TStringList list;
  list.SetDelimiter(u';');
  list.SetQuoteChar(u'\'');
  Fill(list, {u"a b", u"it's", u"c;d", u"e,f"});
  // Quoted are the lines with a blank, the quote character or the delimiter; a quote inside is
  // doubled, and the comma in "e,f" is ordinary here.
  EXPECT_EQ(list.DelimitedText(), u"'a b';'it''s';'c;d';e,f");
  // CommaText ignores the list's settings and keeps to the comma and the double quote.
  EXPECT_EQ(list.CommaText(), u"\"a b\",it's,c;d,\"e,f\"");

  // Strict splitting happens at the delimiter alone, so blanks need no quotes and are kept when
  // read back.
  list.SetStrictDelimiter(true);
  EXPECT_EQ(list.DelimitedText(), u"a b;'it''s';'c;d';e,f");
  TStringList back;
  back.SetDelimiter(u';');
  back.SetQuoteChar(u'\'');
  back.SetStrictDelimiter(true);
  back.SetDelimitedText(list.DelimitedText());
  EXPECT_EQ(LinesOf(back), LinesOf(list));
  back.SetDelimitedText(u" x ; y;");
  EXPECT_EQ(LinesOf(back), (Lines{u" x ", u" y", u""}));
}

TEST_F(StringListTest, NamesAndValues) {
  TStringList list;
  Fill(list, {u"Width=10", u"plain", u"Path=a=b", u"width=20"});
  EXPECT_EQ(list.Names(0), u"Width");
  // A line without a separator has neither name nor value; "Path=a=b" is split at its first
  // separator.
  EXPECT_EQ(list.Names(1), u"");
  EXPECT_EQ(list.ValueFromIndex(1), u"");
  EXPECT_EQ(list.ValueFromIndex(2), u"a=b");
  EXPECT_EQ(list.Values(u"WIDTH"), u"10");
  EXPECT_EQ(list.Values(u"missing"), u"");
  EXPECT_EQ(list.IndexOfName(u"path"), 2);
  EXPECT_EQ(list.IndexOfName(u"plain"), -1);

  // Replaces the first match as a whole, so "Width=10" becomes "width=30" and "width=20" stays. An
  // unknown name is appended, and an empty value removes the line.
  list.SetValues(u"width", u"30");
  list.SetValues(u"Height", u"5");
  list.SetValues(u"Path", u"");
  EXPECT_EQ(LinesOf(list), (Lines{u"width=30", u"plain", u"width=20", u"Height=5"}));

  list.SetNameValueSeparator(u':');
  list.Add(u"Key:v");
  EXPECT_EQ(list.Values(u"key"), u"v");
}

// --- ExtractStrings ---

TEST(ExtractStringsTest, SplitsAtSeparatorsAndKeepsQuotedPartsWhole) {
  struct Case {
    const char16_t* separators;
    const char16_t* whiteSpace;
    const char16_t* content;
    Lines items;
  };
  // Unlike CommaText, quotes stay in the items and empty items are dropped. White space is skipped
  // only before an item, so "  x  " gives "x  ". Line breaks separate whatever the separators are,
  // and inside one kind of quote the other kind is plain text.
  const Case cases[] = {
      {u",", u" ", u"a, b,,c", {u"a", u"b", u"c"}},
      {u",", u"", u",,,", {}},
      {u",", u"", u"", {}},
      {u" ", u"", u"12 3.5 \"my file.txt\"", {u"12", u"3.5", u"\"my file.txt\""}},
      {u",", u"", u"'x,y',z", {u"'x,y'", u"z"}},
      {u",", u"", u"a\"b,c\"d,e", {u"a\"b,c\"d", u"e"}},
      {u",", u"", u"\"it's, fine\",x", {u"\"it's, fine\"", u"x"}},
      {u";", u"", u"a\r\nb;c\rd", {u"a", u"b", u"c", u"d"}},
      {u",", u" ", u"  x  ,y", {u"x  ", u"y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.content));
    TStringList list;
    EXPECT_EQ(ExtractStrings(c.separators, c.whiteSpace, c.content, &list), static_cast<Integer>(c.items.size()));
    EXPECT_EQ(LinesOf(list), c.items);
  }
  // Without a list to fill the result is 0, although the text has two items.
  EXPECT_EQ(ExtractStrings(u",", u"", u"a,b", nullptr), 0);

  TStringList list;
  list.Add(u"kept");
  // The text ends at the NUL, so only "a" is found. It is added behind the line already there,
  // which the returned count leaves out.
  EXPECT_EQ(ExtractStrings(u",", u"", StringView(u"a\0,b", 4), &list), 1);
  EXPECT_EQ(LinesOf(list), (Lines{u"kept", u"a"}));
}

}  // namespace
}  // namespace rtl
