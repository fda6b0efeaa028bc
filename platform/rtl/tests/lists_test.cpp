/*
 * Tests three list classes: TList with plain pointers, TObjectList with optional ownership, and
 * TInterfaceList with counted references. The first group reads the order of items back as small
 * numbers, the second watches a counter of living objects, and the third looks at reference counts
 * as well. Most expectations build on the state left by the lines before them, so a step added or
 * removed in the middle shifts the indices and counts that follow. Range errors go through one
 * helper that compares the whole message.
 */
#include "platform/rtl/lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "platform/rtl/intflist.h"
#include "platform/rtl/tests/counted.h"

namespace rtl {
namespace {

// The message is compared in full because it carries the rejected number, which shows which
// argument the list objected to. Exceptions of other types are not caught here and fail the
// calling test.
void ExpectListError(const std::function<void()>& action, const char16_t* message) {
  try {
    action();
    ADD_FAILURE() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, message);
  }
}

// --- TList ---

class ListTest : public ::testing::Test {
 protected:
  // Distinct addresses standing for items.
  int cells_[6] = {};
  // The index must lie between 0 and 5, the cells that exist.
  Pointer P(int i) { return &cells_[i]; }

  // Turns each item back into its cell number by pointer subtraction, which is valid only for
  // addresses within cells_. A null entry is shown as -1.
  std::vector<int> Order(const TList& list) {
    std::vector<int> order;
    for (Integer i = 0; i < list.Count(); ++i)
      order.push_back(list.Items(i) ? static_cast<int>(static_cast<int*>(list.Items(i)) - cells_) : -1);
    return order;
  }
};

TEST_F(ListTest, EditingOperations) {
  TList list;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Add(P(i)), i);
  // An index equal to the count is allowed and appends.
  list.Insert(4, P(4));
  list.Insert(0, P(5));
  EXPECT_EQ(Order(list), (std::vector<int>{5, 0, 1, 2, 3, 4}));
  // The target index counts after the item has been taken out: item 5 ends at position 3, with 0,
  // 1 and 2 moved up before it.
  list.Move(0, 3);
  EXPECT_EQ(Order(list), (std::vector<int>{0, 1, 2, 5, 3, 4}));
  list.Move(4, 1);
  EXPECT_EQ(Order(list), (std::vector<int>{0, 3, 1, 2, 5, 4}));
  list.Exchange(0, 5);
  EXPECT_EQ(Order(list), (std::vector<int>{4, 3, 1, 2, 5, 0}));
  // Remove reports the position the item had, or -1 if it wasn't there. Extract, further down,
  // returns the item itself or null.
  EXPECT_EQ(list.Remove(P(1)), 2);
  EXPECT_EQ(list.Remove(P(1)), -1);
  list.Delete(0);
  EXPECT_EQ(list.Extract(P(5)), P(5));
  EXPECT_EQ(list.Extract(P(5)), nullptr);
  EXPECT_EQ(Order(list), (std::vector<int>{3, 2, 0}));
  EXPECT_EQ(list.First(), P(3));
  EXPECT_EQ(list.Last(), P(0));
  EXPECT_EQ(list.IndexOf(P(0)), 2);

