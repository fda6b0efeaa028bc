/*
 * Checks a string queue and several list classes that attach integers, objects or further strings
 * to their entries. Most tests fill a list, change it through its own methods and compare the
 * whole content, so that entries which should stay untouched are checked too. Two concerns run
 * through them: who frees the objects attached to entries, also when an insertion fails, and
 * whether a lookup heeds letter case, which differs between the classes.
 */
#include "translation/model/uvoutils_lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "testing/strings.h"

namespace uvobase {
namespace {

using testing::LinesOf;

constexpr Integer kMaxInt = std::numeric_limits<Integer>::max();
constexpr Integer kMinInt = std::numeric_limits<Integer>::min();

TEST(UVOStringQueTest, PopsInPushOrderAndQueuesDuplicatesWhateverTheRule) {
  TUVOStringQue que;
  EXPECT_TRUE(que.IsEmpty());
  EXPECT_FALSE(que.AllowDuplicates());
  // The flag is stored and can be read back, but Push does not consult it: the second "A" is
  // queued although duplicates are off.
  que.SetAllowDuplicates(false);
  for (const String s : {u"A", u"B", u"A"}) que.Push(s);
  EXPECT_FALSE(que.IsEmpty());
  EXPECT_EQ(que.Pop(), u"A");
  EXPECT_EQ(que.Pop(), u"B");
  EXPECT_EQ(que.Pop(), u"A");
  // Popping once more than was pushed does not raise.
  EXPECT_EQ(que.Pop(), u"");
  EXPECT_TRUE(que.IsEmpty());

  que.SetAllowDuplicates(true);
  EXPECT_TRUE(que.AllowDuplicates());
  que.Push(u"C");
  que.Clear();
  EXPECT_TRUE(que.IsEmpty());
}

TEST(UVOIntegerListTest, KeepsSignedValuesAndFindsTheFirstEqualOne) {
  TUVODirtyList list;
  for (const Integer v : {7, -1, kMinInt, 7, kMaxInt}) list.Add(v);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.GetInteger(1), -1);
  EXPECT_EQ(list.GetInteger(2), kMinInt);
  EXPECT_EQ(list.GetInteger(4), kMaxInt);
  EXPECT_EQ(list.IndexOf(7), 0);
  EXPECT_EQ(list.IndexOf(kMaxInt), 4);
  EXPECT_EQ(list.IndexOf(8), -1);
  // Overwriting the first 7 moves the answer for 7 to its next occurrence, at index 3, so IndexOf
  // must search the current values.
  list.SetInteger(0, 8);
  EXPECT_EQ(list.IndexOf(7), 3);
  EXPECT_THROW(list.GetInteger(5), EListError);
}

std::vector<Integer> IntsOf(const TUVOStringIntegerList& list) {
  std::vector<Integer> values;
  for (Integer i = 0; i < list.Count(); ++i) values.push_back(list.GetInt(i));
  return values;
}

// The comparison is strict: with pos 10 and delta -3, the value 10 stays and 11 becomes 8. The
// last row needs addition that wraps from the largest Integer to the smallest; plain signed
// addition would be undefined behaviour in C++.
TEST(UVOStringIntegerListTest, AdjustListShiftsOnlyValuesAbovePos) {
  struct Case {
    const char* what;
    std::vector<Integer> values;
    Integer pos, delta;
    std::vector<Integer> expected;
  };
  const Case cases[] = {
      {"no delta", {5, 10, 11}, 10, 0, {5, 10, 11}},
      {"negative delta", {5, 10, 11}, 10, -3, {5, 10, 8}},
      {"positive delta", {-4, 0, 3}, -1, 2, {-4, 2, 5}},
      {"wraps around", {kMaxInt}, 0, 1, {kMinInt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TUVOStringIntegerList list;
    for (const Integer v : c.values) {
      const Integer expectedIndex = list.Count();
      EXPECT_EQ(list.AddItem(u"s", v), expectedIndex);
    }
    list.AdjustList(c.pos, c.delta);
    EXPECT_EQ(IntsOf(list), c.expected);
  }
}

// An entry object that records when it is freed.
class TTracked : public TObject {
 public:
  // Keeps a reference to the caller's vector, which must therefore outlive every list that holds
  // such an object.
  TTracked(int id, std::vector<int>& freed) : id_(id), freed_(freed) {}
  ~TTracked() override { freed_.push_back(id_); }

 private:
  int id_;
  std::vector<int>& freed_;
};

TEST(UVOStringObjectListTest, FreesEntryObjectsOnDeleteClearAndDestruction) {
  std::vector<int> freed;
  {
    TUVOStringObjectList list;
    // The list takes ownership of each object passed in, so the test never deletes one itself.
    for (int id = 0; id < 4; ++id) list.AddObject(u"s", new TTracked(id, freed));
    list.Add(u"without object");
    list.Delete(1);
    EXPECT_EQ(freed, (std::vector<int>{1}));

    // After Delete(1) the ids 0, 2 and 3 remain, and clearing from the end frees them as 3, 2, 0.
    // The entry without an object is removed silently. Each event fires once for the whole Clear,
    // not once per entry.
    int changing = 0, changed = 0;
    list.OnChanging = [&](TObject*) { ++changing; };
    list.OnChange = [&](TObject*) { ++changed; };
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clearing deletes from the end, so it stays linear in the list's length.
    EXPECT_EQ(freed, (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);

    list.AddObject(u"s", new TTracked(4, freed));
    // Set after the last AddObject, so that just the destructor could trip them. They also replace
    // handlers that refer to changing and changed, which are declared after the list and so are
    // gone before it is destroyed.
    list.OnChanging = [](TObject*) { ADD_FAILURE() << "OnChanging while destroying"; };
    list.OnChange = [](TObject*) { ADD_FAILURE() << "OnChange while destroying"; };
  }
  EXPECT_EQ(freed, (std::vector<int>{1, 3, 2, 0, 4}));
}

// These classes can be created although some lookups have no implementation, so the error comes at
// the call and not from the compiler.
TEST(UVOStringObjectListTest, LookupsAreAbstractUntilASubclassDefinesThem) {
  TUVOStringPairList pairs;
  TUVOStringWideStringList wide;
  const std::vector<std::function<void()>> calls = {
      [&] { pairs.NextOf(u"a", -1); },
      [&] { wide.NextOf(u"a", -1); },
      [&] { wide.NumberOfResName(u"r"); },
  };
  for (const auto& call : calls) {
    // Caught by hand because the message is checked too; an exception of another type leaves the
    // loop and fails the test.
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const EAbstractError& e) {
      EXPECT_EQ(e.Message, u"Abstract Error");
    }
  }
}

std::vector<Integer> StartsOf(const TUVOStringIntPairList& list) {
  std::vector<Integer> starts;
  for (Integer i = 0; i < list.Count(); ++i) starts.push_back(list.GetStart(i));
  return starts;
}

TEST(UVOStringIntPairListTest, AdjustListMovesStartsAbovePosFromTheGivenIndex) {
  TUVOStringIntPairList list;
  for (const Integer start : {50, 150, 90, 120}) list.AddItem(u"n", u"r", start, 7, u"t");
  // Two conditions must hold, an index of at least 2 and a start above 100. So 150 stays because
  // it comes too early, 90 because it is too low, and 120 becomes 125. Sizes are not shifted.
  list.AdjustList(2, 100, 5);
  EXPECT_EQ(StartsOf(list), (std::vector<Integer>{50, 150, 90, 125}));
  EXPECT_EQ(list.GetSize(3), 7);
  list.AdjustList(0, 0, 0);
  EXPECT_EQ(StartsOf(list), (std::vector<Integer>{50, 150, 90, 125}));
}

TEST(UVOStringIntPairListTest, FindsNamesExactlyAndCountsResourceNames) {
  TUVOStringIntPairList list;
  EXPECT_EQ(list.AddItem(u"abc", u"R1", 1, 2, u"one"), 0);
  list.AddItem(u"Abc", u"R2", 3, 4, u"two");
  list.AddItem(u"abc", u"R1", 5, 6, u"three");

  EXPECT_EQ(list.IndexOf(u"Abc"), 1);
  EXPECT_EQ(list.IndexOf(u"ABC"), -1);
  // The search begins after the given index, so passing the last hit finds the next one. The
  // largest Integer must also be accepted, where adding 1 to get the starting index would
  // overflow.
  EXPECT_EQ(list.NextOf(u"abc", 0), 2);
  EXPECT_EQ(list.NextOf(u"abc", 2), -1);
  EXPECT_EQ(list.NextOf(u"abc", kMaxInt), -1);
  EXPECT_EQ(list.NumberOfResName(u"R1"), 2);
  EXPECT_EQ(list.NumberOfResName(u"r1"), 0);

  EXPECT_EQ(list.GetResName(1), u"R2");
  EXPECT_EQ(list.GetStr(2), u"three");
  list.SetResName(1, u"R3");
  list.SetStr(1, u"changed");
  list.SetSize(1, 9);
  list.SetStart(1, 8);
  const TUVOIntPair* pair = list.GetIntPair(1);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->ResName(), u"R3");
  EXPECT_EQ(pair->Str(), u"changed");
  EXPECT_EQ(pair->Size(), 9);
  EXPECT_EQ(pair->Start(), 8);
}

// An entry put in with plain Add has no pair. Asking for the pair gives null, but reading one of
// its fields raises the same exception type as an index out of range.
TEST(UVOStringIntPairListTest, FieldsOfAnEntryWithoutPairRaise) {
  TUVOStringIntPairList list;
  list.Add(u"plain");
  EXPECT_EQ(list.GetIntPair(0), nullptr);
  EXPECT_THROW(list.GetStart(0), EListError);
  EXPECT_THROW(list.GetStart(1), EListError);
}

TEST(UVOStringIntPairListTest, AFailingAddFreesTheNewPairAndLeavesTheListAsItWas) {
  TUVOStringIntPairList list;
  list.SetSorted(true);
  // The rule for duplicates takes effect because the list is sorted. With dupError the second "b"
  // raises; with dupIgnore AddItem returns the index of the existing entry, whose fields stay as
  // they were. In both cases the list has not taken the new pair.
  list.SetDuplicates(dupError);
  list.AddItem(u"b", u"R", 1, 1, u"first");
  EXPECT_THROW(list.AddItem(u"b", u"R", 2, 2, u"second"), EStringListError);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetStr(0), u"first");

  // A sorted list keeping its equal entry does not take the new pair either.
  list.SetDuplicates(dupIgnore);
  EXPECT_EQ(list.AddItem(u"b", u"R", 3, 3, u"third"), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetStr(0), u"first");
}

TEST(UVOStringPairListTest, PutCreatesTheEntryObjectOfAPlainEntry) {
  TUVOStringPairList list;
  list.Add(u"key");
  EXPECT_EQ(list.Get2(0), u"");
  EXPECT_EQ(list.GetResName(0), u"");
  // The entry object is made on the first write. The later PutResName must reuse it, or the value
  // stored here would be lost.
  list.Put2(0, u"value");
  EXPECT_NE(list.Objects(0), nullptr);
  EXPECT_EQ(list.Get2(0), u"value");
  EXPECT_EQ(list.GetResName(0), u"");
  list.PutResName(0, u"res");
  EXPECT_EQ(list.Get2(0), u"value");
  EXPECT_EQ(list.GetResName(0), u"res");

  list.Add(u"other");
  list.PutResName(1, u"res");
  EXPECT_EQ(list.Get2(1), u"");
  EXPECT_EQ(list.NumberOfResName(u"res"), 2);
  EXPECT_EQ(list.NumberOfResName(u"RES"), 0);
}

TEST(UVOStringPairListTest, AFailingAttachFreesTheNewObject) {
  TUVOStringPairList list;
  list.Add(u"key");
  // Attaching the new object to the entry fires OnChanging, so the throw comes when the object
  // exists but the list does not own it yet. The handler is set after Add, which is meant to
  // succeed.
  list.OnChanging = [](TObject*) { throw EListError(u"refused"); };
  EXPECT_THROW(list.Put2(0, u"value"), EListError);
  list.OnChanging = nullptr;
  EXPECT_EQ(list.Objects(0), nullptr);
}

TEST(UVOStringPairListTest, KeysAreFoundIgnoringCase) {
  TUVOStringPairList list;
  EXPECT_EQ(list.AddPair(u"abc", u"res", u"value"), 0);
  EXPECT_EQ(list.GetV(u"ABC"), u"value");
  EXPECT_EQ(list.GetV(u"missing"), u"");
  // An existing key keeps its first spelling and its resource name, and just the value changes; an
  // unknown key is appended. Resource names, by contrast, are counted with regard to case.
  list.SetV(u"Abc", u"changed");
  list.SetV(u"new", u"added");
  EXPECT_EQ(LinesOf(list), (testing::Lines{u"abc", u"new"}));
  EXPECT_EQ(list.Get2(0), u"changed");
  EXPECT_EQ(list.GetResName(0), u"res");
  EXPECT_EQ(list.Get2(1), u"added");
  EXPECT_EQ(list.GetResName(1), u"");
}

TEST(UVOStringWideStringListTest, KeepsAValuePerKeyFoundIgnoringCase) {
  TUVOStringWideStringList list;
  list.Add(u"plain");
  EXPECT_EQ(list.GetW(0), u"");
  list.PutW(0, u"made");
  EXPECT_EQ(list.GetW(0), u"made");
  EXPECT_EQ(list.AddPair(u"abc", u"value"), 1);
  EXPECT_EQ(list.GetV(u"ABC"), u"value");
  list.SetV(u"ABC", u"changed");
  list.SetV(u"new", u"added");
  EXPECT_EQ(LinesOf(list), (testing::Lines{u"plain", u"abc", u"new"}));
  EXPECT_EQ(list.GetW(1), u"changed");
  EXPECT_EQ(list.GetV(u"NEW"), u"added");
}

TEST(UVOWideStringListTest, WorksThroughItsInterface) {
  // The test holds just the interface pointer, whose reference count keeps the list alive and
  // frees it at the end.
  const ComPtr<IUVOWideStrings> strings = MakeInterfaced<TUVOWideStringList>().As<IUVOWideStrings>();
  EXPECT_EQ(strings->Add(u"a"), 0);
  EXPECT_EQ(strings->Add(u"b"), 1);
  strings->Put(0, u"c");
  EXPECT_EQ(strings->GetCount(), 2);
  EXPECT_EQ(strings->Get(0), u"c");
  EXPECT_EQ(strings->Get(1), u"b");
  EXPECT_THROW(strings->Get(2), EListError);
  EXPECT_THROW(strings->Put(-1, u"x"), EListError);
  strings->Clear();
  EXPECT_EQ(strings->GetCount(), 0);
}

TEST(UVOWideStringListTest, TrimListDropsBlankEntriesAndKeepsTheOthersAsTheyAre) {
  TUVOWideStringList list;
  // The three blank entries are adjacent on purpose useful: a forward loop that deletes one and
  // then steps on would skip the next. Control characters count as blank, and an entry that is
  // kept does not lose its outer blanks.
  for (const String s : {u"  x ", u"", u" \t", u"\x01\r\n", u"y"}) list.Add(s);
  list.TrimList();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), u"  x ");
  EXPECT_EQ(list.Get(1), u"y");
}

}  // namespace
}  // namespace uvobase