  // Growing from three to five entries adds two nulls. Put fills the first, and Pack then drops
  // the one still null.
  list.SetCount(5);
  list.Put(3, P(4));
  EXPECT_EQ(Order(list), (std::vector<int>{3, 2, 0, 4, -1}));
  list.Pack();
  EXPECT_EQ(Order(list), (std::vector<int>{3, 2, 0, 4}));
  list.SetCount(2);
  EXPECT_EQ(Order(list), (std::vector<int>{3, 2}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ListTest, BadIndicesAndSizes) {
  TList list;
  list.Add(P(0));
  list.Add(P(1));
  ExpectListError([&] { list.Items(2); }, u"List index out of bounds (2)");
  ExpectListError([&] { list.Put(-1, P(0)); }, u"List index out of bounds (-1)");
  // Insert accepts one index more than the other calls: with two items, 2 would append and 3 is
  // the first bad value. Move has no such extra position, so 2 is rejected as its target.
  ExpectListError([&] { list.Insert(3, P(0)); }, u"List index out of bounds (3)");
  ExpectListError([&] { list.Delete(2); }, u"List index out of bounds (2)");
  ExpectListError([&] { list.Exchange(0, 2); }, u"List index out of bounds (2)");
  ExpectListError([&] { list.Move(0, 2); }, u"List index out of bounds (2)");
  ExpectListError([&] { list.SetCount(-1); }, u"List count out of bounds (-1)");
  // The capacity may not go below the two items present.
  ExpectListError([&] { list.SetCapacity(1); }, u"List capacity out of bounds (1)");
  ExpectListError([] { TList().First(); }, u"List index out of bounds (0)");
  // Last asks for the count minus one, which is -1 for an empty list.
  ExpectListError([] { TList().Last(); }, u"List index out of bounds (-1)");
  list.SetCapacity(10);
  EXPECT_EQ(list.Capacity(), 10);
  EXPECT_EQ(Order(list), (std::vector<int>{0, 1}));
}

TEST_F(ListTest, SortOrdersByTheCompareFunction) {
  TList list;
  for (int i : {3, 0, 5, 1, 4, 2}) list.Add(P(i));
  for (int i = 0; i < 6; ++i) cells_[i] = 10 - i;  // ascending values, descending cells
  // The difference serves as the result because the values lie between 5 and 10 and can't
  // overflow. Cell 5 holds the smallest value, so it comes first.
  list.Sort([](Pointer a, Pointer b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
  EXPECT_EQ(Order(list), (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

TEST_F(ListTest, SortSurvivesACompareFunctionThatContradictsItself) {
  TList list;
  // Sized once and not changed later, because the list keeps the addresses of its elements.
  std::vector<int> values(5000);
  for (int& v : values) list.Add(&v);
  std::mt19937 random(42);
  // Returns -1, 0 or 1 whatever the items are, so it defines no order at all. std::sort makes no
  // promise for such a comparison, but TList::Sort must still end and keep its items. The fixed
  // seed repeats the same answers on each run.
  list.Sort([&](Pointer, Pointer) { return static_cast<Integer>(random() % 3) - 1; });
  // Some order, but every item still there exactly once.
  std::vector<Pointer> items;
  for (Integer i = 0; i < list.Count(); ++i) items.push_back(list.Items(i));
  // Sorting by address puts equal pointers side by side. If there is no such pair and the count is
  // unchanged, no item was lost or doubled.
  std::sort(items.begin(), items.end());
  EXPECT_EQ(std::adjacent_find(items.begin(), items.end()), items.end());
  EXPECT_EQ(items.size(), values.size());
}

// --- TObjectList ---

TEST(ObjectListTest, OwningListFreesWhatLeavesItExceptExtracted) {
  int alive = 0;
  auto list = std::make_unique<TObjectList>();
  EXPECT_TRUE(list->OwnsObjects());
  for (int i = 0; i < 6; ++i) list->Add(new TCounted(alive));
  // The second object is remembered because it will leave the list by Extract and outlive it.
  TObject* kept = list->Items(1);

  list->Delete(0);
  EXPECT_EQ(alive, 5);
  // Extract gives ownership back to the caller, so the counter stays at 5 and the test has to
  // delete the object at the end.
  EXPECT_EQ(list->Extract(kept), kept);
  EXPECT_EQ(alive, 5);
  EXPECT_EQ(list->Remove(list->Last()), 3);
  EXPECT_EQ(alive, 4);
  // The new object raises the counter to 5 and the release of the replaced one brings it back to
  // 4.
  list->Put(0, new TCounted(alive));
  EXPECT_EQ(alive, 4);
  list->Put(0, list->Items(0));  // the same object again is no replacement
  EXPECT_EQ(alive, 4);
  // Three objects are left in the list, so cutting it to two frees the last one. Clear then leaves
  // only the extracted object alive.
  list->SetCount(2);
  EXPECT_EQ(alive, 3);
  list->Clear();
  EXPECT_EQ(alive, 1);
  list->Add(new TCounted(alive));
  // Destroying the list frees the object just added, and the counter returns to the extracted one.
  list.reset();
  EXPECT_EQ(alive, 1);
  delete kept;
  EXPECT_EQ(alive, 0);
}

TEST(ObjectListTest, NonOwningListFreesNothing) {
  int alive = 0;
  // These pointers own the objects; a list that freed one as well would cause a second delete when
  // the vector goes away.
  std::vector<std::unique_ptr<TCounted>> objects;
  for (int i = 0; i < 3; ++i) objects.push_back(std::make_unique<TCounted>(alive));
  {
    TObjectList list(false);
    for (auto& o : objects) list.Add(o.get());
    list.Delete(0);
    list.Remove(objects[1].get());
  }
  // Covers three ways out of the list: Delete, Remove, and the third object that was still inside
  // when the list was destroyed.
  EXPECT_EQ(alive, 3);
}

// --- TInterfaceList ---

struct IName : IInterface {
  static constexpr TGUID IID = GUID("{6A0B5C1E-3D2F-4E8A-9B7C-1D2E3F405162}");
  using Inherited = IInterface;
  virtual String GetName() = 0;

 protected:
  // Protected and not virtual, so that nobody can delete an object through the interface; it ends
  // when its last reference is released.
  ~IName() = default;
};

struct IAge : IInterface {
  static constexpr TGUID IID = GUID("{7B1C6D2F-4E30-4F9B-8C8D-2E3F40516273}");
  using Inherited = IInterface;
  virtual Integer GetAge() = 0;

 protected:
  ~IAge() = default;
};

// Implements two interfaces, so that its two interface pointers differ.
class TPerson : public TInterfaced<IName, IAge> {
 public:
  TPerson(String name, int& alive) : name_(std::move(name)), alive_(alive) { ++alive_; }
  ~TPerson() override { --alive_; }
  String GetName() override { return name_; }
  Integer GetAge() override { return 30; }

 private:
  String name_;
  // Refers to the counter of the fixture, which must outlive every person.
  int& alive_;
};

class InterfaceListTest : public ::testing::Test {
 protected:
  // The returned pointer holds the only reference, the base from which the tests count.
  ComPtr<IName> Person(const char* name) { return ComPtr<IName>(new TPerson(ToString(name), alive_)); }
  int alive_ = 0;
};

String NameOf(const ComPtr<IInterface>& item) {
  // The list stores plain IInterface pointers, so the name needs a query first. The item must not
  // be null and must support IName.
  return item.As<IName>()->GetName();
}

TEST_F(InterfaceListTest, HoldsOneReferencePerEntry) {
  ComPtr<IInterfaceList> list = MakeInterfaced<TInterfaceList>();
  ComPtr<IName> ann = Person("Ann");
  ComPtr<IName> bob = Person("Bob");
  // A raw pointer, so that looking at the count doesn't change it.
  auto* annObject = static_cast<TPerson*>(ann.get());
  list->Add(ann);
  list->Add(ann);
  list->Insert(0, bob);
  // One reference for the variable ann and one for each of the two entries.
  EXPECT_EQ(annObject->RefCount(), 3);
  EXPECT_EQ(NameOf(list->First()), u"Bob");
  EXPECT_EQ(NameOf(list->Last()), u"Ann");

  // The list is Bob, Ann, Ann at this point. Delete releases one of Ann's entries, and Put
  // overwrites the other with Bob, leaving only the variable's reference.
  list->Delete(1);
  EXPECT_EQ(annObject->RefCount(), 2);
  list->Put(1, bob);
  EXPECT_EQ(annObject->RefCount(), 1);
  list->Exchange(0, 1);
  list->SetCount(3);
  EXPECT_EQ(list->Get(2), nullptr);
  list->SetCount(0);
  EXPECT_EQ(list->GetCount(), 0);

  // The list is empty by now, so this drops Bob's last reference and only Ann remains.
  bob = nullptr;
  EXPECT_EQ(alive_, 1);
  list->Add(ann);
  ann = nullptr;
  list = nullptr;  // the list frees itself and releases what it holds
  EXPECT_EQ(alive_, 0);

  // Added by a caller that knows the list's class, an item's reference is
  // taken over.
  const ComPtr<TInterfaceList> own = MakeInterfaced<TInterfaceList>();
  ComPtr<IInterface> cid = Person("Cid");
  // Goes by way of IName because IInterface is a base of both interfaces and a direct cast down
  // from it would be ambiguous. The temporary reference is released at the end of the statement.
  auto* cidObject = static_cast<TPerson*>(cid.As<IName>().get());
  own->Add(std::move(cid));
  EXPECT_EQ(cid, nullptr);
  // A list that had added its own reference without taking over the caller's would show 2.
  EXPECT_EQ(cidObject->RefCount(), 1);
  EXPECT_EQ(NameOf(own->Get(0)), u"Cid");
}

TEST_F(InterfaceListTest, IndexOfFindsTheObjectThroughAnyOfItsInterfaces) {
  ComPtr<IInterfaceList> list = MakeInterfaced<TInterfaceList>();
  ComPtr<IName> ann = Person("Ann");
  ComPtr<IName> bob = Person("Bob");
  ComPtr<IAge> annAge = ann.As<IAge>();
  // Without different addresses the searches below would succeed on a plain pointer comparison and
  // prove nothing, hence ASSERT and not EXPECT.
  ASSERT_NE(static_cast<void*>(annAge.get()), static_cast<void*>(ann.get()));
  list->Add(bob);
  list->Add(ann);
  // The entry was added as IName and is looked up as IAge, so the match must rest on the identity
  // of the object.
  EXPECT_EQ(list->IndexOf(annAge), 1);
  EXPECT_EQ(list->IndexOf(ann), 1);
  EXPECT_EQ(list->IndexOf(Person("Cid")), -1);
  EXPECT_EQ(list->Remove(annAge), 1);
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->Remove(annAge), -1);
}

TEST_F(InterfaceListTest, BadIndicesAndLocking) {
  ComPtr<IInterfaceList> list = MakeInterfaced<TInterfaceList>();
  list->Add(Person("Ann"));
  ExpectListError([&] { list->Get(1); }, u"List index out of bounds (1)");
  ExpectListError([&] { list->Put(-1, nullptr); }, u"List index out of bounds (-1)");
  // With one entry, index 1 would still append; 2 is the first one out of range.
  ExpectListError([&] { list->Insert(2, nullptr); }, u"List index out of bounds (2)");
  ExpectListError([&] { list->Delete(1); }, u"List index out of bounds (1)");
  ExpectListError([&] { list->Exchange(1, 0); }, u"List index out of bounds (1)");
  ExpectListError([&] { list->SetCapacity(0); }, u"List capacity out of bounds (0)");
  ExpectListError([&] { list->SetCount(-2); }, u"List count out of bounds (-2)");
  list->Clear();
  ExpectListError([&] { list->First(); }, u"List index out of bounds (0)");
  ExpectListError([&] { list->Last(); }, u"List index out of bounds (-1)");
  list->SetCapacity(8);
  EXPECT_EQ(list->GetCapacity(), 8);

  // The lock is recursive: a holder may call the list, and lock it again.
  list->Lock();
  list->Lock();
  // Null is a valid entry, and IndexOf finds it like any other.
  list->Add(nullptr);
  EXPECT_EQ(list->IndexOf(nullptr), 0);
  // Each Lock needs its own Unlock, so two are due here.
  list->Unlock();
  list->Unlock();
}

// A list interface of its own, derived from IInterfaceList, as packages
// declare typed lists.
struct INames : IInterfaceList {
  static constexpr TGUID IID = GUID("{8C2D7E30-5F41-4A0C-9D9E-3F4051627384}");
  using Inherited = IInterfaceList;
  virtual ComPtr<IName> GetI(Integer Index) = 0;

 protected:
  ~INames() = default;
};

class TNames : public TInterfaceListImpl<INames> {
 public:
  // Get supplies the entry, and the query turns it into the type that this list promises.
  ComPtr<IName> GetI(Integer Index) override { return Get(Index).As<IName>(); }
};

TEST_F(InterfaceListTest, DerivedListInterfaceKeepsTheBaseList) {
  ComPtr<INames> names = MakeInterfaced<TNames>();
  names->Add(Person("Ann"));
  EXPECT_EQ(names->GetI(0)->GetName(), u"Ann");
  ComPtr<IInterfaceList> plain = names.As<IInterfaceList>();
  EXPECT_EQ(plain->GetCount(), 1);
  // The same address shows that the query returns the list itself, seen through its base
  // interface, and not a wrapper or a copy.
  EXPECT_EQ(static_cast<void*>(plain.get()), static_cast<void*>(names.get()));
}

}  // namespace
}  // namespace rtl
